/*
 * Presents a StationTable as a Qt table model. The model owns the table, is passed to it on
 * construction and privately implements StationTableObserver. Its observer methods turn the
 * table's append, change and clear notifications into the insert, dataChanged and reset calls that
 * views rely on. Cell text arrives as CP1251 bytes and is decoded for display. Bar columns show no
 * text and give their figure through kBarValueRole, and kSortRole hands the sort proxy strings for
 * text columns and numbers for the rest.
 */
#include "server/ui/TStationModel.h"

#include "base/Cp1251.h"

#include <limits>

namespace quilmar {
namespace {

bool isTextColumn(int column) {
    return column == kColumnId || column == kColumnName || column == kColumnTest ||
           column == kColumnTime;
}

// A figure cell ("12", "-3", "45%") as a number; a cell never written sorts first.
qlonglong cellNumber(const QByteArray& text) {
    bool converted = false;
    // A trailing percent sign is dropped first, so "45%" gives 45 and "-3" gives -3. A cell that
    // fails to convert becomes the smallest qlonglong.
    const qlonglong number = (text.endsWith('%') ? text.chopped(1) : text).toLongLong(&converted);
    return converted ? number : std::numeric_limits<qlonglong>::min();
}

}  // namespace

TStationModel::TStationModel(QObject* parent) : QAbstractTableModel(parent) {}

int TStationModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(table_.rows().size());
}

int TStationModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : kStationColumnCount;
}

QVariant TStationModel::data(const QModelIndex& index, int role) const {
    const int row = index.row();
    const int column = index.column();
    // The row is compared with the table's current size before any cell is read.
    if (!index.isValid() || row >= table_.rows().size()) {
        return {};
    }
    const bool bar = kStationColumns[column].bar;
    switch (role) {
        case Qt::DisplayRole:
            // Bar columns give no display text, because the delegate draws them as bars.
            return bar ? QVariant() : QVariant(FromCp1251(table_.cellText(row, column)));
        case Qt::ToolTipRole:
            // Only text columns carry a tooltip, which holds the full text the delegate may have
            // elided.
            return isTextColumn(column) ? QVariant(FromCp1251(table_.cellText(row, column)))
                                        : QVariant();
        case Qt::BackgroundRole:
            return table_.rows()[row].finished ? QVariant(kFinishedRowColour) : QVariant();
        case kBarValueRole:
            // An unreadable bar cell gives the minimum qlonglong here, and DrawStationBar clamps
            // that to an empty bar.
            return bar ? QVariant(cellNumber(table_.cellText(row, column))) : QVariant();
        case kSortRole:
            return sortValue(row, column);
        default:
            return {};
    }
}

QVariant TStationModel::sortValue(int row, int column) const {
    const QByteArray text = table_.cellText(row, column);
    return isTextColumn(column) ? QVariant(FromCp1251(text)) : QVariant(cellNumber(text));
}

QVariant TStationModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || section < 0 || section >= kStationColumnCount ||
        (role != Qt::DisplayRole && role != Qt::ToolTipRole)) {
        // Vertical headers, out-of-range sections and other roles go to the base class.
        return QAbstractTableModel::headerData(section, orientation, role);
    }
    // The same caption serves as both display text and tooltip.
    return QString::fromUtf16(kStationColumns[section].caption);
}

// Each begin call here is closed by the matching notification below. Qt expects the row count to
// change between the two calls.
void TStationModel::rowAboutToBeAppended(int row) { beginInsertRows({}, row, row); }

void TStationModel::rowAppended() { endInsertRows(); }

void TStationModel::rowChanged(int row) {
    // The whole row, first to last column, is reported as changed.
    emit dataChanged(index(row, 0), index(row, kStationColumnCount - 1));
}

void TStationModel::aboutToClear() { beginResetModel(); }

void TStationModel::cleared() { endResetModel(); }

}  // namespace quilmar
