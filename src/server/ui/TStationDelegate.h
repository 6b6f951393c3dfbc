#pragma once

#include <QStyledItemDelegate>

namespace quilmar {

// The fill colour of a bar column's bars.
QColor StationBarColour(int column, const QPalette& palette);

// Paints the grid's cells: the row's colour, text or a bar of 0 to 100 (grey border, 2 pixel
// margin, solid fill, no text), and grid lines in the button-face colour. Selection and
// focus are never shown.
class TStationDelegate : public QStyledItemDelegate {
    Q_OBJECT

public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
};

// Draws one bar into the rectangle: the value is clamped to 0 to 100.
void DrawStationBar(QPainter& painter, const QRect& rect, qlonglong value, const QColor& fill,
                    int margin, int borderWidth);

}  // namespace quilmar
