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

StationTotals RecomputeTotals(const QList<StationRow>& rows);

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
};

// The rows in the order their stations first reported, one per distinct id.
class StationTable {
public:
    explicit StationTable(StationTableObserver* observer = nullptr);

    // The row whose ID equals the message's id (a new row at the end when there is none)
    // takes the message; the totals follow unless the message could not be applied.
    ApplyOutcome apply(const QByteArray& message);

    void clear();

    const QList<StationRow>& rows() const { return rows_; }
    const StationTotals& totals() const { return totals_; }

    // The text of a cell as the reports write it; column 0 gives the row number.
    QByteArray cellText(int row, int column) const;

private:
    int targetRow(const QByteArray& stationId);

    StationTableObserver* observer_;
    QList<StationRow> rows_;
    QHash<QByteArray, int> rowById_;
    StationTotals totals_;
};

}  // namespace quilmar
