/*
 * Converts between a test's header and the boxes of its parameters dialog, in both directions.
 * ShowTestParameters splits the stored time limit in seconds into hours, minutes and seconds and
 * writes each number in decimal. StoreTestParameters works the other way on the caller's own
 * fields, so the "0" it writes into empty number boxes stays in them. It builds the new header on
 * a copy of the shown one and answers with a message instead of a header at the first refusal.
 */
#include "authoring/TestParametersForm.h"

#include "authoring/FieldReadBack.h"
#include "base/Text.h"
#include "content/Markup.h"

#include <array>
#include <limits>

namespace quilmar {
namespace {

constexpr int kSecondsPerMinute = 60;
constexpr int kSecondsPerHour = 3600;
constexpr qint32 kMaxHour = 23;
constexpr qint32 kMaxMinuteOrSecond = 59;
constexpr qint32 kMaxEnlarge = 100;

// Pads with zeros to at least two characters without cutting: 5 gives "05" and 123 stays "123".
QByteArray twoDigits(int value) { return QByteArray::number(value).rightJustified(2, '0'); }

// A whole decimal number within the bounds; anything else, text included, is out of range.
std::optional<qint32> numberWithin(const QByteArray& text, qint32 lowest, qint32 highest) {
    const std::optional<qint32> number = ParseInt32(text);
    if (!number || *number < lowest || *number > highest) {
        return std::nullopt;
    }
    return number;
}

// Each part is checked on its own, so "24" hours or "60" minutes is refused rather than carried
// over into the next unit.
std::optional<qint32> timeLimit(const TestParameterFields& fields) {
    const std::optional<qint32> hours = numberWithin(fields.hours, 0, kMaxHour);
    const std::optional<qint32> minutes = numberWithin(fields.minutes, 0, kMaxMinuteOrSecond);
    const std::optional<qint32> seconds = numberWithin(fields.seconds, 0, kMaxMinuteOrSecond);
    if (!hours || !minutes || !seconds) {
        return std::nullopt;
    }
    // For example 1, 30 and 15 give 3600 + 1800 + 15 = 5415; the largest, 23:59:59, is 86399, far
    // below the qint32 limit.
    return *hours * kSecondsPerHour + *minutes * kSecondsPerMinute + *seconds;
}

// The message for the group or the description when the test file would read it back as
// something else.
std::optional<QString> unwritableText(const TestHeader& header) {
    // The group is checked first, so when both texts fail only the group's message comes back.
    if (std::optional<QString> reason =
            TestParameterChange(TextTestParameter::Group, header.Group)) {
        return UnwritableFieldMessage(QStringLiteral("Группа"), *reason);
    }
    if (std::optional<QString> reason =
            TestParameterChange(TextTestParameter::Description, header.Description)) {
        return UnwritableFieldMessage(QStringLiteral("Примечание к тесту"), *reason);
    }
    return std::nullopt;
}

// Writes through pointers into the caller's fields, so the dialog can show the zeros afterwards.
void fillEmptyNumbers(TestParameterFields& fields) {
    for (QByteArray* box : std::array{&fields.hours, &fields.minutes, &fields.seconds,
                                      &fields.enlarge, &fields.select}) {
        if (box->isEmpty()) {
            *box = "0";
        }
    }
}

}  // namespace

TestParameterFields ShowTestParameters(const TestHeader& header, const QByteArray& programVersion) {
    TestParameterFields fields;
    // An empty stored version shows the program's own version instead.
    fields.version = header.Version.isEmpty() ? programVersion : header.Version;
    fields.group = header.Group;
    // Traced with 5415 seconds: 5415 / 3600 = 1 gives "01", 1815 / 60 = 30 gives "30", and 5415 %
    // 60 = 15 gives "15".
    fields.hours = twoDigits(header.TimeLimit / kSecondsPerHour);
    fields.minutes = twoDigits(header.TimeLimit % kSecondsPerHour / kSecondsPerMinute);
    fields.seconds = twoDigits(header.TimeLimit % kSecondsPerMinute);
    fields.enlarge = QByteArray::number(header.Enlarge);
    fields.select = QByteArray::number(header.Select);
    fields.description = header.Description;
    return fields;
}

TestParametersDone StoreTestParameters(TestParameterFields& fields, const TestHeader& shown) {
    fillEmptyNumbers(fields);
    const std::optional<qint32> time = timeLimit(fields);
    if (!time) {
        return {std::nullopt, QStringLiteral("Время, отведенное на тестирование указано неверно. "
                                             "Укажите корректное время.")};
    }
    const std::optional<qint32> enlarge = numberWithin(fields.enlarge, 0, kMaxEnlarge);
    if (!enlarge) {
        return {std::nullopt,
                QStringLiteral("Коэффициент увеличения изображений указан неверно. Укажите "
                               "корректный коэффициент.")};
    }
    // Any non-negative qint32 is accepted; a sign such as "-1" falls below the lowest bound and is
    // refused.
    const std::optional<qint32> select =
        numberWithin(fields.select, 0, std::numeric_limits<qint32>::max());
    if (!select) {
        return {std::nullopt,
                QStringLiteral("Количество вопросов, выбираемых случайным образом указано "
                               "неверно. Укажите корректное количество вопросов.")};
    }
    // Starting from the shown header keeps every member the form does not edit, the version
    // included.
    TestHeader header = shown;
    header.Group = fields.group;
    header.TimeLimit = *time;
    header.Enlarge = *enlarge;
    header.Select = *select;
    header.Description = ExpandLineBreaks(fields.description);
    // The read-back check runs last, on the built header, so it judges the description after its
    // line breaks are expanded, as it would be stored.
    if (std::optional<QString> unwritable = unwritableText(header)) {
        return {std::nullopt, *unwritable};
    }
    return {header, QString()};
}

}  // namespace quilmar
