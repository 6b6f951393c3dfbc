#pragma once

#include <QColor>
#include <QRectF>

class QPainter;

namespace quilmar::themegen {

// Small line drawings that stand for a command where a word would not fit.
enum class Glyph {
    Tick,
    Cross,
    Dot,
    Question,
    Ellipsis,
    ArrowUp,
    ArrowDown,
    ArrowLeft,
    ArrowRight,
    Equals,
    FontBigger,
    FontSmaller,
    Undo,
    Redo,
    Scissors,
    Copy,
    Paste,
    Gear,
    Info,
};

// Draws the glyph centred in box, its strokes scaled to the box.
void DrawGlyph(QPainter& painter, Glyph glyph, const QRectF& box, const QColor& ink);

}  // namespace quilmar::themegen
