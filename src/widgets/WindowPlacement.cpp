/*
 * Centres the window's frame on its owner's frame, or on the screen's available area, then clamps
 * the top-left corner so the frame stays on that screen.
 */
#include "widgets/WindowPlacement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <algorithm>

namespace quilmar {

void CentreWindow(QWidget& window, const QWidget* owner) {
    const QScreen* screen = owner != nullptr ? owner->screen() : QGuiApplication::primaryScreen();
    if (screen == nullptr) {
        return;
    }
    const QRect available = screen->availableGeometry();
    const QPoint centre = owner != nullptr ? owner->frameGeometry().center() : available.center();
    QRect frame = window.frameGeometry();
    frame.moveCenter(centre);
    // Example: area x 0..1919, a 400-wide frame centred to left 1700 gives min(1700, 1519) = 1519;
    // a 2000-wide frame gives min(-40, -81) = -81, raised by max to 0.
    const int left =
        std::max(available.left(), std::min(frame.left(), available.right() - frame.width()));
    const int top =
        std::max(available.top(), std::min(frame.top(), available.bottom() - frame.height()));
    window.move(left, top);
}

}  // namespace quilmar
