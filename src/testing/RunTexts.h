#pragma once

#include "testing/AnswerChecker.h"

#include <QByteArray>
#include <QString>

namespace quilmar {

// A question text longer than this is cut on the question label; the full text opens on click.
inline constexpr int kLongQuestionLength = 500;
inline constexpr int kCutQuestionLength = 350;

// The question text without its tag, "\n" written in it turned into line breaks.
QByteArray FullQuestionText(const QByteArray& questionLine);
// What the question label shows: the full text, or its beginning with the click hint.
QByteArray QuestionLabelText(const QByteArray& fullText);

// The test's name: its title line without the enclosing brackets.
QByteArray TestNameFromTitle(const QByteArray& titleLine);

// The testing window's caption: the program title, the mode, the test and the name unless
// the test taker gave none.
QString RunCaption(const QString& programTitle, TestMode mode, const QByteArray& testName,
                   const QByteArray& userName);

struct QuestionSelection {
    int questionCount = 0;
    bool randomOrder = false;
};

// A Select value within the question count asks that many questions, always drawn at random;
// otherwise all are asked, at random as the setting says.
QuestionSelection SelectQuestions(int select, int questionCount, bool randomQuestionSetting);

// The progress strip's width after `done` of `total` questions.
int ProgressWidth(int clientWidth, int done, int total);

}  // namespace quilmar
