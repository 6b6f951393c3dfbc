/*
 * Draws small command glyphs with QPainter, each described in a unit square centred on the origin.
 * DrawGlyph switches on the Glyph value and hands off to one routine per shape; arrows, font size
 * and undo/redo reuse one routine with a turn, sign or mirror argument. Every routine first builds
 * a UnitSquare, which maps unit coordinates and pen widths onto the shorter side of the box and
 * restores the painter when the routine returns. The question mark is set as text through
 * DrawCaption instead.
 */
#include "Glyphs.h"

#include "Drawing.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>
#include <numbers>

namespace quilmar::themegen {
namespace {

// Glyphs are drawn in a unit square centred on the origin and scaled to the box.
constexpr qreal kStroke = 0.12;
// Thinner line for the glyphs with more detail; on a 24-pixel box it comes to about 2.2 pixels
// against 2.9 for kStroke.
constexpr qreal kThinStroke = 0.09;

// The constructor saves the painter and installs the box transform, and the destructor restores
// it, so every transform, pen and brush a routine sets is undone on return. Copying is deleted
// because a copy would restore twice.
class UnitSquare {
public:
    UnitSquare(QPainter& painter, const QRectF& box, const QColor& ink) : painter_(painter) {
        painter_.save();
        painter_.translate(box.center());
        // Scaling by the shorter side keeps glyphs square: a 41×25 box gives side 25, so unit x
        // from -0.5 to 0.5 covers only the middle 25 pixels.
        const qreal side = std::min(box.width(), box.height());
        painter_.scale(side, side);
        ink_ = ink;
    }
    ~UnitSquare() { painter_.restore(); }
    UnitSquare(const UnitSquare&) = delete;
    UnitSquare& operator=(const UnitSquare&) = delete;

