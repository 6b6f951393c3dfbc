/*
 * Draws the theme's pictures: buttons, check and radio markers, stretchable frame pieces, badges,
 * result signs, a side tab and kind tiles. Most public Draw functions open a Canvas, lay a ground
 * with PaintFace, add a caption or glyph on top, take the image, and then key it to magenta
 * through Finish when the look or the function asks for that. Colours come from ThemeDesign ink
 * groups; buttons pick theirs by tone. Frame pieces are cut from a template that is drawn again
 * for each piece. Kind tiles combine the quiet button ground with small sketches built from
 * DrawMarker and the field painter.
 */
#include "Families.h"

#include "Drawing.h"
#include "Scenery.h"

#include <QPainter>

#include <algorithm>
#include <array>

namespace quilmar::themegen {
namespace {

constexpr qreal kEdge = 1;
constexpr qreal kHoverEdge = 2;

// Muted has no ink group of its own: it is the quiet group with the text and hover edge replaced
// by the neutral colour. Any tone that is neither Primary nor Quiet ends up here.
ButtonInks InksFor(const ThemeDesign& theme, Tone tone) {
    switch (tone) {
        case Tone::Primary:
            return theme.primary;
        case Tone::Quiet:
            return theme.quiet;
        case Tone::Muted:
            break;
    }
    ButtonInks muted = theme.quiet;
    muted.text = theme.neutral;
    muted.edgeHover = theme.neutral;
    return muted;
}

QRectF Inset(const QSizeF& size, qreal inset) {
    return QRectF(QPointF(0, 0), size).adjusted(inset, inset, -inset, -inset);
}

QRectF CentredSquare(const QRectF& area, qreal side) {
    return QRectF(area.center().x() - side / 2, area.center().y() - side / 2, side, side);
}

QPainterPath Circle(const QRectF& box) {
    QPainterPath path;
    path.addEllipse(box);
    return path;
}

// Rounded shapes limit their radius to half the height, so a short button never gets arcs that
// overlap. Round and Bare both give the largest circle centred in the box. For example, a 40x20
// button with inset 0.5 has a 39x19 box and radius 5.
QPainterPath ButtonShape(const QSizeF& size, Outline outline, qreal inset) {
    const QRectF box = Inset(size, inset);
    if (outline == Outline::Rounded) {
        return RoundedBox(box, std::min(kCornerRadius, box.height() / 2));
    }
    return Circle(CentredSquare(box, std::min(box.width(), box.height())));
}

QImage Finish(const QImage& canvas, Behind behind, const ThemeDesign& theme) {
    return behind == Behind::SeeThrough ? FlattenOntoSeeThrough(canvas, theme.skin.background)
                                        : canvas;
}

// Half the height, but never more than 16: height 24 gives 12, and height 40 gives 16.
qreal LargestCaptionPixels(const QSize& size) { return std::min(16.0, size.height() * 0.5); }

QRectF CaptionBox(const QSize& size) {
    return QRectF(QPointF(0, 0), QSizeF(size)).adjusted(6, 2, -6, -2);
}

// A bare glyph has no face of its own; the mouse brings up a soft round one.
void PaintButtonGround(QPainter& painter, const ButtonLook& look, const ButtonInks& inks,
                       bool hover) {
    // The shape is inset by half the stroke so the whole stroke stays inside the picture. A bare
    // button that is not hovered gets no ground at all. When hovered it gets a face with the thin
    // edge, although its shape was inset for the thick one.
    const qreal edge = hover ? kHoverEdge : kEdge;
    const QPainterPath shape = ButtonShape(look.size, look.outline, edge / 2);
    if (look.outline != Outline::Bare) {
        PaintFace(painter, shape, hover ? inks.fillHover : inks.fill,
                  hover ? inks.edgeHover : inks.edge, edge);
    } else if (hover) {
        PaintFace(painter, shape, inks.fillHover, inks.edgeHover, kEdge);
    }
}

// With no face drawn behind a bare primary glyph, the primary text colour is not used; the
// marker's tick colour is used instead.
QColor ContentInk(const ThemeDesign& theme, const ButtonLook& look, const ButtonInks& inks) {
    const bool bareOnPrimary = look.outline == Outline::Bare && look.tone == Tone::Primary;
    return bareOnPrimary ? theme.marker.tick : inks.text;
}

void PaintContent(QPainter& painter, const ButtonLook& look, const ButtonContent& content,
                  const QColor& ink) {
    const QRectF whole(QPointF(0, 0), QSizeF(look.size));
    if (const auto* caption = std::get_if<QString>(&content)) {
        // A positive captionPixels overrides fitting. This is how a row of buttons is given one
        // shared size.
        const qreal pixels =
            look.captionPixels > 0 ? look.captionPixels : FittingCaptionPixels(look.size, *caption);
        DrawCaption(painter, CaptionBox(look.size), *caption, ink, pixels);
        return;
    }
    // A bare glyph has no face around it, so it may take more of the picture.
    const qreal share = look.outline == Outline::Bare ? 0.8 : 0.66;
    const qreal side = std::min(whole.width(), whole.height()) * share;
    // Content that is not a caption must hold a Glyph; std::get throws if it does not.
    DrawGlyph(painter, std::get<Glyph>(content), CentredSquare(whole, side), ink);
}

QPainterPath MarkerShapePath(const MarkerLook& look, qreal edge) {
    const QRectF area(QPointF(0, 0), QSizeF(look.size));
    // The square is shrunk by the stroke width so the stroke stays within look.side.
    const QRectF box = CentredSquare(area, look.side - edge);
    if (look.shape == MarkerShape::Box) {
        return RoundedBox(box, std::min(kCornerRadius, look.side / 4));
    }
    return Circle(box);
}

// Where each piece lies in a frame drawn (2 corners + 1) pixels square.
QRect PieceRect(int corner, int piece) {
    const int far = corner + 1;
    const std::array<QRect, kFramePieceCount> pieces = {
        QRect(0, 0, corner, corner),     QRect(corner, 0, 1, corner),
        QRect(far, 0, corner, corner),   QRect(far, corner, corner, 1),
        QRect(far, far, corner, corner), QRect(corner, far, 1, corner),
        QRect(0, far, corner, corner),   QRect(0, corner, corner, 1),
    };
    return pieces.at(piece - 1);
}

// Changes the painter's pen and brush without restoring them; each caller sets its own before
// drawing again.
void StrokeFrame(QPainter& painter, const QRectF& box, const QColor& ink, qreal width) {
    painter.setPen(QPen(ink, width));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(RoundedBox(box));
}

// Rows are thin and quiet: the row's own colour carries the selection.
void PaintRowFrame(QPainter& painter, const ThemeDesign& theme, qreal side, bool hover) {
    // The stroke never falls below the theme's leastStroke. The inset puts its outer side one
    // pixel in from the border.
    const qreal width = std::max(hover ? kHoverEdge : 1.25, theme.leastStroke);
    const QColor ink =
        hover ? theme.marker.edgeHover : Mix(theme.marker.edge, theme.skin.background, 0.25);
    StrokeFrame(painter, Inset({side, side}, 1 + width / 2), ink, width);
}

// Entry boxes are thick so that the place to type is found at a glance.
void PaintEntryFrame(QPainter& painter, const ThemeDesign& theme, qreal side, bool hover) {
    const MarkerInks& inks = theme.marker;
    if (hover) {
        QColor glow = inks.edgeHover;
        glow.setAlphaF(0.3f);
        StrokeFrame(painter, Inset({side, side}, 3), glow, 5);
    }
    StrokeFrame(painter, Inset({side, side}, 4), hover ? inks.edgeHover : inks.edge,
                std::max(kHoverEdge, theme.leastStroke));
    QColor inner = Mix(inks.edge, inks.face, 0.6);
    inner.setAlphaF(0.6f);
    StrokeFrame(painter, Inset({side, side}, 6.5), inner, kEdge);
}

QImage FrameTemplate(const ThemeDesign& theme, const FrameLook& look, bool hover) {
    // The odd side leaves one middle row and one middle column, and these become the edge pieces
    // the program stretches.
    const int side = 2 * look.corner + 1;
    Canvas canvas(QSize(side, side));
    QPainter& painter = canvas.painter();
    if (look.style == FrameStyle::Row) {
        PaintRowFrame(painter, theme, side, hover);
    } else {
        PaintEntryFrame(painter, theme, side, hover);
    }
    return canvas.take();
}

// Chosen fields use the primary inks; others use the marker face and edge. The caption may take up
// to 72% of the field height, and empty text draws no caption.
void PaintSketchField(QPainter& painter, const ThemeDesign& theme, const QRectF& box,
                      const QString& text, bool chosen) {
    const QColor fill = chosen ? theme.primary.fill : theme.marker.face;
    PaintFace(painter, RoundedBox(box, std::min(kCornerRadius, box.height() / 3)), fill,
              chosen ? theme.primary.edge : theme.marker.edge, kEdge);
    if (!text.isEmpty()) {
        DrawCaption(painter, box.adjusted(2, 1, -2, -1), text,
                    chosen ? theme.primary.text : theme.skin.answerFont, box.height() * 0.72);
    }
}

// Splits area into rows equal horizontal bands; rows must not be zero.
QRectF SketchRow(const QRectF& area, int row, int rows) {
    const qreal height = area.height() / rows;
    return QRectF(area.left(), area.top() + row * height, area.width(), height);
}

void PaintSketchLine(QPainter& painter, const ThemeDesign& theme, qreal left, qreal right,
                     qreal y) {
    painter.setPen(
        QPen(Mix(theme.marker.edge, theme.marker.face, 0.35), 3, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(QPointF(left, y), QPointF(right, y));
}

// Three options with small markers, the way the testing window lists them.
void SketchOptions(QPainter& painter, const ThemeDesign& theme, const QRectF& area,
                   MarkerShape shape, const std::vector<int>& chosenRows) {
    constexpr int kRows = 3;
    for (int row = 0; row < kRows; ++row) {
        const QRectF line = SketchRow(area, row, kRows);
        // The marker is at most 10 pixels, and its picture is 2 pixels larger to leave room for
        // the stroke. A row 11.7 pixels high gives side 9.7 and a 12x12 picture.
        const qreal side = std::min(line.height() - 2, 10.0);
        const MarkerLook look{QSize(qRound(side) + 2, qRound(side) + 2), side, shape,
                              Behind::Alpha};
        const bool chosen = std::ranges::find(chosenRows, row) != chosenRows.end();
        painter.drawImage(QPointF(line.left(), line.center().y() - look.size.height() / 2.0),
                          DrawMarker(theme, look, chosen ? 1 : 0));
        PaintSketchLine(painter, theme, line.left() + side + 8, line.right() - 4,
                        line.center().y());
    }
}

void SketchInput(QPainter& painter, const ThemeDesign& theme, const QRectF& area) {
    const QRectF box(area.left(), area.center().y() - 10, area.width(), 20);
    PaintSketchField(painter, theme, box, QString(), false);
    // The placeholder leaves a 20-pixel right margin. The bar in the tick colour drawn 46 pixels
    // in acts as a text cursor.
    DrawCaption(painter, box.adjusted(6, 0, -20, 0), QStringLiteral("ответ"), theme.skin.answerFont,
                12, Qt::AlignLeft | Qt::AlignVCenter);
    painter.fillRect(QRectF(box.left() + 46, box.top() + 4, 2, box.height() - 8),
                     theme.marker.tick);
}

void SketchRange(QPainter& painter, const ThemeDesign& theme, const QRectF& area) {
    const qreal fieldWidth = area.width() * 0.38;
    const QRectF first(area.left(), area.center().y() - 9, fieldWidth, 18);
    const QRectF second(area.right() - fieldWidth, first.top(), fieldWidth, 18);
    PaintSketchField(painter, theme, first, QStringLiteral("10"), false);
    PaintSketchField(painter, theme, second, QStringLiteral("20"), false);
    // The dash is centred in the gap between the two fields.
    DrawCaption(painter, QRectF(first.right(), first.top(), second.left() - first.right(), 18),
                QStringLiteral("–"), theme.skin.answerFont, 14);
}

void SketchBelong(QPainter& painter, const ThemeDesign& theme, const QRectF& area) {
    const qreal y = area.center().y();
    painter.setPen(QPen(theme.marker.edge, 1.5, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(QPointF(area.left(), y), QPointF(area.right(), y));
    // Seven ticks divide the axis into six equal parts. The brackets stand on ticks 2 and 4 with
    // their 5-pixel arms pointing inward, and a dot in the theme's right colour sits just past the
    // middle.
    for (int tick = 0; tick <= 6; ++tick) {
        const qreal x = area.left() + area.width() * tick / 6;
        painter.drawLine(QPointF(x, y - 3), QPointF(x, y + 3));
    }
    const qreal from = area.left() + area.width() * 2 / 6;
    const qreal to = area.left() + area.width() * 4 / 6;
    painter.setPen(QPen(theme.marker.tick, 3, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
    painter.drawPolyline(QPolygonF({QPointF(from + 5, y - 10), QPointF(from, y - 10),
                                    QPointF(from, y + 10), QPointF(from + 5, y + 10)}));
    painter.drawPolyline(QPolygonF({QPointF(to - 5, y - 10), QPointF(to, y - 10),
                                    QPointF(to, y + 10), QPointF(to - 5, y + 10)}));
    painter.setPen(Qt::NoPen);
    painter.setBrush(theme.right);
    painter.drawEllipse(QPointF((from + to) / 2 + 3, y), 3.5, 3.5);
}

void SketchOrder(QPainter& painter, const ThemeDesign& theme, const QRectF& area) {
    constexpr int kRows = 3;
    for (int row = 0; row < kRows; ++row) {
        const QRectF line = SketchRow(area, row, kRows).adjusted(0, 1, 0, -1);
        // The number field is two pixels wider than it is high, and the empty field starts 3
        // pixels after it.
        const QRectF number(line.left(), line.top(), line.height() + 2, line.height());
        PaintSketchField(painter, theme, number, QString::number(row + 1), true);
        PaintSketchField(painter, theme, line.adjusted(number.width() + 3, 0, 0, 0), QString(),
                         false);
    }
}

void SketchMatch(QPainter& painter, const ThemeDesign& theme, const QRectF& area) {
    const QStringList left = {QStringLiteral("А"), QStringLiteral("Б")};
    const QStringList right = {QStringLiteral("1"), QStringLiteral("2")};
    for (int row = 0; row < 2; ++row) {
        const QRectF line = SketchRow(area, row, 2).adjusted(0, 1, 0, -1);
        const qreal fieldWidth = line.width() * 0.36;
        PaintSketchField(painter, theme, QRectF(line.left(), line.top(), fieldWidth, line.height()),
                         left.at(row), false);
        PaintSketchField(painter, theme,
                         QRectF(line.right() - fieldWidth, line.top(), fieldWidth, line.height()),
                         right.at(row), false);
        // The equals glyph sits in a square as tall as the row, centred between the two fields.
        DrawGlyph(painter, Glyph::Equals, CentredSquare(line, line.height()), theme.marker.tick);
    }
}

void SketchFact(QPainter& painter, const ThemeDesign& theme, const QRectF& area) {
    const qreal width = area.width() * 0.46;
    const QRectF yes(area.left(), area.center().y() - 10, width, 20);
    const QRectF no(area.right() - width, yes.top(), width, 20);
    PaintSketchField(painter, theme, yes, QStringLiteral("Да"), true);
    PaintSketchField(painter, theme, no, QStringLiteral("Нет"), false);
}

void PaintSketch(QPainter& painter, const ThemeDesign& theme, KindSketch sketch,
                 const QRectF& area) {
    switch (sketch) {
        case KindSketch::Single:
            // Single choice shows circle markers with the first row checked; multiple choice shows
            // boxes with the first and third rows checked.
            return SketchOptions(painter, theme, area, MarkerShape::Circle, {0});
        case KindSketch::Multiple:
            return SketchOptions(painter, theme, area, MarkerShape::Box, {0, 2});
        case KindSketch::Input:
            return SketchInput(painter, theme, area);
        case KindSketch::Range:
            return SketchRange(painter, theme, area);
        case KindSketch::Belong:
            return SketchBelong(painter, theme, area);
        case KindSketch::Order:
            return SketchOrder(painter, theme, area);
        case KindSketch::Match:
            return SketchMatch(painter, theme, area);
        case KindSketch::Fact:
            return SketchFact(painter, theme, area);
    }
}

}  // namespace

QImage DrawButton(const ThemeDesign& theme, const ButtonLook& look, const ButtonContent& content,
                  bool hover) {
    Canvas canvas(look.size);
    QPainter& painter = canvas.painter();
    const ButtonInks inks = InksFor(theme, look.tone);
    PaintButtonGround(painter, look, inks, hover);
    PaintContent(painter, look, content, ContentInk(theme, look, inks));
    // Keying happens only after take() has ended the painter, so it works on the finished image.
    return Finish(canvas.take(), look.behind, theme);
}

qreal FittingCaptionPixels(const QSize& size, const QString& caption) {
    // Uses the same box and maximum that PaintContent fits into, so passing this size back as
    // captionPixels draws the caption exactly as fitting would.
    return FittingPixels(caption, CaptionBox(size), LargestCaptionPixels(size), Qt::AlignCenter);
}

QImage DrawMarker(const ThemeDesign& theme, const MarkerLook& look, int state) {
    const bool checked = state == 1 || state == 3;
    const bool hover = state >= 2;
    Canvas canvas(look.size);
    QPainter& painter = canvas.painter();
    // The stroke is the largest of 1, a fourteenth of the side and the theme's least stroke, plus
    // half a pixel when hovered. For example, side 28 gives 2, or 2.5 when hovered.
    const qreal edge = std::max({kEdge, look.side / 14, theme.leastStroke}) + (hover ? 0.5 : 0);
    const MarkerInks& inks = theme.marker;
    PaintFace(painter, MarkerShapePath(look, edge), hover ? inks.faceHover : inks.face,
              hover ? inks.edgeHover : inks.edge, edge);
    if (checked) {
        const Glyph mark = look.shape == MarkerShape::Box ? Glyph::Tick : Glyph::Dot;
        DrawGlyph(painter, mark, CentredSquare(canvas.area(), look.side * 0.8), inks.tick,
                  theme.leastStroke);
    }
    return Finish(canvas.take(), look.behind, theme);
}

QImage DrawFramePiece(const ThemeDesign& theme, const FrameLook& look, int piece, bool hover) {
    // Draws the whole template and copies out one piece, so all eight pieces of one look line up
    // exactly.
    return FrameTemplate(theme, look, hover).copy(PieceRect(look.corner, piece));
}

QImage DrawBadge(const QSize& size, const QString& caption, const QColor& fill, const QColor& ink) {
    Canvas canvas(size);
    QPainter& painter = canvas.painter();
    // Lays down an outer face with an edge 25% toward black, then a thin lighter ring 5 pixels in.
    // The caption sits 10 pixels in and may take up to 62% of the height. The result is never
    // keyed.
    PaintFace(painter, RoundedBox(Inset(size, 1)), fill, Mix(fill, Qt::black, 0.25), 1.5);
    painter.setPen(QPen(Mix(fill, Qt::white, 0.35), 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(RoundedBox(Inset(size, 5)));
    DrawCaption(painter, Inset(size, 10), caption, ink, size.height() * 0.62);
    return canvas.take();
}

QImage DrawResultSign(const ThemeDesign& theme, const QSize& size, Glyph glyph,
                      const QColor& colour, SignFill fill) {
    Canvas canvas(size);
    QPainter& painter = canvas.painter();
    const QRectF area = canvas.area();
    // The header band goes down first so the sign matches the band it is shown on.
    PaintHeaderBand(painter, theme, area);
    const QRectF disc = CentredSquare(area, std::min(area.width(), area.height()) * 0.68);
    if (fill == SignFill::Solid) {
        PaintFace(painter, Circle(disc), colour, Mix(colour, Qt::white, 0.35), 2);
        DrawGlyph(painter, glyph, CentredSquare(disc, disc.width() * 0.78), theme.onColour);
    } else {
        // The 1.5-pixel inset keeps the 3-pixel ring inside the disc.
        painter.setPen(QPen(colour, 3));
        painter.setBrush(Qt::NoBrush);
        painter.drawEllipse(disc.adjusted(1.5, 1.5, -1.5, -1.5));
        DrawGlyph(painter, glyph, CentredSquare(disc, disc.width() * 0.7), colour);
    }
    return canvas.take();
}

QImage DrawLinkTab(const ThemeDesign& theme, const QSize& size, const QString& caption) {
    Canvas canvas(size);
    QPainter& painter = canvas.painter();
    // The right-hand corners fall outside the picture: the tab leans on the window's edge.
    const QRectF tab(0.5, 0.5, size.width() + kCornerRadius, size.height() - 1);
    PaintFace(painter, RoundedBox(tab), theme.primary.fill, theme.primary.edge, kEdge);
    painter.translate(size.width() / 2.0, size.height() / 2.0);
    // After moving the origin to the centre and turning a quarter counter-clockwise, text runs up
    // the tab, bottom to top. The caption box is the picture's height less 8 pixels at each end,
    // and as tall as the picture is wide.
    painter.rotate(-90);
    const QRectF along(-size.height() / 2.0 + 8, -size.width() / 2.0, size.height() - 16,
                       size.width());
    DrawCaption(painter, along, caption, theme.primary.text, 14);
    return Finish(canvas.take(), Behind::SeeThrough, theme);
}

QImage DrawKindTile(const ThemeDesign& theme, const QSize& size, const QString& caption,
                    KindSketch sketch, bool hover) {
    Canvas canvas(size);
    QPainter& painter = canvas.painter();
    const ButtonLook look{size, Tone::Quiet, Outline::Rounded, Behind::Alpha};
    PaintButtonGround(painter, look, theme.quiet, hover);
    // The sketch takes a fixed 68-pixel strip centred across the tile, starting 8 pixels down,
    // over 44% of the height. The wrapped caption fills the band from 58% to 96% of the height.
    const QRectF sketchArea(canvas.area().center().x() - 34, 8, 68, size.height() * 0.44);
    PaintSketch(painter, theme, sketch, sketchArea);
    const QRectF captionArea(4, size.height() * 0.58, size.width() - 8, size.height() * 0.38);
    DrawCaption(painter, captionArea, caption, theme.quiet.text, 12, Qt::AlignCenter, true);
    return canvas.take();
}

}  // namespace quilmar::themegen
