/*
 * Prints the station grid with a QPainter, page by page. GridPage scales the on-screen column
 * widths to the printable width and derives padding, line thickness and font sizes from the row
 * height. It then draws the header and each row, with bar columns drawn as bars. PrintStationGrid
 * walks the model's rows top to bottom. Whenever the next row would cross the bottom margin, it
 * starts a new page and repeats the header.
 */
#include "server/ui/GridPrint.h"

#include "server/StationColumns.h"
#include "server/ui/TStationDelegate.h"
#include "server/ui/TStationModel.h"

#include <QAbstractItemModel>
#include <QGuiApplication>
#include <QPainter>
#include <QPalette>
#include <QPrinter>

#include <algorithm>

namespace quilmar {
namespace {

// Sizes relative to the row height, so the print reads the same at any printer resolution.
constexpr double kFontPerRow = 0.6;
// For a header height of 100, the caption font is 44 pixels.
constexpr double kHeaderFontPerHeight = 0.44;  // two lines of a caption fit the header
// For a row height of 80, padding is 10 and lines are 2 thick; for a row height of 20, padding is
// 2 and lines are 1 thick, because both have a floor of 1.
constexpr int kPaddingPerRow = 8;              // a row height over this is the cell padding
constexpr int kLinePerRow = 40;                // ... and over this the thickness of the lines

class GridPage {
public:
    GridPage(QPainter& painter, const QAbstractItemModel& model, const QList<int>& columnWidths,
             const GridPrintSettings& settings, int pageWidth)
        : painter_(painter),
          model_(model),
          settings_(settings),
          padding_(std::max(1, settings.rowHeight / kPaddingPerRow)),
          line_(std::max(1, settings.rowHeight / kLinePerRow)),
          palette_(QGuiApplication::palette()) {
        // edges_ must be filled before any drawing, because cellRect and horizontalLine index it.
        placeColumns(columnWidths, pageWidth - settings.marginLeft - settings.marginRight);
        font_.setFamily(QStringLiteral("Arial"));
        // For a row height of 50, the font is 30 pixels.
        font_.setPixelSize(std::max(1, static_cast<int>(settings.rowHeight * kFontPerRow)));
        headerFont_ = font_;
        headerFont_.setPixelSize(
            std::max(1, static_cast<int>(settings.headerHeight * kHeaderFontPerHeight)));
        headerFont_.setBold(true);
    }

    void drawHeader(int top) {
        painter_.setFont(headerFont_);
        painter_.setPen(Qt::black);
        for (int column = 0; column < kStationColumnCount; ++column) {
            const QRect cell = cellRect(column, top, settings_.headerHeight);
            painter_.drawText(cell, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap,
                              model_.headerData(column, Qt::Horizontal).toString());
        }
        // The line under the header is twice as thick as the lines under rows.
        horizontalLine(top + settings_.headerHeight, 2 * line_);
    }

    void drawRow(int row, int top) {
        const QRect band(edges_.first(), top, edges_.last() - edges_.first(), settings_.rowHeight);
        // The background colour is read from column 0 and fills the whole row band.
        const QVariant colour = model_.data(model_.index(row, 0), Qt::BackgroundRole);
        if (colour.isValid()) {
            painter_.fillRect(band, colour.value<QColor>());
        }
        painter_.setFont(font_);
        for (int column = 0; column < kStationColumnCount; ++column) {
            drawCell(row, column, top);
        }
        horizontalLine(top + settings_.rowHeight, line_);
    }

private:
    // For example, widths 100 and 300 on an 800-wide printable area give a scale of 2, so the
    // edges fall at the margin, at margin + 200 and at margin + 800. When the widths add up to 0,
    // the scale is 0 and every edge sits at the left margin.
    void placeColumns(const QList<int>& columnWidths, int printableWidth) {
        int screenWidth = 0;
        for (const int width : columnWidths) {
            screenWidth += width;
        }
        const double scale =
            screenWidth > 0 ? static_cast<double>(printableWidth) / screenWidth : 0;
        int screenLeft = 0;
        edges_.append(settings_.marginLeft);
        for (const int width : columnWidths) {
            screenLeft += width;
            // The running total is scaled, not each width on its own, so truncation errors do not
            // add up across columns.
            edges_.append(settings_.marginLeft + static_cast<int>(screenLeft * scale));
        }
    }

    QRect cellRect(int column, int top, int height) const {
        // The text area is inset by the padding on both sides of the column.
        return QRect(edges_[column] + padding_, top,
                     edges_[column + 1] - edges_[column] - 2 * padding_, height);
    }

    void drawCell(int row, int column, int top) {
        const QModelIndex index = model_.index(row, column);
        // A bar cell takes the full column width, with no inset, and is drawn from the
        // kBarValueRole value.
        if (kStationColumns[column].bar) {
            const QRect cell(edges_[column], top, edges_[column + 1] - edges_[column],
                             settings_.rowHeight);
            DrawStationBar(painter_, cell, index.data(kBarValueRole).toLongLong(),
                           StationBarColour(column, palette_), 2 * padding_, line_);
            return;
        }
        const QRect cell = cellRect(column, top, settings_.rowHeight);
        painter_.setPen(Qt::black);
        // Text is elided to the cell's width so a long value cannot spill into the next column.
        painter_.drawText(cell, Qt::AlignLeft | Qt::AlignVCenter,
                          painter_.fontMetrics().elidedText(index.data().toString(), Qt::ElideRight,
                                                            cell.width()));
    }

    void horizontalLine(int y, int thickness) {
        // The band is centred on y, so thicker lines grow evenly above and below it.
        painter_.fillRect(
            QRect(edges_.first(), y - thickness / 2, edges_.last() - edges_.first(), thickness),
            Qt::darkGray);
    }

    QPainter& painter_;
    const QAbstractItemModel& model_;
    const GridPrintSettings& settings_;
    const int padding_;
    const int line_;
    const QPalette palette_;
    QList<int> edges_;  // the left edge of every column and the right edge of the last
    QFont font_;
    QFont headerFont_;
};

}  // namespace

bool PrintStationGrid(QPrinter& printer, const QAbstractItemModel& model,
                      const QList<int>& columnWidths, const GridPrintSettings& settings) {
    QPainter painter;
    // The function returns false before drawing anything if the painter cannot start on the
    // printer.
    if (!painter.begin(&printer)) {
        return false;
    }
    GridPage page(painter, model, columnWidths, settings, printer.width());
    const int firstRowTop = settings.marginTop + settings.headerHeight;
    const int pageBottom = printer.height() - settings.marginBottom;
    page.drawHeader(settings.marginTop);
    int top = firstRowTop;
    for (int row = 0; row < model.rowCount(); ++row) {
        // A page always takes at least one row, however small the paper.
        if (top + settings.rowHeight > pageBottom && top > firstRowTop) {
            // A failed page break ends printing at once and reports false.
            if (!printer.newPage()) {
                return false;
            }
            page.drawHeader(settings.marginTop);
            top = firstRowTop;
        }
        page.drawRow(row, top);
        top += settings.rowHeight;
    }
    return painter.end();
}

}  // namespace quilmar
