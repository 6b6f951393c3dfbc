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
// `leastStroke` is the thinnest line, in pixels, a drawn stroke may have (0: as drawn).
void DrawGlyph(QPainter& painter, Glyph glyph, const QRectF& box, const QColor& ink,
               qreal leastStroke = 0);

}  // namespace quilmar::themegen
