#pragma once

#include "content/Markup.h"
#include "content/TestSlot.h"

#include <QByteArray>
#include <QString>

#include <array>
#include <optional>

namespace quilmar {

// The six answer forms; input, range and belong share one.
enum class EditFrame { Single, Multiple, Input, Order, Match, Fact };
EditFrame EditFrameOf(QuestionKind kind);

// What the answer forms hold, as plain values in the test's byte form (Windows-1251). Only
// the members of the form of the question's kind matter.
struct FrameFields {
    std::array<QByteArray, kMaxAnswers> answers;   // answer fields; the left fields of match
    std::array<QByteArray, kMaxAnswers> variants;  // the right fields of match
    std::array<bool, kMaxAnswers> marks{};         // single: radio marks; multiple: ticks
    QByteArray inputAnswer;                        // input memo, lines separated by CR LF
    bool factTrue = false;                         // fact: the "true" mark
    bool factFalse = false;                        // fact: the "false" mark

    bool operator==(const FrameFields&) const = default;
};

// The form of the kind filled from a question's answers.
FrameFields ShowQuestion(QuestionKind kind, const QuestionRow& row);

// The five answer slots a form stores (unused slots empty), or the form's own message when
// its check fails, or a message naming the first field the test file would read back as
// something else (a "//", a tag at the start of an answer, an unmarked answer beginning with
// "{A}", an "=" in the left part of a pair).
struct FrameAnswers {
    std::optional<std::array<QByteArray, kMaxAnswers>> answers;
    QString failure;
};
FrameAnswers StoreQuestion(QuestionKind kind, const FrameFields& fields);

// The tag a question of this kind is written with: "{Q}" for single choice, the long tag
// for the others.
QByteArray StoredQuestionTag(QuestionKind kind);

// The question text as a question line holds it: one trailing line break dropped, trimmed,
// line breaks (CR LF or LF) written as "\n" with one blank next to each removed.
QByteArray StoredQuestionText(const QByteArray& typedText);
// The question text as the question box shows it: every "\n" a CR LF line break.
QByteArray ShownQuestionText(const QByteArray& storedText);

// The headers of the shared input form for input, range and belong, and its footnote.
QString InputFrameHeader(QuestionKind kind);
QString InputFrameFootnote();

// Said when the question, its picture name or an answer holds a character that a test file
// (Windows-1251) cannot hold; such a form is not stored.
QString UnwritableFormTextMessage();

}  // namespace quilmar
