#pragma once

#include "server/StationTable.h"

#include <QAbstractTableModel>
#include <QColor>

namespace quilmar {

// The colour of a finished station's row; rows in progress have the system window colour.
inline constexpr QColor kFinishedRowColour(113, 222, 255);

enum StationItemRole {
    kBarValueRole = Qt::UserRole + 1,  // the value of a bar column, unclamped
    kSortRole,                         // numbers for the figure columns, texts otherwise
};

// The station table as the grid shows it, row by row as messages change it.
class TStationModel : public QAbstractTableModel, private StationTableObserver {
    Q_OBJECT

public:
    explicit TStationModel(QObject* parent = nullptr);

    ApplyOutcome applyMessage(const QByteArray& message) { return table_.apply(message); }
    void clear() { table_.clear(); }
    const StationTable& table() const { return table_; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    void rowAboutToBeAppended(int row) override;
    void rowAppended() override;
    void rowChanged(int row) override;
    void aboutToClear() override;
    void cleared() override;

    QVariant sortValue(int row, int column) const;

    StationTable table_{this};
};

}  // namespace quilmar
