/*
 * Draws a keyboard focus ring as a child of one window that lets mouse clicks through, shown only
 * after a navigation key and hidden at the next mouse press in that window. An application-wide
 * event filter sets or clears keyboardInUse_. follow() then places the ring over the focused
 * control, widened to cover a partner stored as a dynamic property, whenever focus changes or a
 * navigation key is pressed. KeyboardInUse reads the flag from the ring that is a direct child of
 * the window, so other code can act differently only while the ring would show.
 */
#include "widgets/FocusRing.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QTimer>

namespace quilmar {
namespace {

// Dynamic property under which SetFocusRingPartner stores the partner as a QObject* and follow
// reads it back.
constexpr char kPartnerProperty[] = "quilmarFocusRingPartner";

// In a box that takes typed text, arrows, Space and Tab are typing: only Ctrl+Tab, which
// leaves the box, moves on. A mouse user typing there must not see the ring.
bool TakesTypedText(const QObject* receiver) {
    const bool textBox = receiver->inherits("QLineEdit") ||
                         receiver->inherits("QAbstractSpinBox") ||
                         receiver->inherits("QTextEdit") || receiver->inherits("QPlainTextEdit");
    // A read-only box counts as no text box, so its arrows and Space navigate and show the ring.
    return textBox && !receiver->property("readOnly").toBool();
}

bool IsNavigationKey(const QKeyEvent& event, const QObject* receiver) {
    const int key = event.key();
    if (TakesTypedText(receiver)) {
        // Tab in either direction counts only with Ctrl held.
        return (key == Qt::Key_Tab || key == Qt::Key_Backtab) &&
               event.modifiers().testFlag(Qt::ControlModifier);
    }
    switch (key) {
        case Qt::Key_Tab:
        case Qt::Key_Backtab:
        case Qt::Key_Up:
        case Qt::Key_Down:
        case Qt::Key_Left:
        case Qt::Key_Right:
        case Qt::Key_Space:
            return true;
        default:
            return false;
    }
}

QRect AreaIn(const QWidget& window, const QWidget& control) {
    // The control's top-left corner is mapped into window coordinates and kept at the control's
    // own size: an 80x20 control at (10,5) inside a group at (100,40) gives QRect(110,45,80,20).
    return QRect(control.mapTo(&window, QPoint(0, 0)), control.size());
}

}  // namespace

bool KeyboardInUse(const QWidget& window) {
    // A window without a ring among its direct children reports false.
    const auto* ring = window.findChild<TFocusRing*>(QString(), Qt::FindDirectChildrenOnly);
    return ring != nullptr && ring->keyboardInUse();
}

void SetFocusRingPartner(QWidget* control, QWidget* partner) {
    // A null partner is stored as null, which follow treats as no partner.
    control->setProperty(kPartnerProperty, QVariant::fromValue(static_cast<QObject*>(partner)));
}

TFocusRing::TFocusRing(QWidget& window, std::function<QColor()> colour)
    : QWidget(&window), window_(window), colour_(std::move(colour)) {
    setObjectName(QStringLiteral("focusRing"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    hide();
    // Filtering the whole application sees key and mouse presses sent to any widget, and inWindow
    // narrows them to this window; the destructor removes the filter.
    qApp->installEventFilter(this);
    connect(qApp, &QApplication::focusChanged, this, &TFocusRing::follow);
}

TFocusRing::~TFocusRing() { qApp->removeEventFilter(this); }

bool TFocusRing::inWindow(QObject* object) const {
    auto* widget = qobject_cast<QWidget*>(object);
    // Non-widgets and widgets of other windows are ignored.
    return widget != nullptr && widget->window() == &window_;
}

bool TFocusRing::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
        case QEvent::KeyPress:
            if (inWindow(watched) && IsNavigationKey(*static_cast<QKeyEvent*>(event), watched)) {
                keyboardInUse_ = true;
                followSoon();
            }
            break;
        case QEvent::MouseButtonPress:
            // Checking the flag first skips the hide on every click while the ring is already off.
            if (keyboardInUse_ && inWindow(watched)) {
                keyboardInUse_ = false;
                hide();
            }
            break;
        default:
            break;
    }
    // The base filter's answer is returned, so the key or click still reaches its target.
    return QWidget::eventFilter(watched, event);
}

// After the key has done its work: it may have moved, shown or hidden the control.
void TFocusRing::followSoon() {
    // The queued call is bound to this, so it is dropped if the ring is destroyed first; the
    // immediate call shows the ring at once when the key does not move the focus.
    QTimer::singleShot(0, this, &TFocusRing::follow);
    follow();
}

void TFocusRing::follow() {
    QWidget* focused = QApplication::focusWidget();
    // The ring hides when the mouse is in use, when nothing in this window has focus, or when the
    // focused control is hidden.
    if (!keyboardInUse_ || focused == nullptr || focused == this || !inWindow(focused) ||
        !focused->isVisible()) {
        hide();
        return;
    }
    QRect area = AreaIn(window_, *focused);
    auto* partner = qobject_cast<QWidget*>(focused->property(kPartnerProperty).value<QObject*>());
    if (partner != nullptr && partner->isVisible()) {
        // The bounding rectangle of both, so a picture and its caption get one ring.
        area |= AreaIn(window_, *partner);
    }
    const int margin = kThickness + kGap;
    // The margin here is 4, so (110,45,80,20) becomes (106,41,88,28); clipping to the window cuts
    // the ring at the window edge for a control there.
    setGeometry(area.adjusted(-margin, -margin, margin, margin) & window_.rect());
    show();
    // Raising keeps the ring above sibling controls created after it.
    raise();
    update();
}

void TFocusRing::paintEvent(QPaintEvent* event) {
    Q_UNUSED(event);
    QPainter painter(this);
    // The colour is asked for on every paint, so a changed colour shows at the next repaint.
    const QColor colour = colour_();
    const int w = width();
    const int h = height();
    // Four strips kThickness wide run along the edges and the middle is left unpainted, so the
    // control shows through.
    painter.fillRect(0, 0, w, kThickness, colour);
    painter.fillRect(0, h - kThickness, w, kThickness, colour);
    painter.fillRect(0, 0, kThickness, h, colour);
    painter.fillRect(w - kThickness, 0, kThickness, h, colour);
}

}  // namespace quilmar
