/*
 * Works on a container's focus chain: gives focus to the first control Tab can reach, moves given
 * controls to the end of the Tab order, and reports the focused button only while the window's
 * focus ring says the keyboard is in use.
 */
#include "widgets/KeyboardFocus.h"

#include "widgets/AccessibleControl.h"
#include "widgets/FocusRing.h"

#include <QApplication>
#include <QWidget>

namespace quilmar {
namespace {

bool TakesTabFocus(const QWidget& widget) {
    // Hidden or disabled controls are skipped even when their policy allows Tab.
    return (widget.focusPolicy() & Qt::TabFocus) != 0 && widget.isVisible() && widget.isEnabled();
}

}  // namespace

bool FocusFirstControl(QWidget& container) {
    // The walk stops on coming back to the container or at the first widget outside it.
    for (QWidget* widget = container.nextInFocusChain();
         widget != &container && container.isAncestorOf(widget);
         widget = widget->nextInFocusChain()) {
        if (TakesTabFocus(*widget)) {
            // Not as Tab moves it: the focus ring shows only if the keyboard is in use already.
            widget->setFocus(Qt::OtherFocusReason);
            return true;
        }
    }
    return false;
}

void MoveToEndOfTabOrder(QWidget& container, const QList<QWidget*>& controls) {
    // last starts at the container, so when every control is in the list they follow the container
    // itself.
    QWidget* last = &container;
    for (QWidget* widget = container.nextInFocusChain();
         widget != &container && container.isAncestorOf(widget);
         widget = widget->nextInFocusChain()) {
        if (!controls.contains(widget)) {
            last = widget;
        }
    }
    for (QWidget* control : controls) {
        // Linking a control after itself is skipped; when the list already closes the chain,
        // nothing changes.
        if (control != last) {
            QWidget::setTabOrder(last, control);
        }
        last = control;
    }
}

AccessibleControl* FocusedButton(const QWidget& window) {
    QWidget* focused = QApplication::focusWidget();
    // Null for a mouse user, or when the focus is in another window.
    if (focused == nullptr || !window.isAncestorOf(focused) || !KeyboardInUse(window)) {
        return nullptr;
    }
    auto* control = dynamic_cast<AccessibleControl*>(focused);
    // Only a control whose role is Button counts: a TPictureCheck reports a check box or radio
    // role and yields null.
    return control != nullptr && control->accessibleRole() == QAccessible::Button ? control
                                                                                  : nullptr;
}

}  // namespace quilmar
