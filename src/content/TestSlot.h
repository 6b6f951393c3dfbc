#pragma once

#include "content/TestParameters.h"

#include <QByteArray>
#include <QByteArrayList>
#include <QList>

#include <array>

namespace quilmar {

inline constexpr int kMaxAnswers = 5;

struct QuestionRow {
    QByteArray QuestionLine;                      // tag included
    std::array<QByteArray, kMaxAnswers> Answers;  // a right answer keeps its "{A}"
    QByteArray Picture;
    QByteArray Params;
    QByteArray Notes;

    bool operator==(const QuestionRow&) const = default;
};

}  // namespace quilmar

// Rows move by plain copying when the question table grows.
Q_DECLARE_TYPEINFO(quilmar::QuestionRow, Q_RELOCATABLE_TYPE);

namespace quilmar {

// One test in memory: its markup lines, its header and its question table.
class TestSlot {
public:
    QByteArrayList SlotLines;
    TestHeader Header;
    QList<QuestionRow> Questions;

    void ClearSlot();
    void AddQuestion(const QByteArray& questionLine);
    // Callers never add more than five answers to a question.
    void AddAnswer(const QByteArray& text, bool right);
    void SetPicture(const QByteArray& picture);
    void SetParams(const QByteArray& params);
    void SetNotes(const QByteArray& notes);

    int answerCount() const { return answerCount_; }
    bool isEmpty() const { return SlotLines.isEmpty() && Questions.isEmpty(); }

    bool operator==(const TestSlot&) const = default;

private:
    int answerCount_ = 0;  // answers stored in the last question
};

}  // namespace quilmar
