/*
 * Tests ParseResultLog, which turns the CP1251 bytes of a result log into a ResultLog or into a
 * LogRefusal with a reason. The ResultLog holds the header figures and one shared LoggedAnswer per
 * entry. Most cases start from the golden log in the test data, re-encoded from UTF-8 to CP1251
 * with CRLF line ends, and edit its bytes to make one kind of change. An optional LogTextPool lets
 * entries that equal earlier ones byte for byte be shared between parses. LogFileStamp and
 * AnswerForDisplay are checked on their own.
 */
#include "analysis/ResultLog.h"

#include "base/Cp1251.h"
#include "base/FileIo.h"
#include "base/Lines.h"

#include <QDir>

#include <gtest/gtest.h>

namespace quilmar {
namespace {

// The log of a run with every kind of question that the report's own test writes through
// the program's answer checking and report writer (there compared with this very file).
QByteArray goldenLog() {
    // QUILMAR_TEST_DATA names the test data folder, and the golden log sits below it at
    // report/run.txt.
    const QString path =
        QDir(QString::fromUtf8(QUILMAR_TEST_DATA)).filePath(QStringLiteral("report/run.txt"));
    // The file is read with a size limit of 1 MiB.
    const FileReadResult file = ReadWholeFile(path, 1024 * 1024);
    // A read failure is reported with the path but does not stop the test. value_or("") then
    // yields an empty log, which the parser refuses.
    EXPECT_TRUE(file.bytes.has_value()) << path.toStdString();
    // The file is stored as UTF-8. It is converted to CP1251 and its lines are rejoined with CRLF,
    // whatever line ends the file had on disk.
    return JoinLinesCrLf(SplitLines(ToCp1251(QString::fromUtf8(file.bytes.value_or("")))));
}

// On a refusal it records a failure with the reason and returns an empty ResultLog. The test then
// goes on, and its later checks fail on empty fields.
ResultLog parsed(const QByteArray& bytes) {
    auto result = ParseResultLog(bytes);
    if (const auto* refusal = std::get_if<LogRefusal>(&result)) {
        ADD_FAILURE() << refusal->reason.toStdString();
        return {};
    }
    return std::get<ResultLog>(result);
}

// Gives the refusal reason, or a marker text when the bytes were read as a log. The cut-file tests
// compare against that marker.
QString refusalOf(const QByteArray& bytes, LogTextPool* pool = nullptr) {
    auto result = ParseResultLog(bytes, pool);
    const auto* refusal = std::get_if<LogRefusal>(&result);
    return refusal != nullptr ? refusal->reason : QStringLiteral("(read as a log)");
}

// Decodes CP1251 so that gtest prints Cyrillic text readably.
std::string text(const QByteArray& bytes) { return FromCp1251(bytes).toStdString(); }

TEST(ResultLogTest, EveryKindOfEntryIsReadAsWritten) {
    const ResultLog log = parsed(goldenLog());
    EXPECT_EQ(text(log.testName), "Проверка");
    EXPECT_EQ(text(log.userName), "Иванов <Ваня>");
    // The header counts question 9 as wrong: the right entries are 1, 3 and 7, and the wrong ones
    // are 2, 4, 5, 6, 8 and 9 at attempt 1. Three of nine questions right gives 33 percent.
    EXPECT_EQ(log.rightCount, 3);
    EXPECT_EQ(log.wrongCount, 6);
    EXPECT_EQ(log.percent, 33);
    // 12 minutes 34 seconds is 754 seconds.
    EXPECT_EQ(log.elapsedSeconds, 12 * 60 + 34);
    EXPECT_EQ(text(log.markText), "2");

    struct Expected {
        int number;
        int attempt;
        const char* question;
        const char* attachment;
        bool right;
        const char* given;
        const char* caption;
        const char* key;
    };
    // List answers are kept as a leading "\n" before each item. Question 9 appears twice, first
    // wrong at attempt 1 and then right at attempt 2.
    const Expected expected[] = {
        {1, 1, "Сколько будет 2+2?", "* Прикрепленное изображение: car.jpg", true, "4", "", ""},
        {2, 1, "Простые числа?", "", false, "\n9\n5", "Верные ответы", "\n5\n2"},
        {3, 1, "Столица Франции?", "* Прикрепленный текст: text.txt", true, "paris", "", ""},
        {4, 1, "Тег жирного шрифта?", "", false, "<b>", "Верный ответ", "b"},
        {5, 1, "Диапазон?", "", false, "5<>12", "Верный диапазон", "5<>10"},
        {6, 1, "Интервал?", "", false, "12,5", "Верный интервал, любой из", "\n5<>10\n15<>20"},
        {7, 1, "Порядок?", "", true, "\n1\n2\n3", "", ""},
        {8, 1, "Пары?", "", false, "\nB=1\nA=2", "Верное сопоставление", "\nA=1\nB=2"},
        {9, 1, "Земля круглая.", "* Прикрепленный файл: doc.rtf", false,
         "Выбрано утверждение \"Неверно\"", "Верный ответ", "Утверждение \"Верно\""},
        {9, 2, "Земля круглая.", "* Прикрепленный файл: doc.rtf", true,
         "Выбрано утверждение \"Верно\"", "", ""},
    };
    ASSERT_EQ(log.answers.size(), std::size(expected));
    for (qsizetype i = 0; i < log.answers.size(); ++i) {
        const LoggedAnswer& answer = *log.answers[i];
        const Expected& want = expected[i];
        SCOPED_TRACE(i);
        EXPECT_EQ(answer.number, want.number);
        EXPECT_EQ(answer.attempt, want.attempt);
        EXPECT_EQ(text(answer.question), want.question);
        // The attachments are joined with '|' so that several would show as one string; each entry
        // here has at most one.
        EXPECT_EQ(text(answer.attachments.join('|')), want.attachment);
        EXPECT_EQ(answer.right, want.right);
        EXPECT_EQ(text(answer.given), want.given);
        EXPECT_EQ(text(answer.rightCaption), want.caption);
        EXPECT_EQ(text(answer.rightAnswer), want.key);
    }
}

// With every CRLF turned into a bare LF, the multi-line answers must still come out with the same
// "\n" separators as the CRLF file.
TEST(ResultLogTest, LineFeedsAloneReadAsCarriageReturnLineFeeds) {
    const QByteArray crLf = goldenLog();
    QByteArray lf = crLf;
    lf.replace("\r\n", "\n");
    const ResultLog fromCrLf = parsed(crLf);
    const ResultLog fromLf = parsed(lf);
    ASSERT_EQ(fromLf.answers.size(), fromCrLf.answers.size());
    for (qsizetype i = 0; i < fromLf.answers.size(); ++i) {
        EXPECT_EQ(fromLf.answers[i]->given, fromCrLf.answers[i]->given) << i;
        EXPECT_EQ(fromLf.answers[i]->rightAnswer, fromCrLf.answers[i]->rightAnswer) << i;
    }
}

TEST(ResultLogTest, ALogWithoutNameOrMarkNamesNobodyAndGivesNoMark) {
    QByteArray bytes = goldenLog();
    // Removing the name and mark lines must still leave all ten entries readable. The user name
    // then becomes the "<без имени>" placeholder and the mark stays empty.
    bytes.replace(Cp1251(u"Имя тестируемого: Иванов <Ваня>\r\n"), "");
    bytes.replace(Cp1251(u"Оценка: 2\r\n"), "");
    const ResultLog log = parsed(bytes);
    EXPECT_EQ(text(log.userName), "<без имени>");
    EXPECT_TRUE(log.markText.isEmpty());
    EXPECT_EQ(log.answers.size(), 10);
}

// A resumed run's log says after its figures how often the run was interrupted; that line is
// neither taken for the mark nor in the way of the entries, with a mark or without one.
TEST(ResultLogTest, TheInterruptionsOfAResumedRunAreReadAfterTheFigures) {
    // The interruption line is put either after the mark line or in its place.
    const QByteArray interrupted = Cp1251(u"Тестирование прерывалось: 3 раз(а)\r\n");
    QByteArray withMark = goldenLog();
    withMark.replace(Cp1251(u"Оценка: 2\r\n"), Cp1251(u"Оценка: 2\r\n") + interrupted);
    QByteArray withoutMark = goldenLog();
    withoutMark.replace(Cp1251(u"Оценка: 2\r\n"), interrupted);
    const struct {
        const char* what;
        QByteArray bytes;
        const char* mark;
    } cases[] = {{"with a mark", withMark, "2"}, {"without a mark", withoutMark, ""}};
    for (const auto& c : cases) {
        const ResultLog log = parsed(c.bytes);
        EXPECT_EQ(log.interruptions, 3) << c.what;
        EXPECT_EQ(log.markText, QByteArray(c.mark)) << c.what;
        EXPECT_EQ(log.answers.size(), 10) << c.what;
    }
    // The golden log has no interruption line, so the count is 0.
    EXPECT_EQ(parsed(goldenLog()).interruptions, 0);
    QByteArray noCount = withMark;
    // A count that is no number is refused, and the reason names the interruption count.
    noCount.replace(Cp1251(u": 3 раз(а)"), Cp1251(u": много"));
    EXPECT_TRUE(refusalOf(noCount).contains(QStringLiteral("число прерываний")))
        << refusalOf(noCount).toStdString();
}

// Every way a file can fail to be a whole log is refused with its reason, never read as a
// shorter run (which would give wrong figures).
TEST(ResultLogTest, FilesThatAreNoWholeLogAreRefusedWithTheirReason) {
    const QByteArray whole = goldenLog();
    QByteArray edited = whole;
    // Raising the right count from 3 to 4 makes the header disagree with the entries.
    edited.replace(Cp1251(u"Верных ответов: 3"), Cp1251(u"Верных ответов: 4"));
    QByteArray otherAttempt = whole;
    // Renumbering the second attempt at question 9 to 1 gives an entry with a wrong attempt
    // number.
    otherAttempt.replace(Cp1251(u"Попытка №2."), Cp1251(u"Попытка №1."));
    const struct {
        const char* what;
        QByteArray bytes;
        const char16_t* reason;
    } cases[] = {
        {"empty", "", u"пустой файл"},
        {"other text", Cp1251(u"Список покупок\r\nхлеб\r\n"), u"строка 1: это не отчет"},
        {"cut inside an entry", whole.first(whole.indexOf("5<>12")), u"файл обрывается"},
        {"cut before the closing rule", whole.first(whole.lastIndexOf("\r\n~~~") + 2),
         u"файл обрывается"},
        {"text after the closing line", whole + "P.S.\r\n", u"лишний текст после отчета"},
        {"figures edited", edited, u"числа результата не сходятся с ответами"},
        {"attempt number one written out", otherAttempt, u"неверный номер попытки"},
    };
    // Reasons may carry more text, such as a line number, so only containment is checked.
    for (const auto& c : cases) {
        EXPECT_TRUE(refusalOf(c.bytes).contains(QString::fromUtf16(c.reason)))
            << c.what << ": " << refusalOf(c.bytes).toStdString();
    }
}

// Every prefix from no lines up to all lines but the last must be refused. An empty prefix gives
// an empty file.
TEST(ResultLogTest, ALogCutAtAnyLineIsRefused) {
    const QByteArrayList lines = SplitLines(goldenLog());
    for (qsizetype kept = 0; kept < lines.size(); ++kept) {
        EXPECT_NE(refusalOf(JoinLinesCrLf(lines.first(kept))), QStringLiteral("(read as a log)"))
            << kept << " lines";
    }
}

// A class's logs repeat most entries word for word, and an entry read once is taken from the
// pool afterwards; an entry that differs in any byte must still read as its own.
TEST(ResultLogTest, EntriesSeenInEarlierLogsReadAsTheirOwn) {
    LogTextPool pool;
    const QByteArray whole = goldenLog();
    // Both parses share one pool, so the second parse finds every entry already there.
    const auto first = std::get<ResultLog>(ParseResultLog(whole, &pool));
    const auto again = std::get<ResultLog>(ParseResultLog(whole, &pool));
    ASSERT_EQ(again.answers.size(), first.answers.size());
    for (qsizetype i = 0; i < first.answers.size(); ++i) {
        // The pointers are equal, so the second parse hands back the very objects of the first.
        EXPECT_EQ(again.answers[i].get(), first.answers[i].get()) << i;
    }

    QByteArray otherAnswer = whole;
    // Only the given answer of the third entry changes from paris to pariz.
    otherAnswer.replace(Cp1251(u"Верно: paris"), Cp1251(u"Верно: pariz"));
    const auto other = std::get<ResultLog>(ParseResultLog(otherAnswer, &pool));
    EXPECT_EQ(other.answers[2]->given, "pariz");
    // The pooled entry of the first parse keeps its own text; the changed entry is a new object.
    EXPECT_EQ(first.answers[2]->given, "paris");

    const QByteArrayList lines = SplitLines(whole);
    // Even with a filled pool, a cut log must be refused and never completed from pooled entries.
    for (qsizetype kept = 0; kept < lines.size(); ++kept) {
        EXPECT_NE(refusalOf(JoinLinesCrLf(lines.first(kept)), &pool),
                  QStringLiteral("(read as a log)"))
            << kept << " lines";
    }
    QByteArray edited = whole;
    edited.replace(Cp1251(u"Верных ответов: 3"), Cp1251(u"Верных ответов: 4"));
    // An edited figure is refused the same way with or without a pool.
    EXPECT_EQ(refusalOf(edited, &pool), QStringLiteral("числа результата не сходятся с ответами"));
}

// The stamp is the YYYY-MM-DD_HH-MM-SS prefix of the name, read as UTC. A name without a stamp, or
// with month 13, gives an invalid date.
TEST(ResultLogTest, TheDateComesFromTheFileNamesStamp) {
    EXPECT_EQ(LogFileStamp(QStringLiteral("2026-03-02_09-15-07_Иванов_И.txt")),
              QDateTime(QDate(2026, 3, 2), QTime(9, 15, 7), Qt::UTC));
    EXPECT_FALSE(LogFileStamp(QStringLiteral("report_test.txt")).isValid());
    EXPECT_FALSE(LogFileStamp(QStringLiteral("2026-13-02_09-15-07_x.txt")).isValid());
}

TEST(ResultLogTest, AListAnswerIsShownOnOneLine) {
    // A list answer, marked by its leading "\n", is shown with its items joined by "; ".
    EXPECT_EQ(AnswerForDisplay("\n2\n5"), "2; 5");
    EXPECT_EQ(AnswerForDisplay("paris"), "paris");
}

}  // namespace
}  // namespace quilmar
