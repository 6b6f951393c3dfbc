/*
 * Paints each picture a theme holds, each on a fresh Canvas of the size the caller asks for and
 * returned through canvas.take(). Colours come only from the ThemeDesign passed in, mostly its
 * primary, marker and skin inks, often passed through Mix with white or black. Private helpers are
 * shared between pictures: PaintEmblem and PaintProgramName build both logos, and PaintStripes
 * patterns the wrong strip. Sizes are either fixed pixels or fractions of the requested size, as
 * noted at each picture.
 */
#include "Scenery.h"

#include "Drawing.h"
#include "Glyphs.h"

#include "base/ProgramInfo.h"

#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainter>
#include <QRadialGradient>

#include <algorithm>

namespace quilmar::themegen {
namespace {

// Height in pixels of the rule at the foot of the header band. DrawWebLogo subtracts it too, so
// its emblem centres in the part above the rule.
constexpr int kHeaderRule = 3;
// Spacing of the backdrop dot grid, both across and down. Odd rows shift by half of it.
constexpr int kPatternStep = 16;
// Distance between diagonal stripes on the wrong strip. The pen is half this wide, so stripe and
// gap are 7 pixels each.
constexpr int kStripeStep = 14;

// Takes the colour by value and replaces its alpha, so the caller's colour is left as it was.
// Alpha runs from 0 for clear to 1 for solid.
QColor WithAlpha(QColor colour, qreal alpha) {
    colour.setAlphaF(static_cast<float>(alpha));
    return colour;
}

// The program's mark: a rounded square with a tick, as on a marked answer.
void PaintEmblem(QPainter& painter, const ThemeDesign& theme, const QRectF& box) {
    PaintFace(painter, RoundedBox(box), theme.primary.fill, theme.primary.edge, 1);
    // Insets the tick by 14% on every side, which is about 9 pixels for a 64-pixel box.
    const QRectF inner = box.adjusted(box.width() * 0.14, box.height() * 0.14, -box.width() * 0.14,
                                      -box.height() * 0.14);
    DrawGlyph(painter, Glyph::Tick, inner, theme.primary.text);
    painter.setPen(Qt::NoPen);
    painter.setBrush(theme.accent);
    // The accent dot's radius is 9% of the box width, and its centre sits 2.2 radii in from the
    // top and right edges. For a 64-pixel box that gives radius 5.76 and a centre about 12.7
    // pixels in from that corner.
    const qreal dot = box.width() * 0.09;
    painter.drawEllipse(QPointF(box.right() - dot * 2.2, box.top() + dot * 2.2), dot, dot);
}

// "Quilmar" in the text colour and "2" in the accent colour, left-aligned in the box.
void PaintProgramName(QPainter& painter, const ThemeDesign& theme, const QRectF& box,
                      const QColor& ink, int pixelSize) {
    const QFont font = CaptionFont(pixelSize);
    // The trailing space is counted in the width measured below, so it becomes the gap before the
    // "2".
    const QString name = QStringLiteral("Quilmar ");
    painter.setFont(font);
    painter.setPen(ink);
    painter.drawText(box, Qt::AlignLeft | Qt::AlignVCenter, name);
    // The second draw starts where the first text ended. Both draws use the same font and vertical
    // alignment, so the two parts line up.
    const qreal nameWidth = QFontMetricsF(font).horizontalAdvance(name);
    painter.setPen(theme.accent);
    painter.drawText(box.adjusted(nameWidth, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter,
                     QStringLiteral("2"));
}

void PaintStripes(QPainter& painter, const QRectF& area, const QColor& ink) {
    painter.setPen(QPen(ink, kStripeStep / 2.0, Qt::SolidLine, Qt::FlatCap));
    const qreal height = area.height();
    // Each stripe rises at 45 degrees from the bottom edge at x to the top edge at x + height.
    // Starting at -height and running past width + height keeps both corners covered by partial
    // stripes.
    for (qreal x = -height; x < area.width() + height; x += kStripeStep) {
        painter.drawLine(QPointF(x, height), QPointF(x + height, 0));
    }
}

}  // namespace

void PaintHeaderBand(QPainter& painter, const ThemeDesign& theme, const QRectF& area) {
    QLinearGradient shade(area.topLeft(), area.bottomLeft());
    shade.setColorAt(0, theme.headerTop);
    shade.setColorAt(1, theme.headerBottom);
    painter.fillRect(area, shade);
    // A one-pixel highlight along the top edge, from headerTop passed through Mix with white at
    // 0.12.
    painter.fillRect(QRectF(area.left(), area.top(), area.width(), 1),
                     Mix(theme.headerTop, Qt::white, 0.12));
    // The rule fills the last kHeaderRule pixels of the band. It is painted last so it covers the
    // gradient there.
    painter.fillRect(QRectF(area.left(), area.bottom() - kHeaderRule, area.width(), kHeaderRule),
                     theme.headerRule);
}

QImage DrawHeader(const ThemeDesign& theme, const QSize& size) {
    Canvas canvas(size);
    PaintHeaderBand(canvas.painter(), theme, canvas.area());
    return canvas.take();
}

// A staggered dot grid: calm under text and seamless when repeated.
QImage DrawTiledBackdrop(const ThemeDesign& theme, const QSize& size) {
    // The canvas starts filled with the skin background, and the dots are drawn on it with no
    // outline.
    Canvas canvas(size, theme.skin.background);
    QPainter& painter = canvas.painter();
    painter.setPen(Qt::NoPen);
    painter.setBrush(theme.backdropGrain);
    // Rows are 16 pixels apart and odd rows shift by 8, so the pattern repeats every 16 pixels
    // across and every 32 down. A tile whose width is a multiple of 16 and whose height is a
    // multiple of 32 repeats with no seam.
    for (int row = 0; row * kPatternStep < size.height(); ++row) {
        const int shift = row % 2 == 0 ? 0 : kPatternStep / 2;
        for (int x = shift; x < size.width(); x += kPatternStep) {
            // Each dot sits 4 pixels right of its grid x and 8 pixels below its row top, with
            // radius 1.4.
            painter.drawEllipse(QPointF(x + kPatternStep / 4.0, row * kPatternStep + 8.0), 1.4,
                                1.4);
        }
    }
    return canvas.take();
}

QImage DrawStretchedBackdrop(const ThemeDesign& theme, const QSize& size) {
    Canvas canvas(size);
    QPainter& painter = canvas.painter();
    const QRectF area = canvas.area();
    QLinearGradient shade(area.topLeft(), area.bottomRight());
    shade.setColorAt(0, theme.backdropLight);
    shade.setColorAt(1, theme.backdropDark);
    painter.fillRect(area, shade);
    // A soft glow centred at 20% across and 10% down, with a radius of 60% of the width. It fades
    // from a translucent light colour to fully clear.
    QRadialGradient glow(area.topLeft() + QPointF(area.width() * 0.2, area.height() * 0.1),
                         area.width() * 0.6);
    glow.setColorAt(0, WithAlpha(Mix(theme.backdropLight, Qt::white, 0.5), 0.35));
    glow.setColorAt(1, WithAlpha(theme.backdropLight, 0));
    painter.fillRect(area, glow);
    painter.setPen(QPen(WithAlpha(theme.backdropGrain, 0.55), 2));
    painter.setBrush(Qt::NoBrush);
    // The three circles are centred 40 pixels right of and 60 pixels below the bottom-right
    // corner, so only arcs of them show. Their radii are fixed pixels and do not scale with the
    // size.
    const QPointF corner = area.bottomRight() + QPointF(40, 60);
    for (const qreal radius : {180.0, 240.0, 300.0}) {
        painter.drawEllipse(corner, radius, radius);
    }
    return canvas.take();
}

QImage DrawWrongStrip(const ThemeDesign& theme, const QSize& size) {
    Canvas canvas(size);
    QPainter& painter = canvas.painter();
    const QRectF area = canvas.area();
    QLinearGradient shade(area.topLeft(), area.bottomLeft());
    // Vertical gradient from the wrong colour mixed with white at the top to the same colour mixed
    // with black at the bottom.
    shade.setColorAt(0, Mix(theme.wrong, Qt::white, 0.12));
    shade.setColorAt(1, Mix(theme.wrong, Qt::black, 0.12));
    painter.fillRect(area, shade);
    PaintStripes(painter, area, WithAlpha(Mix(theme.wrong, Qt::black, 0.3), 0.35));
    const QColor border = Mix(theme.wrong, Qt::black, 0.35);
    // Two-pixel dark borders along the top and bottom edges, drawn after the stripes so they lie
    // over them.
    painter.fillRect(QRectF(0, 0, area.width(), 2), border);
    painter.fillRect(QRectF(0, area.height() - 2, area.width(), 2), border);
    return canvas.take();
}

// A speech bubble whose tail points down to the prompt button.
QImage DrawToolTip(const ThemeDesign& theme, const QSize& size) {
    constexpr qreal kTail = 14;
    Canvas canvas(size);
    QPainter& painter = canvas.painter();
    // The body fills the canvas less one pixel all round and less the tail height at the bottom,
    // so the 1.5-pixel outline stays inside the image.
    const QRectF body(1, 1, size.width() - 2, size.height() - kTail - 2);
    QPainterPath bubble = RoundedBox(body);
    QPainterPath tail;
    // The tail starts 2 pixels inside the body, so the union joins the two shapes with no gap. Its
    // tip at x 30 lies left of its base, which runs from 36 to 62.
    tail.moveTo(body.left() + 36, body.bottom() - 2);
    tail.lineTo(body.left() + 30, size.height() - 1.5);
    tail.lineTo(body.left() + 62, body.bottom() - 2);
    tail.closeSubpath();
    // Uniting the paths gives a single outline, so no edge is drawn between the body and the tail.
    bubble = bubble.united(tail);
    const QColor fill = theme.skin.toolTipBackground;
    painter.setPen(QPen(Mix(fill, theme.skin.answerFont, 0.4), 1.5));
    painter.setBrush(fill);
    painter.drawPath(bubble);
    return canvas.take();
}

// A test sheet with answer lines and a ticked mark.
QImage DrawTestIcon(const ThemeDesign& theme, const QSize& size) {
    Canvas canvas(size);
    QPainter& painter = canvas.painter();
    // The sheet is 62% of the width wide and starts at 16% across, with 2 pixels free at the top
    // and bottom.
    const QRectF sheet(size.width() * 0.16, 2, size.width() * 0.62, size.height() - 4);
    PaintFace(painter, RoundedBox(sheet), theme.marker.face, theme.marker.edge, 1.5);
    painter.setPen(
        QPen(Mix(theme.marker.edge, theme.marker.face, 0.3), 3, Qt::SolidLine, Qt::RoundCap));
    for (int line = 0; line < 4; ++line) {
        // Four lines at 20%, 35%, 50% and 65% of the sheet height, each stopping 8 pixels short of
        // the sides.
        const qreal y = sheet.top() + sheet.height() * (0.2 + line * 0.15);
        painter.drawLine(QPointF(sheet.left() + 8, y), QPointF(sheet.right() - 8, y));
    }
    // The badge is 46% of the width wide and 2 pixels less tall, with its corner at half the width
    // and 56% of the height. For a 48-pixel square that is 22.1 by 20.1 at (24, 26.9), reaching
    // down to about 47.
    const QRectF badge(size.width() * 0.5, size.height() * 0.56, size.width() * 0.46,
                       size.width() * 0.46 - 2);
    painter.setPen(QPen(Mix(theme.primary.fill, Qt::black, 0.2), 1.5));
    painter.setBrush(theme.primary.fill);
    painter.drawEllipse(badge);
    DrawGlyph(painter, Glyph::Tick, badge.adjusted(4, 4, -4, -4), theme.primary.text);
    return canvas.take();
}

QImage DrawMouseIcon(const ThemeDesign& theme, const QSize& size) {
    Canvas canvas(size);
    QPainter& painter = canvas.painter();
    // The body is half the width and centred, with 1.5 pixels free at the top and bottom for the
    // pen.
    const QRectF body(size.width() * 0.25, 1.5, size.width() * 0.5, size.height() - 3);
    const qreal round = body.width() / 2;
    QPainterPath outline;
    // Corner radii of half the width across and 0.9 of that down give the body rounded ends at top
    // and bottom.
    outline.addRoundedRect(body, round, round * 0.9);
    painter.setPen(QPen(theme.marker.edge, 1.5));
    painter.setBrush(theme.marker.face);
    painter.drawPath(outline);
    QPainterPath leftButton;
    // The left button is the top-left quarter of the body, down to 42% of its height. Intersecting
    // it with the outline makes its fill follow the rounded corner.
    leftButton.moveTo(body.center().x(), body.top());
    leftButton.lineTo(body.center().x(), body.top() + body.height() * 0.42);
    leftButton.lineTo(body.left(), body.top() + body.height() * 0.42);
    leftButton.lineTo(body.left(), body.top());
    leftButton.closeSubpath();
    painter.setPen(Qt::NoPen);
    painter.setBrush(theme.accent);
    painter.drawPath(leftButton.intersected(outline));
    painter.setPen(QPen(theme.marker.edge, 1.2));
    painter.drawLine(QPointF(body.left(), body.top() + body.height() * 0.42),
                     QPointF(body.right(), body.top() + body.height() * 0.42));
    painter.drawLine(QPointF(body.center().x(), body.top()),
                     QPointF(body.center().x(), body.top() + body.height() * 0.42));
    return canvas.take();
}

// A key cap; "Enter" stands for any key.
QImage DrawKeyIcon(const ThemeDesign& theme, const QSize& size) {
    Canvas canvas(size);
    QPainter& painter = canvas.painter();
    const QRectF base(1, 1, size.width() - 2, size.height() - 2);
    // The base is a blend of the marker's edge and face, and it shows as the key's side.
    PaintFace(painter, RoundedBox(base), Mix(theme.marker.edge, theme.marker.face, 0.4),
              theme.marker.edge, 1.2);
    // The top face is inset 3 pixels at the sides, 2 at the top and 6 at the bottom, so a thicker
    // band of the base shows below it.
    const QRectF top = base.adjusted(3, 2, -3, -6);
    PaintFace(painter, RoundedBox(top), theme.marker.face, Qt::transparent, 0);
    DrawCaption(painter, top, QStringLiteral("Enter"), theme.skin.answerFont, 12);
    return canvas.take();
}

QImage DrawLogo(const ThemeDesign& theme, const QSize& size) {
    Canvas canvas(size);
    QPainter& painter = canvas.painter();
    // The lower part stays empty: the start window puts its start button there.
    constexpr qreal kTop = 10;
    // The emblem is a fixed 64-pixel square at (16, 10). The name box starts at x 96, 16 pixels to
    // its right, and the caption line below it starts at y 54.
    constexpr qreal kEmblem = 64;
    PaintEmblem(painter, theme, QRectF(16, kTop, kEmblem, kEmblem));
    const QRectF text(96, kTop - 4, size.width() - 104, 48);
    PaintProgramName(painter, theme, text, theme.skin.font, 40);
    DrawCaption(painter, QRectF(98, kTop + 44, size.width() - 106, 20),
                QStringLiteral("тестирование и проверка знаний"),
                Mix(theme.skin.font, theme.skin.background, 0.2), 14,
                Qt::AlignLeft | Qt::AlignVCenter);
    return FlattenOntoSeeThrough(canvas.take(), theme.skin.background);
}

QImage DrawWebLogo(const ThemeDesign& theme, const QSize& size) {
    Canvas canvas(size);
    QPainter& painter = canvas.painter();
    // The emblem is 52% of the height, centred in the height left above the header rule. For a
    // 60-pixel logo the emblem is 31.2 pixels with its top at 12.9.
    const qreal emblem = size.height() * 0.52;
    const qreal top = (size.height() - kHeaderRule - emblem) / 2;
    PaintEmblem(painter, theme, QRectF(8, top, emblem, emblem));
    // The emblem starts at x 8, so the name box begins 10 pixels past its right edge.
    const QRectF text(emblem + 18, top - 4, size.width() - emblem - 24, emblem + 8);
    PaintProgramName(painter, theme, text, theme.skin.questionFont, 30);
    return canvas.take();
}

QImage DrawVersionBadge(const ThemeDesign& theme, const QSize& size) {
    Canvas canvas(size);
    QPainter& painter = canvas.painter();
    // Insetting by half a pixel puts the one-pixel edge on pixel centres, so it is not split over
    // two pixel rows.
    const QRectF pill = canvas.area().adjusted(0.5, 0.5, -0.5, -0.5);
    PaintFace(painter, RoundedBox(pill), theme.primary.fill, theme.primary.edge, 1);
    // The caption joins a fixed prefix with kProgramVersion, read as Latin-1.
    DrawCaption(painter, pill.adjusted(6, 1, -6, -1),
                QStringLiteral("Версия ") + QString::fromLatin1(kProgramVersion),
                theme.primary.text, 13);
    return canvas.take();
}

QImage DrawInfoSign(const ThemeDesign& theme, const QSize& size) {
    Canvas canvas(size);
    QPainter& painter = canvas.painter();
    // A one-pixel inset keeps the disc's one-pixel edge inside the image.
    const QRectF disc = canvas.area().adjusted(1, 1, -1, -1);
    painter.setPen(QPen(theme.primary.edge, 1));
    painter.setBrush(theme.primary.fill);
    painter.drawEllipse(disc);
    DrawGlyph(painter, Glyph::Info, disc, theme.primary.text);
    return canvas.take();
}

}  // namespace quilmar::themegen
