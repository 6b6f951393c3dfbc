#pragma once

#include <QColor>
#include <QPointer>
#include <QWidget>

#include <functional>

namespace quilmar {

// Whether `window` is being worked with the keyboard, as its focus ring tells.
bool KeyboardInUse(const QWidget& window);

// Makes the ring around `control` enclose `partner` too: a picture and its caption are one
// control to the eye.
void SetFocusRingPartner(QWidget* control, QWidget* partner);

// The ring around the control that has the keyboard focus in one window. It shows once the
// window is worked with the keyboard (a navigation key outside a text box) and goes at the
// next mouse press, so a mouse user never sees it; it takes no clicks and
// stands above every other control.
class TFocusRing : public QWidget {
    Q_OBJECT

public:
    static constexpr int kThickness = 3;
    // The ring leaves this much room around the control.
    static constexpr int kGap = 1;

    TFocusRing(QWidget& window, std::function<QColor()> colour);
    ~TFocusRing() override;

    bool keyboardInUse() const { return keyboardInUse_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    bool inWindow(QObject* object) const;
    // Around the focused control, or hidden when there is none to show it for.
    void follow();
    void followSoon();

    QWidget& window_;
    std::function<QColor()> colour_;
    bool keyboardInUse_ = false;
};

}  // namespace quilmar
