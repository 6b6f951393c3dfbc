/*
 * Paints the station grid's cells by hand instead of through the style. Each cell gets the row's
 * background, then either elided text or a bar, then a right and a bottom line that together form
 * the grid. Bar columns are picked from kStationColumns and read their value through
 * kBarValueRole. DrawStationBar and StationBarColour are free functions, so code outside the
 * delegate can use them too.
 */
#include "server/ui/TStationDelegate.h"

#include "server/StationColumns.h"
#include "server/ui/TStationModel.h"

#include <QPainter>

#include <algorithm>

namespace quilmar {
namespace {

constexpr int kBarMargin = 2;
constexpr int kTextPadding = 3;
constexpr QColor kRightBarColour(153, 255, 51);
constexpr QColor kWrongBarColour(255, 51, 153);

}  // namespace

// Only the right and wrong bar columns have fixed colours. Any other bar column follows the
// palette's highlight colour.
QColor StationBarColour(int column, const QPalette& palette) {
    switch (column) {
        case kColumnRightBar:
            return kRightBarColour;
        case kColumnWrongBar:
            return kWrongBarColour;
        default:
            return palette.color(QPalette::Highlight);
    }
}

void DrawStationBar(QPainter& painter, const QRect& rect, qlonglong value, const QColor& fill,
                    int margin, int borderWidth) {
    const QRect frame = rect.adjusted(margin, margin, -margin, -margin);
    // A frame too small to hold an inside draws nothing. For example, a 5-pixel-wide cell with
    // margin 2 leaves a frame 1 pixel wide, which is not more than 2 * 1.
    if (frame.width() <= 2 * borderWidth || frame.height() <= 2 * borderWidth) {
        return;
    }
    const QRect inside = frame.adjusted(borderWidth, borderWidth, -borderWidth, -borderWidth);
    // Multiplying before dividing keeps partial fills. An inside 50 wide with value 37 gives 1850
    // / 100 = 18 pixels; 150 clamps to 100 and fills all 50, and negatives clamp to 0.
    const auto filled =
        static_cast<int>(inside.width() * std::clamp<qlonglong>(value, 0, 100) / 100);
    // Grey first, white over its inside, then the fill over the white's left part, so the grey
    // border stays visible around both.
    painter.fillRect(frame, Qt::gray);
    painter.fillRect(inside, Qt::white);
    painter.fillRect(QRect(inside.topLeft(), QSize(filled, inside.height())), fill);
}

void TStationDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                             const QModelIndex& index) const {
    const QRect& rect = option.rect;
    const QVariant rowColour = index.data(Qt::BackgroundRole);
    // Rows with no background value fall back to the palette's base colour.
    painter->fillRect(rect, rowColour.isValid() ? rowColour.value<QColor>()
                                                : option.palette.color(QPalette::Base));
    const int column = index.column();
    if (kStationColumns[column].bar) {
        // Shrinking by one pixel on the right and bottom keeps the bar off the grid lines drawn at
        // the end.
        DrawStationBar(*painter, rect.adjusted(0, 0, -1, -1),
                       index.data(kBarValueRole).toLongLong(),
                       StationBarColour(column, option.palette), kBarMargin, 1);
    } else {
        const QRect textRect = rect.adjusted(kTextPadding, 0, -kTextPadding, -1);
        const QString text = option.fontMetrics.elidedText(index.data().toString(), Qt::ElideRight,
                                                           textRect.width());
        painter->setFont(option.font);
        painter->setPen(option.palette.color(QPalette::Text));
        painter->drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter, text);
    }
    // Only the right and bottom edges are drawn. The neighbouring cells' lines supply the left and
    // top, so each line is drawn once.
    painter->setPen(option.palette.color(QPalette::Button));
    painter->drawLine(rect.topRight(), rect.bottomRight());
    painter->drawLine(rect.bottomLeft(), rect.bottomRight());
}

}  // namespace quilmar
