#pragma once

#include "server/StationColumns.h"

#include <QByteArray>
#include <QHash>
#include <QList>

#include <array>
#include <optional>

namespace quilmar {

// One station's row. Every cell holds the Windows-1251 text the grid shows, bar cells their
// value in decimal; the row number (column 0) is the row's position and is not stored.
struct StationRow {
    bool finished = false;  // light blue on screen; otherwise in progress
    std::array<QByteArray, kStationColumnCount> cells;
};

enum class FieldProblem {
    NotInteger,  // the value is not a decimal whole number of 32 bits
    ZeroTotal,   // qtotal is 0, so no percentage can be formed
};

// Why a message could not be applied whole: the field at which the update stopped.
struct MessageFailure {
    QByteArray field;
    QByteArray value;
    FieldProblem problem = FieldProblem::NotInteger;
};

// The figures of the status bar.
struct StationTotals {
    int inProgress = 0;
    qint64 overallProgress = 0;  // the rounded mean of the done percentages
};

// Writes the message's figures into the row, column by column. When a figure cannot be
// converted the update stops there: the cells written so far keep their new texts.
std::optional<MessageFailure> UpdateRow(const QByteArray& message, StationRow& row);

// The number at the start of a cell text ("45%" gives 45); 0 when it has no leading digits.
qint64 LeadingNumber(const QByteArray& text);

// Told about every change of the table, so a view can follow it row by row.
class StationTableObserver {
public:
    virtual ~StationTableObserver() = default;

    virtual void rowAboutToBeAppended(int row) = 0;
    virtual void rowAppended() = 0;
    virtual void rowChanged(int row) = 0;
    virtual void aboutToClear() = 0;
    virtual void cleared() = 0;
};

struct ApplyOutcome {
    int row = 0;
    QByteArray stationId;
    std::optional<MessageFailure> failure;  // the totals were left as they were
    bool refused = false;                   // a new station, and the table is full: nothing changed
    bool firstRefusal = false;              // the first refusal since the table was last cleared
};

// Enough for every station of a large school at once; bounds what a flood of made-up ids
// can cost.
inline constexpr int kMaxStationRows = 5000;

// The rows in the order their stations first reported, one per distinct id. The totals are
// kept up to date row by row, so a message costs the same however many rows there are.
class StationTable {
public:
    explicit StationTable(StationTableObserver* observer = nullptr, int maxRows = kMaxStationRows);

    // The row whose ID equals the message's id (a new row at the end when there is none)
    // takes the message; the totals follow unless the message could not be applied.
    ApplyOutcome apply(const QByteArray& message);

    void clear();

    const QList<StationRow>& rows() const { return rows_; }
    const StationTotals& totals() const { return totals_; }

    // The text of a cell as the reports write it; column 0 gives the row number.
    QByteArray cellText(int row, int column) const;

private:
    // What one row adds to the totals.
    struct Contribution {
        int inProgress = 0;
        qint64 donePercent = 0;
    };

    std::optional<int> targetRow(const QByteArray& stationId);
    void add(const StationRow& row, int sign);

    StationTableObserver* observer_;
    const int maxRows_;
    QList<StationRow> rows_;
    QHash<QByteArray, int> rowById_;
    Contribution sums_;  // over all rows, also those whose last message failed
    StationTotals totals_;
    bool refusedSinceClear_ = false;
};

}  // namespace quilmar
