#pragma once

#include <QLabel>

namespace quilmar {

// A label that reports the mouse: the question frames' option pictures and texts react to
// clicks, double clicks and hovering alike.
class TClickLabel : public QLabel {
    Q_OBJECT

public:
    explicit TClickLabel(QWidget* parent = nullptr);

signals:
    void pressed();
    void clicked();
    void doubleClicked();
    void pointerEntered();
    void pointerLeft();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
};

}  // namespace quilmar
