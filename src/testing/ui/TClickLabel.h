#pragma once

#include "widgets/AccessibleControl.h"

#include <QLabel>

namespace quilmar {

// A label that reports the mouse: the question frames' option pictures and texts react to
// clicks, double clicks and hovering alike. Made a control, it is also reached with Tab and
// worked with Space, and tells assistive technology what it is.
class TClickLabel : public QLabel, public AccessibleControl {
    Q_OBJECT

public:
    explicit TClickLabel(QWidget* parent = nullptr);

    // A button, radio button or check box for the keyboard and assistive technology; a plain
    // label stays out of the keyboard's way and is spoken as its text.
    void makeControl(QAccessible::Role role, const QString& name = {});
    // A button control whose Space acts as a click (pressed, then clicked).
    void makeButton(const QString& name);
    // The checked state assistive technology hears of; the pictures show it to the eye.
    void setChecked(bool checked);

    // AccessibleControl
    QAccessible::Role accessibleRole() const override { return role_; }
    QString defaultAccessibleName() const override { return text(); }
    void addAccessibleState(QAccessible::State& state) const override;
    void activate() override { emit activated(); }

signals:
    void pressed();
    void clicked();
    void doubleClicked();
    void pointerEntered();
    void pointerLeft();
    // Space, or a screen reader's press action, on a label made a control.
    void activated();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    bool isCheckable() const;

    QAccessible::Role role_ = QAccessible::StaticText;
    bool checked_ = false;
};

}  // namespace quilmar
