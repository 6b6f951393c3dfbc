#include "widgets/KeyboardFocus.h"

#include "widgets/AccessibleControl.h"

#include <QApplication>
#include <QWidget>

namespace quilmar {
namespace {

bool TakesTabFocus(const QWidget& widget) {
    return (widget.focusPolicy() & Qt::TabFocus) != 0 && widget.isVisible() && widget.isEnabled();
}

}  // namespace

bool FocusFirstControl(QWidget& container) {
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

void MoveToEndOfTabOrder(const QList<QWidget*>& controls) {
    if (controls.isEmpty()) {
        return;
    }
    QWidget* last = controls.first()->window()->previousInFocusChain();
    for (QWidget* control : controls) {
        if (control != last) {
            QWidget::setTabOrder(last, control);
        }
        last = control;
    }
}

AccessibleControl* FocusedButton(const QWidget& window) {
    QWidget* focused = QApplication::focusWidget();
    if (focused == nullptr || !window.isAncestorOf(focused)) {
        return nullptr;
    }
    auto* control = dynamic_cast<AccessibleControl*>(focused);
    return control != nullptr && control->accessibleRole() == QAccessible::Button ? control
                                                                                  : nullptr;
}

}  // namespace quilmar
