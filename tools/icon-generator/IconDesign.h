#pragma once

#include <QColor>
#include <QList>
#include <QPointF>
#include <QString>

namespace quilmar::icongen {

// Icons are designed on a 256-unit square and drawn at any size from the same shapes, so the
// pictures and the scalable icon never disagree.
inline constexpr double kDesignSize = 256;

struct IconShape {
    enum class Kind { RoundedRect, Polygon, Polyline };
    Kind kind = Kind::Polygon;
    QList<QPointF> points;  // RoundedRect: its top-left and bottom-right corners
    double radius = 0;      // RoundedRect only
    QColor fill;            // not valid: not filled
    QColor stroke;          // not valid: no outline
    double strokeWidth = 0;
};

struct IconDesign {
    QString name;     // the icon theme name the desktop entries and MIME types refer to
    QString context;  // the icon theme's sub-folder: "apps" or "mimetypes"
    QList<IconShape> shapes;
};

// The program's icon and the icons of its two test file types.
QList<IconDesign> Icons();

}  // namespace quilmar::icongen
