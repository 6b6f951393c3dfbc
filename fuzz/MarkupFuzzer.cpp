// Reading test parameters, question tags, key values and separated lists from any lines.

#include "FuzzSupport.h"

#include "base/Cp1251.h"
#include "base/Lines.h"
#include "base/Text.h"
#include "content/Markup.h"
#include "content/TestLoader.h"
#include "content/TestParameters.h"
#include "content/TestSlot.h"

namespace {

using namespace quilmar;
using fuzz::Require;

// 86400, the number of seconds in a day, which is the exclusive upper bound for both parsed times
// of day and the header's time limit.
constexpr qint32 kSecondsPerDay = 24 * 60 * 60;

bool IsTrimmed(const QByteArray& text) { return Trim(text) == text; }

void CheckQuestionTag(const QByteArray& line) {
    const std::optional<QuestionTag> tag = ParseQuestionTag(line);
    if (tag) {
        // The line is parsed again, cut to the tag's reported length, and must give the same kind
        // and length, so reading a tag never depends on text after it.
        const std::optional<QuestionTag> alone = ParseQuestionTag(line.left(tag->length));
        Require(alone && alone->kind == tag->kind && alone->length == tag->length,
                "a question tag is read from the line's start alone");
    }
}

void CheckKeyValue(const QByteArray& line, const QByteArray& key) {
    // Both modes are checked on every line; in the semicolon mode the value found must not reach
    // past a ';'.
    for (const bool stopAtSemicolon : {false, true}) {
        const std::optional<QByteArray> value = FindKeyOccurrence(line, key, stopAtSemicolon);
        // Where there is no occurrence, FindKeyValue must return an empty text.
        Require(FindKeyValue(line, key, stopAtSemicolon) == value.value_or(QByteArray()),
                "a key's value is its occurrence's value");
        if (!value) {
            continue;
        }
        // The value must be an unchanged piece of the line, with nothing left for Trim to remove.
        Require(IsTrimmed(*value) && line.contains(*value), "a key's value is trimmed line text");
        Require(!stopAtSemicolon || !value->contains(';'), "a value ends at the semicolon");
    }
}

void CheckSeparators(const QByteArray& line) {
    // Even an empty line must come back as a list that starts and ends with '|'.
    const QByteArray list = NormaliseSeparators(line, ";", "|", true, true);
    Require(!list.contains(';'), "every separator becomes the mark");
    Require(list.startsWith('|') && list.endsWith('|'), "a list is closed by marks");
    Require(!ExpandLineBreaks(line).contains("\\n"), "every written line break is expanded");
}

void CheckHeader(const TestHeader& header) {
    Require(header.Enlarge >= 0 && header.Enlarge <= 100, "enlargement is a percentage");
    Require(header.TimeLimit >= 0 && header.TimeLimit < kSecondsPerDay,
            "the time limit is a time of day");
}

void CheckLine(const QByteArray& line) {
    CheckQuestionTag(line);
    CheckSeparators(line);
    static const QByteArray keys[] = {"file", "text", Cp1251(u"текст")};
    for (const QByteArray& key : keys) {
        CheckKeyValue(line, key);
    }
    // A line that is not a time of day gives nothing, and only a value actually returned is
    // range-checked.
    if (const std::optional<qint32> seconds = ParseTimeOfDay(line)) {
        Require(*seconds >= 0 && *seconds < kSecondsPerDay, "a time of day is within a day");
    }
    const QuestionParams params = ParseQuestionParams(line);
    Require(!params.file.contains(';') && !params.text.contains(';'),
            "a question parameter ends at the semicolon");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    TestSlot slot;
    slot.SlotLines = SplitLines(fuzz::InputBytes(data, size));
    // The reading of the whole test below takes each line's comment off itself.
    for (const QByteArray& line : slot.SlotLines) {
        CheckLine(line);
    }
    // The count that ParseTestLines returns must match the questions it stored in the slot.
    const int questionCount = ParseTestLines(slot);
    Require(questionCount == slot.Questions.size(), "every question read is counted");
    CheckHeader(slot.Header);
    return 0;
}