    // Returns the same painter so a draw call can follow directly; the pen stays set until it is
    // changed or restored.
    QPainter& stroke(qreal width) {
        painter_.setPen(QPen(ink_, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter_.setBrush(Qt::NoBrush);
        return painter_;
    }
    QPainter& fill() {
        painter_.setPen(Qt::NoPen);
        painter_.setBrush(ink_);
        return painter_;
    }

private:
    QPainter& painter_;
    QColor ink_;
};

// Angles run counterclockwise from the positive x axis, as QPainterPath arc angles do; y is
// negated because screen y grows downward. Example: 90 degrees at radius 0.31 from the origin
// gives (0, -0.31), straight up.
QPointF OnCircle(const QPointF& centre, qreal radius, qreal degrees) {
    const qreal radians = degrees * std::numbers::pi / 180;
    return centre + QPointF(radius * std::cos(radians), -radius * std::sin(radians));
}

QPainterPath UpArrow() {
    QPainterPath arrow;
    arrow.moveTo(0, -0.40);
    arrow.lineTo(0.36, 0.0);
    arrow.lineTo(0.13, 0.0);
    arrow.lineTo(0.13, 0.36);
    arrow.lineTo(-0.13, 0.36);
    arrow.lineTo(-0.13, 0.0);
    arrow.lineTo(-0.36, 0.0);
    arrow.closeSubpath();
    return arrow;
}

void DrawArrow(QPainter& painter, const QRectF& box, const QColor& ink, qreal turnDegrees) {
    UnitSquare unit(painter, box, ink);
    QPainter& fill = unit.fill();
    // QPainter rotates clockwise on screen, so 90 turns the up arrow right and -90 turns it left.
    fill.rotate(turnDegrees);
    fill.drawPath(UpArrow());
}

void DrawTick(QPainter& painter, const QRectF& box, const QColor& ink, qreal leastStroke) {
    UnitSquare unit(painter, box, ink);
    // leastStroke is in pixels and the pen in unit widths, so dividing by the side converts it.
    // Example: on a 17×21 box 1.2×kStroke is 0.144, about 2.4 pixels, and a leastStroke of 3 gives
    // 3/17 ≈ 0.176, which wins.
    const qreal side = std::min(box.width(), box.height());
    unit.stroke(std::max(kStroke * 1.2, leastStroke / side))
        .drawPolyline(
            QPolygonF({QPointF(-0.32, 0.02), QPointF(-0.10, 0.25), QPointF(0.34, -0.25)}));
}

void DrawCross(QPainter& painter, const QRectF& box, const QColor& ink) {
    UnitSquare unit(painter, box, ink);
    QPainter& pen = unit.stroke(kStroke);
    pen.drawLine(QPointF(-0.3, -0.3), QPointF(0.3, 0.3));
    pen.drawLine(QPointF(-0.3, 0.3), QPointF(0.3, -0.3));
}

void DrawDot(QPainter& painter, const QRectF& box, const QColor& ink) {
    UnitSquare unit(painter, box, ink);
    unit.fill().drawEllipse(QPointF(0, 0), 0.25, 0.25);
}

void DrawEllipsis(QPainter& painter, const QRectF& box, const QColor& ink) {
    UnitSquare unit(painter, box, ink);
    QPainter& fill = unit.fill();
    for (const qreal x : {-0.36, 0.0, 0.36}) {
        fill.drawEllipse(QPointF(x, 0.04), 0.11, 0.11);
    }
}

void DrawEquals(QPainter& painter, const QRectF& box, const QColor& ink) {
    UnitSquare unit(painter, box, ink);
    QPainter& fill = unit.fill();
    fill.drawRoundedRect(QRectF(-0.34, -0.19, 0.68, 0.13), 0.05, 0.05);
    fill.drawRoundedRect(QRectF(-0.34, 0.06, 0.68, 0.13), 0.05, 0.05);
}

// A character's line height is well above its ink, so the box is let out to make the ink
// as large as a drawn glyph.
void DrawTextGlyph(QPainter& painter, const QRectF& box, const QString& text, const QColor& ink) {
    // Example: a 24-pixel-high box grows by 4.8 on every side to 33.6 high, and the caption asks
    // for 28.8 pixels.
    const qreal grow = box.height() * 0.2;
    DrawCaption(painter, box.adjusted(-grow, -grow, grow, grow), text, ink, box.height() * 1.2);
}

// "A" with a plus or minus sign beside it; the letter stands for the text size.
void DrawFontSize(QPainter& painter, const QRectF& box, const QColor& ink, bool bigger) {
    // The sign square overlaps the letter's top right: in a 32×32 box the letter is 21.1×26.2 from
    // (0, 3.8) and the sign is 12.8 square from (17.9, 2.6), so its 0.2 pen is about 2.6 pixels.
    const QRectF letter(box.left(), box.top() + box.height() * 0.12, box.width() * 0.66,
                        box.height() * 0.82);
    DrawCaption(painter, letter, QStringLiteral("A"), ink, letter.height());
    const QRectF sign(box.left() + box.width() * 0.56, box.top() + box.height() * 0.08,
                      box.width() * 0.4, box.width() * 0.4);
    UnitSquare unit(painter, sign, ink);
    QPainter& pen = unit.stroke(0.2);
    pen.drawLine(QPointF(-0.32, 0), QPointF(0.32, 0));
    if (bigger) {
        pen.drawLine(QPointF(0, -0.32), QPointF(0, 0.32));
    }
}

// A curved arrow turning back to the left; redo is its mirror image.
void DrawTurnArrow(QPainter& painter, const QRectF& box, const QColor& ink, bool mirrored) {
    UnitSquare unit(painter, box, ink);
    const QPointF centre(0.04, 0.07);
    constexpr qreal kRadius = 0.31;
    constexpr qreal kStart = -70;
    constexpr qreal kSweep = 225;
    QPainterPath arc;
    arc.arcMoveTo(QRectF(centre.x() - kRadius, centre.y() - kRadius, 2 * kRadius, 2 * kRadius),
                  kStart);
    arc.arcTo(QRectF(centre.x() - kRadius, centre.y() - kRadius, 2 * kRadius, 2 * kRadius), kStart,
              kSweep);
    // The arc runs counterclockwise from -70 to 155 degrees and ends near (-0.24, -0.06).
    const qreal endDegrees = kStart + kSweep;
    const QPointF end = OnCircle(centre, kRadius, endDegrees);
    const qreal radians = endDegrees * std::numbers::pi / 180;
    // These are the derivative of OnCircle's point by angle, so ahead is the direction of travel
    // at the arc's end, about (-0.42, 0.91) at 155 degrees; the head's tip lies 0.2 ahead and its
    // base corners 0.2 to either side.
    const QPointF ahead(-std::sin(radians), -std::cos(radians));
    const QPointF across(-ahead.y(), ahead.x());
    constexpr qreal kHead = 0.2;
    const QPolygonF head({end + ahead * kHead, end + across * kHead, end - across * kHead});
    QPainter& pen = unit.stroke(kStroke);
    // The mirror stays on the painter, so the head filled below is mirrored along with the arc.
    if (mirrored) {
        pen.scale(-1, 1);
    }
    pen.drawPath(arc);
    unit.fill().drawPolygon(head);
}

void DrawScissors(QPainter& painter, const QRectF& box, const QColor& ink) {
    UnitSquare unit(painter, box, ink);
    QPainter& pen = unit.stroke(kThinStroke);
    pen.drawEllipse(QPointF(-0.19, 0.25), 0.12, 0.12);
    pen.drawEllipse(QPointF(0.19, 0.25), 0.12, 0.12);
    pen.drawLine(QPointF(-0.11, 0.15), QPointF(0.22, -0.40));
    pen.drawLine(QPointF(0.11, 0.15), QPointF(-0.22, -0.40));
}

void DrawCopy(QPainter& painter, const QRectF& box, const QColor& ink) {
    UnitSquare unit(painter, box, ink);
    QPainter& pen = unit.stroke(kThinStroke);
    pen.drawPolyline(QPolygonF({QPointF(-0.14, 0.18), QPointF(-0.36, 0.18), QPointF(-0.36, -0.38),
                                QPointF(0.12, -0.38), QPointF(0.12, -0.18)}));
    pen.drawRoundedRect(QRectF(-0.12, -0.16, 0.48, 0.56), 0.05, 0.05);
}

void DrawPaste(QPainter& painter, const QRectF& box, const QColor& ink) {
    UnitSquare unit(painter, box, ink);
    QPainter& pen = unit.stroke(kThinStroke);
    pen.drawRoundedRect(QRectF(-0.31, -0.30, 0.62, 0.72), 0.06, 0.06);
    pen.drawLine(QPointF(-0.15, 0.02), QPointF(0.15, 0.02));
    pen.drawLine(QPointF(-0.15, 0.20), QPointF(0.15, 0.20));
    unit.fill().drawRoundedRect(QRectF(-0.15, -0.42, 0.30, 0.18), 0.05, 0.05);
}

void DrawGear(QPainter& painter, const QRectF& box, const QColor& ink) {
    constexpr int kTeeth = 8;
    constexpr qreal kOuter = 0.44;
    constexpr qreal kInner = 0.31;
    QPolygonF outline;
    // Each of the 8 teeth spans 45 degrees, with inner corners at ±16 and outer corners at ±9
    // around its middle, leaving 13 degrees of gap between teeth at the inner radius.
    for (int tooth = 0; tooth < kTeeth; ++tooth) {
        const qreal middle = tooth * 360.0 / kTeeth;
        outline << OnCircle({}, kInner, middle - 16) << OnCircle({}, kOuter, middle - 9)
                << OnCircle({}, kOuter, middle + 9) << OnCircle({}, kInner, middle + 16);
    }
    QPainterPath gear;
    gear.addPolygon(outline);
    gear.closeSubpath();
    gear.addEllipse(QPointF(0, 0), 0.13, 0.13);
    // Odd-even filling turns the centre circle, which lies inside the toothed outline, into a
    // hole.
    gear.setFillRule(Qt::OddEvenFill);
    UnitSquare unit(painter, box, ink);
    unit.fill().drawPath(gear);
}

void DrawInfo(QPainter& painter, const QRectF& box, const QColor& ink) {
    UnitSquare unit(painter, box, ink);
    QPainter& fill = unit.fill();
    fill.drawEllipse(QPointF(0, -0.25), 0.08, 0.08);
    fill.drawRoundedRect(QRectF(-0.07, -0.08, 0.14, 0.42), 0.04, 0.04);
}

}  // namespace

void DrawGlyph(QPainter& painter, Glyph glyph, const QRectF& box, const QColor& ink,
               qreal leastStroke) {
    // Only the tick receives leastStroke; every other glyph keeps its fixed unit widths whatever
    // the caller passes.
    switch (glyph) {
        case Glyph::Tick:
            return DrawTick(painter, box, ink, leastStroke);
        case Glyph::Cross:
            return DrawCross(painter, box, ink);
        case Glyph::Dot:
            return DrawDot(painter, box, ink);
        case Glyph::Question:
            return DrawTextGlyph(painter, box, QStringLiteral("?"), ink);
        case Glyph::Ellipsis:
            return DrawEllipsis(painter, box, ink);
        case Glyph::ArrowUp:
            return DrawArrow(painter, box, ink, 0);
        case Glyph::ArrowDown:
            return DrawArrow(painter, box, ink, 180);
        case Glyph::ArrowLeft:
            return DrawArrow(painter, box, ink, -90);
        case Glyph::ArrowRight:
            return DrawArrow(painter, box, ink, 90);
        case Glyph::Equals:
            return DrawEquals(painter, box, ink);
        case Glyph::FontBigger:
            return DrawFontSize(painter, box, ink, true);
        case Glyph::FontSmaller:
            return DrawFontSize(painter, box, ink, false);
        case Glyph::Undo:
            return DrawTurnArrow(painter, box, ink, false);
        case Glyph::Redo:
            return DrawTurnArrow(painter, box, ink, true);
        case Glyph::Scissors:
            return DrawScissors(painter, box, ink);
        case Glyph::Copy:
            return DrawCopy(painter, box, ink);
        case Glyph::Paste:
            return DrawPaste(painter, box, ink);
        case Glyph::Gear:
            return DrawGear(painter, box, ink);
        case Glyph::Info:
            return DrawInfo(painter, box, ink);
    }
}

}  // namespace quilmar::themegen
