#include "testing/ui/TClickLabel.h"

#include <QMouseEvent>

namespace quilmar {

TClickLabel::TClickLabel(QWidget* parent) : QLabel(parent) {}

void TClickLabel::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        emit pressed();
    }
    QLabel::mousePressEvent(event);
}

void TClickLabel::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
        emit clicked();
    }
    QLabel::mouseReleaseEvent(event);
}

void TClickLabel::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        emit doubleClicked();
    }
    QLabel::mouseDoubleClickEvent(event);
}

void TClickLabel::enterEvent(QEnterEvent* event) {
    emit pointerEntered();
    QLabel::enterEvent(event);
}

void TClickLabel::leaveEvent(QEvent* event) {
    emit pointerLeft();
    QLabel::leaveEvent(event);
}

}  // namespace quilmar
