#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QRectF>
#include <QString>

namespace quilmar::themegen {

// One radius for every rounded shape, so that all pictures read as one family.
inline constexpr qreal kCornerRadius = 5;

// The colour the program makes see-through in pictures it draws transparent.
inline constexpr QRgb kSeeThrough = 0xFFFF00FF;

inline constexpr char kCaptionFamily[] = "Liberation Sans";

QImage NewCanvas(QSize size, const QColor& fill = Qt::transparent);
void UseSmoothDrawing(QPainter& painter);

// A picture being drawn, with its painter set up for smooth drawing.
class Canvas {
public:
    explicit Canvas(const QSize& size, const QColor& fill = Qt::transparent);
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    QPainter& painter() { return painter_; }
    QRectF area() const { return QRectF(QPointF(0, 0), QSizeF(image_.size())); }
    // Ends the drawing and hands over the picture.
    QImage take();

private:
    QImage image_;
    QPainter painter_;
};
QColor Mix(const QColor& from, const QColor& to, qreal share);
QFont CaptionFont(qreal pixelSize, bool bold = true);

// The largest size up to maxPixelSize at which text fits box; flags as for QPainter::drawText.
qreal FittingPixels(const QString& text, const QRectF& box, qreal maxPixelSize, int flags);

// Draws text centred in box (or as alignment says) at the largest size up to maxPixelSize
// that fits, wrapping words when wrap is set.
void DrawCaption(QPainter& painter, const QRectF& box, const QString& text, const QColor& ink,
                 qreal maxPixelSize, int alignment = Qt::AlignCenter, bool wrap = false);

QPainterPath RoundedBox(const QRectF& box, qreal radius = kCornerRadius);

// Fills a shape with a gentle top-lit gradient of fill and strokes it with edge.
void PaintFace(QPainter& painter, const QPainterPath& shape, const QColor& fill, const QColor& edge,
               qreal edgeWidth);

// Turns transparent pixels into the see-through magenta. Half-covered edge pixels are blended
// onto the colour that will stand behind the picture, so no pink fringe is left once the
// program removes the magenta.
QImage FlattenOntoSeeThrough(const QImage& drawn, const QColor& behind);

// The reverse, for composing keyed pictures into other pictures.
QImage SeeThroughToAlpha(const QImage& keyed);

}  // namespace quilmar::themegen
