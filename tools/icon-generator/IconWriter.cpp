/*
 * Renders icon designs two ways from the same shapes. DrawIcon paints them into a transparent
 * square image scaled down from the 256-unit design square, and ScalableIcon writes each shape as
 * an SVG element in a 256-unit viewBox. WriteIcon writes one PNG per hicolor size and then the
 * SVG, stopping at the first failure and leaving errorText as the failing call set it. Caps and
 * joins are round in both outputs, so the pictures and the SVG match.
 */
#include "IconWriter.h"

#include "PngFile.h"
#include "base/FileIo.h"

#include <QDir>
#include <QPainter>
#include <QPolygonF>

#include <functional>

namespace quilmar::icongen {

namespace {

// An invalid stroke colour means no pen and an invalid fill means no brush, so shapes built by
// Line get only their outline. RoundedRect reads two points as opposite corners. drawPolyline
// leaves the path open, and drawPolygon closes it.
void DrawShape(QPainter& painter, const IconShape& shape) {
    painter.setPen(shape.stroke.isValid() ? QPen(shape.stroke, shape.strokeWidth, Qt::SolidLine,
                                                 Qt::RoundCap, Qt::RoundJoin)
                                          : QPen(Qt::NoPen));
    painter.setBrush(shape.fill.isValid() ? QBrush(shape.fill) : QBrush(Qt::NoBrush));
    switch (shape.kind) {
        case IconShape::Kind::RoundedRect:
            painter.drawRoundedRect(QRectF(shape.points.at(0), shape.points.at(1)), shape.radius,
                                    shape.radius);
            break;
        case IconShape::Kind::Polygon:
            painter.drawPolygon(QPolygonF(shape.points));
            break;
        case IconShape::Kind::Polyline:
            painter.drawPolyline(QPolygonF(shape.points));
            break;
    }
}

// An invalid colour becomes "none", SVG's value for no paint; a valid one becomes #rrggbb.
QString SvgColour(const QColor& colour) {
    return colour.isValid() ? colour.name() : QStringLiteral("none");
}

// For example {(88,84),(168,84)} becomes "88,84 168,84".
QString SvgPoints(const QList<QPointF>& points) {
    QStringList pairs;
    for (const QPointF& point : points) {
        pairs.append(QStringLiteral("%1,%2").arg(point.x()).arg(point.y()));
    }
    return pairs.join(u' ');
}

QString SvgElement(const IconShape& shape) {
    // The first arg call fills %1 and %2 with the colours, and the second fills the lowest
    // remaining marker, %3, with the width.
    const QString paint =
        QStringLiteral(R"(fill="%1" stroke="%2" stroke-width="%3" stroke-linecap="round" )"
                       R"(stroke-linejoin="round")")
            .arg(SvgColour(shape.fill), SvgColour(shape.stroke))
            .arg(shape.strokeWidth);
    switch (shape.kind) {
        case IconShape::Kind::RoundedRect: {
            // Corners (16,16) and (240,240) give x=16, y=16, width=224 and height=224. Only rx is
            // written; SVG takes ry from rx when ry is absent.
            const QRectF rect(shape.points.at(0), shape.points.at(1));
            return QStringLiteral(R"(<rect x="%1" y="%2" width="%3" height="%4" rx="%5" %6/>)")
                .arg(rect.x())
                .arg(rect.y())
                .arg(rect.width())
                .arg(rect.height())
                .arg(shape.radius)
                .arg(paint);
        }
        case IconShape::Kind::Polygon:
            return QStringLiteral(R"(<polygon points="%1" %2/>)")
                .arg(SvgPoints(shape.points), paint);
        case IconShape::Kind::Polyline:
            return QStringLiteral(R"(<polyline points="%1" %2/>)")
                .arg(SvgPoints(shape.points), paint);
    }
    return {};
}

bool WriteInto(const QString& folder, const QString& fileName, QString* errorText,
               const std::function<bool(const QString&)>& write) {
    // The write runs only if the folder was created, so a failed CreateFolder keeps its own
    // errorText.
    return CreateFolder(folder, errorText) && write(QDir(folder).filePath(fileName));
}

}  // namespace

// Starts fully transparent so the area outside the rounded tile stays clear. At size 16 the scale
// is 16/256 = 0.0625, so the point (52,16) lands at (3.25,1).
QImage DrawIcon(const IconDesign& icon, int size) {
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(size / kDesignSize, size / kDesignSize);
    for (const IconShape& shape : icon.shapes) {
        DrawShape(painter, shape);
    }
    return image;
}

QByteArray ScalableIcon(const IconDesign& icon) {
    // Every %1 is replaced by the design size, so width, height and viewBox all read 256.
    QString svg = QStringLiteral(
                      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                      "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"%1\" height=\"%1\" "
                      "viewBox=\"0 0 %1 %1\">\n")
                      .arg(kDesignSize);
    for (const IconShape& shape : icon.shapes) {
        svg += QStringLiteral("  ") + SvgElement(shape) + u'\n';
    }
    svg += QStringLiteral("</svg>\n");
    return svg.toUtf8();
}

bool WriteIcon(const IconDesign& icon, const QString& themeFolder, QString* errorText) {
    const QDir theme(themeFolder);
    // Each size gets its own folder, for example hicolor/48x48/apps for the program icon.
    for (const int size : kIconSizes) {
        const QString folder =
            theme.filePath(QStringLiteral("hicolor/%1x%1/%2").arg(size).arg(icon.context));
        if (!WriteInto(folder, icon.name + QStringLiteral(".png"), errorText,
                       [&](const QString& path) {
                           return themegen::WritePng(DrawIcon(icon, size), path, errorText);
                       })) {
            return false;
        }
    }
    // The SVG is written only after every PNG size has succeeded.
    return WriteInto(theme.filePath(QStringLiteral("hicolor/scalable/") + icon.context),
                     icon.name + QStringLiteral(".svg"), errorText, [&](const QString& path) {
                         return WriteFileAtomically(path, ScalableIcon(icon), errorText);
                     });
}

}  // namespace quilmar::icongen
