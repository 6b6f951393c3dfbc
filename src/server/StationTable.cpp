/*
 * Keeps one row per station id and keeps running sums, so the status-bar totals never need a
 * rescan of the rows. apply gets its row from targetRow, which finds the row or appends one. It
 * takes the row's old contribution off the sums, lets UpdateRow rewrite the row, and adds the new
 * contribution back. It then tells the observer and refreshes the totals, but only when the update
 * went through whole. Once maxRows_ rows exist, a new id is refused and nothing changes.
 */
#include "server/StationTable.h"

#include "base/Rounding.h"
#include "base/Text.h"
#include "protocol/MonitorMessage.h"

#include <algorithm>
#include <utility>

namespace quilmar {
namespace {

// Far above any percentage a 32-bit count can give, so the sum of a row per station
// never overflows.
constexpr qint64 kLeadingNumberCap = 1'000'000'000'000;

// Callers pass a non-zero whole: qtotal is checked against 0 and qnum against > 0 first. The
// product is formed in double, so part * 100 cannot overflow a 32-bit count.
qint64 percent(qint64 part, qint64 whole) { return RoundHalfEven(part * 100.0 / whole); }

// Converts one figure of the message; an empty result means the update must stop.
std::optional<qint32> figure(const QByteArray& message, const char* name,
                             std::optional<MessageFailure>& failure) {
    // Only a failed conversion writes failure, so a failure set earlier is never cleared here.
    const QByteArray value = GetField(message, name);
    const std::optional<qint32> converted = ParseInt32(value);
    if (!converted.has_value()) {
        failure = MessageFailure{name, value, FieldProblem::NotInteger};
    }
    return converted;
}

// The bar column must come directly after its text column: 45 writes "45%" and then "45".
void setPercent(StationRow& row, int textColumn, qint64 value) {
    row.cells[textColumn] = QByteArray::number(value) + '%';
    row.cells[textColumn + 1] = QByteArray::number(value);  // the bar beside it
}

}  // namespace

// The four plain text cells are written before any figure is checked, so a message that fails on
// qnum still updates id, name, test and time.
std::optional<MessageFailure> UpdateRow(const QByteArray& message, StationRow& row) {
    row.finished = GetField(message, "finish") == "true";
    row.cells[kColumnId] = GetField(message, "id");
    row.cells[kColumnName] = GetField(message, "name");
    row.cells[kColumnTest] = GetField(message, "test");
    row.cells[kColumnTime] = GetField(message, "time");

    std::optional<MessageFailure> failure;
    const std::optional<qint32> answered = figure(message, "qnum", failure);
    if (!answered.has_value()) {
        return failure;
    }
    const std::optional<qint32> total = figure(message, "qtotal", failure);
    if (!total.has_value()) {
        return failure;
    }
    // Without this check percent would divide by zero.
    if (*total == 0) {
        return MessageFailure{"qtotal", GetField(message, "qtotal"), FieldProblem::ZeroTotal};
    }
    // For example, qnum 3 and qtotal 8 give 37.5, which is rounded to a whole percentage.
    const qint64 done = percent(*answered, *total);
    row.cells[kColumnAnswered] = QByteArray::number(*answered);
    setPercent(row, kColumnDonePercent, done);

    const std::optional<qint32> right = figure(message, "truenum", failure);
    if (!right.has_value()) {
        return failure;
    }
    // Before the first answer both percentages are those of the done part, which is 0.
    row.cells[kColumnRight] = QByteArray::number(*right);
    setPercent(row, kColumnRightPercent, *answered > 0 ? percent(*right, *answered) : done);

    // The difference is taken in 64 bits, so two 32-bit extremes cannot overflow it.
    const qint64 wrong = qint64{*answered} - *right;
    row.cells[kColumnWrong] = QByteArray::number(wrong);
    setPercent(row, kColumnWrongPercent, *answered > 0 ? percent(wrong, *answered) : 0);
    return std::nullopt;
}

// Reads digits until the first non-digit: "45%" gives 45 and "-5" gives 0. Each step is clamped to
// kLeadingNumberCap, so a long run of digits stops growing at the cap.
qint64 LeadingNumber(const QByteArray& text) {
    qint64 number = 0;
    for (const char byte : text) {
        if (byte < '0' || byte > '9') {
            break;
        }
        number = std::min(number * 10 + (byte - '0'), kLeadingNumberCap);
    }
    return number;
}

StationTable::StationTable(StationTableObserver* observer, int maxRows)
    : observer_(observer), maxRows_(maxRows) {}

ApplyOutcome StationTable::apply(const QByteArray& message) {
    ApplyOutcome outcome;
    outcome.stationId = GetField(message, "id");
    const std::optional<int> row = targetRow(outcome.stationId);
    if (!row.has_value()) {
        outcome.refused = true;
        // std::exchange returns the old flag, so only the first refusal after a clear reports
        // firstRefusal.
        outcome.firstRefusal = !std::exchange(refusedSinceClear_, true);
        return outcome;
    }
    outcome.row = *row;
    // Because the old contribution is taken off and the new one added around the update, the sums
    // stay exact even when UpdateRow stops partway and leaves a half-updated row.
    add(rows_[*row], -1);
    outcome.failure = UpdateRow(message, rows_[*row]);
    add(rows_[*row], +1);
    if (observer_ != nullptr) {
        observer_->rowChanged(*row);
    }
    if (!outcome.failure.has_value()) {
        totals_.inProgress = sums_.inProgress;
        // rows_ holds at least the row just updated here, so the mean never divides by zero.
        totals_.overallProgress =
            RoundHalfEven(static_cast<double>(sums_.donePercent) / rows_.size());
    }
    return outcome;
}

void StationTable::add(const StationRow& row, int sign) {
    sums_.inProgress += sign * (row.finished ? 0 : 1);
    sums_.donePercent += sign * LeadingNumber(row.cells[kColumnDonePercent]);
}

std::optional<int> StationTable::targetRow(const QByteArray& stationId) {
    const auto found = rowById_.constFind(stationId);
    if (found != rowById_.cend()) {
        return *found;
    }
    // A new row's index is the current count. The observer is told before and after the append, so
    // a view can insert the row in step.
    const auto row = static_cast<int>(rows_.size());
    if (row >= maxRows_) {
        return std::nullopt;
    }
    if (observer_ != nullptr) {
        observer_->rowAboutToBeAppended(row);
    }
    rows_.append(StationRow{});
    // A blank row counts as one in progress with a done percentage of 0.
    add(rows_.last(), +1);
    // The row's ID cell takes this id whatever else the message holds, so the index and
    // the ID cells always agree.
    rowById_.insert(stationId, row);
    if (observer_ != nullptr) {
        observer_->rowAppended();
    }
    return row;
}

void StationTable::clear() {
    if (observer_ != nullptr) {
        observer_->aboutToClear();
    }
    rows_.clear();
    rowById_.clear();
    sums_ = {};
    totals_ = {};
    refusedSinceClear_ = false;
    if (observer_ != nullptr) {
        observer_->cleared();
    }
}

QByteArray StationTable::cellText(int row, int column) const {
    // The row number is not stored; it is derived as position plus one.
    return column == kColumnNumber ? QByteArray::number(row + 1) : rows_[row].cells[column];
}

}  // namespace quilmar
