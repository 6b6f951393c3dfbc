/*
 * Provides the shared drawing tools: canvases that paint smoothly, colour mixing, bold caption
 * fonts that shrink until the text fits a box, gradient-filled faces, and conversion between real
 * transparency and the magenta key. Canvas owns an image and a painter opened on it, and take()
 * must end that painter before the image is handed out. FittingPixels and DrawCaption build their
 * fonts the same way from the same flags, so the size that was measured is the size that gets
 * drawn. FlattenOntoSeeThrough and SeeThroughToAlpha undo each other for fully transparent pixels.
 */
#include "Drawing.h"

#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainter>

namespace quilmar::themegen {
namespace {

// Floor for shrinking captions: text that still overflows at this size is drawn at it anyway.
constexpr qreal kSmallestCaption = 7;
constexpr qreal kCaptionStep = 0.5;

QRectF TextExtent(const QFont& font, const QRectF& box, const QString& text, int flags) {
    return QFontMetricsF(font).boundingRect(box, flags, text);
}

bool Fits(const QRectF& extent, const QRectF& box) {
    return extent.width() <= box.width() && extent.height() <= box.height();
}

// The drawn pixel is premultiplied, so its channels already carry alpha, and adding the share of
// behind gives an opaque result. For example, alpha 128, drawn red 100 and behind red 200 gives
// 100 + 200*127/255 = 199.
QRgb OpaqueBlend(QRgb premultiplied, const QColor& behind) {
    const int alpha = qAlpha(premultiplied);
    const auto channel = [alpha](int drawn, int under) {
        return drawn + under * (255 - alpha) / 255;
    };
    return qRgb(channel(qRed(premultiplied), behind.red()),
                channel(qGreen(premultiplied), behind.green()),
                channel(qBlue(premultiplied), behind.blue()));
}

}  // namespace

QImage NewCanvas(QSize size, const QColor& fill) {
    QImage canvas(size, QImage::Format_ARGB32_Premultiplied);
    canvas.fill(fill);
    return canvas;
}

void UseSmoothDrawing(QPainter& painter) {
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
}

// image_ is declared before painter_, so the image exists before the painter opens on it.
Canvas::Canvas(const QSize& size, const QColor& fill)
    : image_(NewCanvas(size, fill)), painter_(&image_) {
    UseSmoothDrawing(painter_);
}

QImage Canvas::take() {
    painter_.end();
    return image_;
}

// Straight per-channel interpolation, alpha included: share 0 gives from and share 1 gives to. For
// example, share 0.25 from red 0 to red 1 gives 0.25.
QColor Mix(const QColor& from, const QColor& to, qreal share) {
    const auto blend = [share](float a, float b) {
        return a + (b - a) * static_cast<float>(share);
    };
    return QColor::fromRgbF(blend(from.redF(), to.redF()), blend(from.greenF(), to.greenF()),
                            blend(from.blueF(), to.blueF()), blend(from.alphaF(), to.alphaF()));
}

QFont CaptionFont(qreal pixelSize, bool bold) {
    QFont font(QString::fromLatin1(kCaptionFamily));
    font.setPixelSize(qRound(pixelSize));
    font.setBold(bold);
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

// Steps down by half a pixel from the maximum. A maximum of 16 for text that first fits at 12
// tries 16, 15.5 and so on down to 12. A maximum at or below 7 is returned as it is.
qreal FittingPixels(const QString& text, const QRectF& box, qreal maxPixelSize, int flags) {
    qreal size = maxPixelSize;
    while (size > kSmallestCaption && !Fits(TextExtent(CaptionFont(size), box, text, flags), box)) {
        size -= kCaptionStep;
    }
    return size;
}

void DrawCaption(QPainter& painter, const QRectF& box, const QString& text, const QColor& ink,
                 qreal maxPixelSize, int alignment, bool wrap) {
    // The same flags feed both the measuring and the drawing, so wrapping is counted in the fitted
    // height.
    const int flags = alignment | (wrap ? Qt::TextWordWrap : 0);
    painter.save();
    painter.setFont(CaptionFont(FittingPixels(text, box, maxPixelSize, flags)));
    painter.setPen(ink);
    painter.drawText(box, flags, text);
    painter.restore();
}

QPainterPath RoundedBox(const QRectF& box, qreal radius) {
    QPainterPath path;
    path.addRoundedRect(box, radius, radius);
    return path;
}

void PaintFace(QPainter& painter, const QPainterPath& shape, const QColor& fill, const QColor& edge,
               qreal edgeWidth) {
    const QRectF bounds = shape.boundingRect();
    QLinearGradient light(bounds.topLeft(), bounds.bottomLeft());
    light.setColorAt(0, Mix(fill, Qt::white, 0.10));
    light.setColorAt(1, Mix(fill, Qt::black, 0.05));
    painter.save();
    painter.setPen(edgeWidth > 0 ? QPen(edge, edgeWidth) : QPen(Qt::NoPen));
    painter.setBrush(light);
    painter.drawPath(shape);
    painter.restore();
}

// Converts to premultiplied first because OpaqueBlend expects that form. Fully transparent pixels
// become the key, and every other pixel becomes opaque.
QImage FlattenOntoSeeThrough(const QImage& drawn, const QColor& behind) {
    QImage keyed = drawn.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < keyed.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(keyed.scanLine(y));
        for (int x = 0; x < keyed.width(); ++x) {
            line[x] = qAlpha(line[x]) == 0 ? kSeeThrough : OpaqueBlend(line[x], behind);
        }
    }
    return keyed.convertToFormat(QImage::Format_RGB32);
}

QImage SeeThroughToAlpha(const QImage& keyed) {
    QImage image = keyed.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            // Setting the alpha byte before comparing matches the key whatever alpha the pixel
            // carries. Edge pixels that were blended do not match and stay opaque.
            if ((line[x] | 0xFF000000u) == kSeeThrough) {
                line[x] = qRgba(0, 0, 0, 0);
            }
        }
    }
    return image;
}

}  // namespace quilmar::themegen
