/*
 * Small text and layout helpers for a run: the full question text and its shortened label, the
 * test name from its title line, the window caption, the question selection and the progress bar
 * width.
 */
#include "testing/RunTexts.h"

#include "base/Cp1251.h"
#include "base/Rounding.h"
#include "content/Markup.h"
#include "settings/AppSettings.h"

namespace quilmar {

QByteArray FullQuestionText(const QByteArray& questionLine) {
    const std::optional<QuestionTag> tag = ParseQuestionTag(questionLine);
    // The question tag, when present, is skipped before line breaks are expanded.
    return ExpandLineBreaks(questionLine.mid(tag ? tag->length : 0));
}

QByteArray QuestionLabelText(const QByteArray& fullText) {
    if (fullText.size() <= kLongQuestionLength) {
        return fullText;
    }
    // Longer questions are cut at kCutQuestionLength and followed by a note to click the question
    // for its full text.
    return fullText.left(kCutQuestionLength) + "...\r\n" +
           Cp1251(u"[...КЛИКНИТЕ НА ВОПРОСЕ ДЛЯ ПРОСМОТРА ТЕКСТА ПОЛНОСТЬЮ]");
}

QByteArray TestNameFromTitle(const QByteArray& titleLine) {
    // Drops the first and last byte of the title line; a line shorter than two bytes gives an
    // empty name.
    return titleLine.size() < 2 ? QByteArray() : titleLine.mid(1, titleLine.size() - 2);
}

QString RunCaption(const QString& programTitle, TestMode mode, const QByteArray& testName,
                   const QByteArray& userName) {
    QString caption = programTitle +
                      (mode == TestMode::Exam ? QStringLiteral(" (экзамен)")
                                              : QStringLiteral(" (проверка знаний)")) +
                      QStringLiteral(" - ") + FromCp1251(testName);
    // The placeholder user name is left out of the caption.
    if (userName != Cp1251(kNoUserName)) {
        caption += QStringLiteral(" - ") + FromCp1251(userName);
    }
    return caption;
}

QuestionSelection SelectQuestions(int select, int questionCount, bool randomQuestionSetting) {
    // An out-of-range count asks every question, in random order only if the setting says so; a
    // valid count always draws at random. For example, 5 of 20 gives {5, true}, and 0 of 20 gives
    // {20, setting}.
    if (select < 1 || select > questionCount) {
        return {questionCount, randomQuestionSetting};
    }
    return {select, true};
}

int ProgressWidth(int clientWidth, int done, int total) {
    if (total <= 0) {
        return 1;
    }
    // Rounded half to even, plus one so the bar is never zero wide; for example, width 200 with 1
    // of 3 done gives 66.67, rounded to 67, so the bar is 68.
    return static_cast<int>(RoundHalfEven(double(clientWidth) * done / total)) + 1;
}

}  // namespace quilmar
