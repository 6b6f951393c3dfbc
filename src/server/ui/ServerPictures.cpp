/*
 * Draws the Server's toolbar icons and receive lamps with QPainter at run time. Each public
 * function hands a drawing lambda to drawPicture. drawPicture paints on a transparent pixmap at
 * double size and gives it a device pixel ratio of 2, so the result still reports its logical
 * size: 20 for icons and 17 for lamps. Icons wrap that pixmap in a QIcon, while lamps return it as
 * it is. The helpers box, textLines and cross set their own pen and brush before each shape, so
 * the order of calls inside a lambda only decides what is painted over what.
 */
#include "server/ui/ServerPictures.h"

#include <QPainter>
#include <QPainterPath>

#include <functional>

namespace quilmar {
namespace {

constexpr int kIconSize = 20;
constexpr int kLampSize = 17;
constexpr QColor kOutline(60, 60, 70);

// Drawn at twice the size and scaled, so the outlines stay sharp on dense screens too.
QPixmap drawPicture(int size, const std::function<void(QPainter&)>& draw) {
    constexpr int kScale = 2;
    // For an icon, 20 * 2 gives a 40 x 40 pixmap. The scale below lets the lambdas keep drawing in
    // 20-unit coordinates.
    QPixmap pixmap(size * kScale, size * kScale);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(kScale, kScale);
    draw(painter);
    painter.end();
    // Set after painting: with ratio 2, the 40-pixel pixmap is laid out as 20 logical pixels.
    pixmap.setDevicePixelRatio(kScale);
    return pixmap;
}

QIcon drawIcon(const std::function<void(QPainter&)>& draw) {
    return QIcon(drawPicture(kIconSize, draw));
}

// Callers pass rectangles on half units. Once scaled, the 1-unit pen is 2 device pixels wide, so
// an edge at 2.5 covers device pixels 4 to 6 exactly.
void box(QPainter& painter, const QRectF& rect, const QColor& fill, qreal radius = 1.5) {
    painter.setPen(QPen(kOutline, 1));
    painter.setBrush(fill);
    painter.drawRoundedRect(rect, radius, radius);
}

void textLines(QPainter& painter, qreal left, qreal right, qreal top, int count) {
    painter.setPen(QPen(QColor(120, 120, 130), 1));
    for (int line = 0; line < count; ++line) {
        // Lines are 2.5 units apart: a count of 2 at top 14.5 draws lines at 14.5 and 17.
        const qreal y = top + line * 2.5;
        painter.drawLine(QPointF(left, y), QPointF(right, y));
    }
}

void cross(QPainter& painter, const QRectF& rect, const QColor& colour, qreal width) {
    painter.setPen(QPen(colour, width, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(rect.topLeft(), rect.bottomRight());
    painter.drawLine(rect.topRight(), rect.bottomLeft());
}

QPixmap lamp(const QColor& light, const QColor& dark) {
    // Capturing by reference holds because drawPicture calls the lambda before lamp returns.
    return drawPicture(kLampSize, [&](QPainter& painter) {
        // The ellipse's centre is (8.5, 8.5). Centring the glow at (6.5, 6) puts the light colour
        // towards the top-left, and the 8.5 radius reaches the dark colour near the far edge.
        QRadialGradient glow(QPointF(6.5, 6), 8.5);
        glow.setColorAt(0, light);
        glow.setColorAt(1, dark);
        painter.setPen(QPen(kOutline, 1));
        painter.setBrush(glow);
        painter.drawEllipse(QRectF(1.5, 1.5, 14, 14));
    });
}

}  // namespace

QIcon SaveReportIcon() {
    return drawIcon([](QPainter& painter) {
        box(painter, QRectF(2.5, 2.5, 15, 15), QColor(52, 101, 164));
        box(painter, QRectF(5.5, 2.5, 9, 6), QColor(238, 238, 236), 0.5);
        painter.fillRect(QRectF(11, 3.5, 2, 4), kOutline);
        box(painter, QRectF(5.5, 11.5, 9, 6), QColor(211, 215, 207), 0.5);
    });
}

QIcon PrintReportIcon() {
    return drawIcon([](QPainter& painter) {
        box(painter, QRectF(5.5, 1.5, 9, 7), Qt::white, 0.5);
        box(painter, QRectF(1.5, 7.5, 17, 7), QColor(186, 189, 182));
        painter.fillRect(QRectF(14.5, 9.5, 2, 1.5), QColor(78, 154, 6));
        box(painter, QRectF(5.5, 12.5, 9, 6), Qt::white, 0.5);
        textLines(painter, 7, 13, 14.5, 2);
    });
}

QIcon ClearReportIcon() {
    return drawIcon([](QPainter& painter) {
        box(painter, QRectF(3.5, 1.5, 12, 16), Qt::white, 0.5);
        textLines(painter, 5.5, 13.5, 4.5, 4);
        cross(painter, QRectF(10.5, 11.5, 6, 6), QColor(204, 0, 0), 2.2);
    });
}

QIcon CloseProgramIcon() {
    return drawIcon([](QPainter& painter) {
        box(painter, QRectF(2.5, 2.5, 15, 15), QColor(204, 0, 0), 3);
        cross(painter, QRectF(6.5, 6.5, 7, 7), Qt::white, 2);
    });
}

QPixmap IdleStatePicture() { return lamp(QColor(200, 205, 200), QColor(110, 115, 110)); }

QPixmap ReceivingStatePicture() { return lamp(QColor(200, 255, 170), QColor(40, 170, 20)); }

}  // namespace quilmar
