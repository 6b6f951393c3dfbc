/*
 * A QLabel that turns mouse, hover and key events into signals and can become a control for the
 * keyboard and assistive technology. role_ decides this: the default StaticText keeps it out of
 * Tab order and lets Space pass, while makeControl sets a role and Tab focus. Checkable roles
 * report changes of their checked state. Each event override emits its signal, then leaves the
 * event to QLabel.
 */
#include "testing/ui/TClickLabel.h"

#include <QKeyEvent>
#include <QMouseEvent>

namespace quilmar {

TClickLabel::TClickLabel(QWidget* parent) : QLabel(parent) {}

void TClickLabel::makeControl(QAccessible::Role role, const QString& name) {
    role_ = role;
    setFocusPolicy(Qt::TabFocus);
    // With no name given, the label's text stays the spoken name.
    if (!name.isEmpty()) {
        setAccessibleName(name);
    }
}

void TClickLabel::makeButton(const QString& name) {
    makeControl(QAccessible::Button, name);
    connect(this, &TClickLabel::activated, this, [this] {
        emit pressed();
        emit clicked();
    });
}

bool TClickLabel::isCheckable() const {
    return role_ == QAccessible::RadioButton || role_ == QAccessible::CheckBox;
}

void TClickLabel::setChecked(bool checked) {
    // Assistive technology hears only real changes.
    if (checked_ == checked) {
        return;
    }
    checked_ = checked;
    if (isCheckable()) {
        ReportCheckedChange(this);
    }
}

void TClickLabel::addAccessibleState(QAccessible::State& state) const {
    if (isCheckable()) {
        state.checkable = true;
        state.checked = checked_;
    }
}

void TClickLabel::keyPressEvent(QKeyEvent* event) {
    // A plain label passes even activation keys on to QLabel.
    if (role_ != QAccessible::StaticText && IsActivationKey(*event)) {
        activate();
        return;
    }
    QLabel::keyPressEvent(event);
}

// A left press is reported before QLabel handles it.
void TClickLabel::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        emit pressed();
    }
    QLabel::mousePressEvent(event);
}

void TClickLabel::mouseReleaseEvent(QMouseEvent* event) {
    // A click counts only when the button is released inside the label, so dragging off before
    // releasing cancels it.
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
