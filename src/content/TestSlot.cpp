/*
 * Keeps a slot's question table together with the count of answers in its last question.
 * AddQuestion resets that count. Answers, picture, parameters and notes always go to the last
 * question and are dropped when there is none.
 */
#include "content/TestSlot.h"

#include "content/Markup.h"

namespace quilmar {

void TestSlot::ClearSlot() {
    SlotLines.clear();
    Header = TestHeader{};
    Questions.clear();
    answerCount_ = 0;
}

void TestSlot::AddQuestion(const QByteArray& questionLine) {
    QuestionRow row;
    row.QuestionLine = questionLine;
    Questions.append(std::move(row));
    answerCount_ = 0;
}

void TestSlot::AddAnswer(const QByteArray& text, bool right) {
    if (Questions.isEmpty() || answerCount_ >= kMaxAnswers) {
        return;
    }
    // A right answer is stored with kRightAnswerMark in front of its text. A sixth answer is
    // dropped without notice.
    Questions.last().Answers[answerCount_++] = right ? kRightAnswerMark + text : text;
}

void TestSlot::SetPicture(const QByteArray& picture) {
    if (!Questions.isEmpty()) {
        Questions.last().Picture = picture;
    }
}

void TestSlot::SetParams(const QByteArray& params) {
    if (!Questions.isEmpty()) {
        Questions.last().Params = params;
    }
}

void TestSlot::SetNotes(const QByteArray& notes) {
    if (!Questions.isEmpty()) {
        Questions.last().Notes = notes;
    }
}

}  // namespace quilmar
