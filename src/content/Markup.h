#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace quilmar {

// The eight kinds of question, in the order of their tags.
enum class QuestionKind { Single, Multiple, Input, Range, Belong, Order, Match, Fact };

inline constexpr int kQuestionKindCount = 8;

// The kind as the markup and the program's state name it: "single", "multiple", ...
QByteArray QuestionKindName(QuestionKind kind);

// The kind as the interface names it: "единичный выбор", ...
QString QuestionKindTitle(QuestionKind kind);

// The kind's own long tag: "{Q=single}", "{Q=multiple}", ...
QByteArray QuestionKindTag(QuestionKind kind);

struct QuestionTag {
    QuestionKind kind;
    int length;  // the question text starts after this many characters
};

// The question tag at the very start of the line, compared exactly ("{q}" is no tag).
std::optional<QuestionTag> ParseQuestionTag(const QByteArray& line);

// The trimmed value of key + "=" in the line: keys ignore letter case (Cyrillic too) and
// match anywhere, even inside a longer word; the last occurrence wins; with
// stopAtSemicolon the value ends at the next ";".
QByteArray FindKeyValue(const QByteArray& line, QByteArrayView key, bool stopAtSemicolon);

// The same value, or nothing when key + "=" does not occur: tells an absent key from an
// empty value.
std::optional<QByteArray> FindKeyOccurrence(const QByteArray& line, QByteArrayView key,
                                            bool stopAtSemicolon);

// Turns a separated text into one with marks: drops one trailing separator, trims, replaces
// separators with the mark, removes one space on each side of every mark, and optionally
// makes sure the text starts and ends with the mark.
QByteArray NormaliseSeparators(const QByteArray& text, const QByteArray& separator,
                               const QByteArray& mark, bool addTrailing, bool addLeading);

// The first line of a test: its title between "[" and "]".
bool IsTitleLine(const QByteArray& line);

// "\n" written in a text becomes a line break.
QByteArray ExpandLineBreaks(const QByteArray& text);
// A text of several lines as the editors write it on one line: one trailing line break is
// dropped, the text is trimmed, and every line break (CR LF, LF or a lone CR) becomes the mark
// ("\n", or ";" between answers) with one blank next to it removed.
QByteArray CollapseLineBreaks(const QByteArray& text, const QByteArray& mark);

// The line before its first "//", trimmed; a line without "//" stays exactly as written.
QByteArray StripComment(const QByteArray& line);

// The three-character tags of the lines inside a question block.
inline constexpr char kPictureTag[] = "{P}";
inline constexpr char kParamsTag[] = "{S}";
inline constexpr char kNotesTag[] = "{N}";
inline constexpr char kRightAnswerMark[] = "{A}";
inline constexpr int kLineTagLength = 3;

}  // namespace quilmar
