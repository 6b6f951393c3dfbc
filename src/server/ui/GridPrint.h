#pragma once

#include <QList>

class QAbstractItemModel;
class QPrinter;

namespace quilmar {

// How the grid is laid out on paper, in printer pixels.
struct GridPrintSettings {
    int marginLeft = 10;
    int marginTop = 10;
    int marginRight = 20;
    int marginBottom = 20;
    int headerHeight = 100;
    int rowHeight = 86;
};

// Prints every row of the station grid (in the model's order) on the printer: the column
// captions at the top of each page, then one line per row with horizontal lines between
// the rows, the columns' screen widths scaled to the printable width, and a new page
// whenever the next row would not fit. False when the printer cannot be started.
bool PrintStationGrid(QPrinter& printer, const QAbstractItemModel& model,
                      const QList<int>& columnWidths, const GridPrintSettings& settings);

}  // namespace quilmar
