// Writes the log reader fuzzer's seeds into the folder given: logs written through the
// program's own answer checking and report writer, one of an exam run with choice, typed and
// list answers and one of a verification run with a second attempt.

#include "analysis/WrittenLogs.h"

#include <QDir>
#include <QFile>

#include <cstdio>

namespace {

using namespace quilmar;
using test::MakeQuestion;

QList<test::Answered> examAnswers() {
    return {
        {MakeQuestion(u"{Q}Столица Франции?", {u"{A}Париж", u"Лион"}), 1,
         [](TAnswerChecker& c) { c.chooseOption(2); }},
        {MakeQuestion(u"{Q=multiple}Простые числа?", {u"{A}2", u"4", u"{A}5"}), 2,
         [](TAnswerChecker& c) {
             c.toggleOption(1);
             c.toggleOption(3);
         }},
        {MakeQuestion(u"{Q=input}Столица России?", {u"Москва; Moscow"}), 3,
         [](TAnswerChecker& c) { c.setTypedText(Cp1251(u"питер")); }},
    };
}

QList<test::Answered> verificationAnswers() {
    const QuestionRow fact = MakeQuestion(u"{Q=fact}Земля круглая.", {u"истина"});
    return {
        {fact, 1, [](TAnswerChecker& c) { c.chooseStatement(Cp1251(u"Нет")); }},
        {fact, 1, [](TAnswerChecker& c) { c.chooseStatement(Cp1251(u"Да")); }, true},
    };
}

}  // namespace

int main(int argc, char* argv[]) {
    if (argc != 2) {
        std::fprintf(stderr, "Usage: %s FOLDER\n", argv[0]);
        return 2;
    }
    const struct {
        const char* name;
        test::LoggedRun run;
    } seeds[] = {
        {"exam.txt", {u"Проверка", u"Иванов И.", TestMode::Exam, 3, examAnswers()}},
        {"verification.txt",
         {u"Проверка", u"Петров П.", TestMode::Verification, 1, verificationAnswers()}},
    };
    for (const auto& seed : seeds) {
        QFile file(QDir(QString::fromLocal8Bit(argv[1])).filePath(QString::fromLatin1(seed.name)));
        if (!file.open(QIODevice::WriteOnly) || file.write(test::WrittenLog(seed.run)) < 0) {
            std::fprintf(stderr, "Cannot write %s\n", seed.name);
            return 1;
        }
    }
    return 0;
}
