#pragma once

#include <QList>

class QWidget;

namespace quilmar {

class AccessibleControl;

// Gives the keyboard focus to the first control inside `container` that Tab can reach;
// false when there is none.
bool FocusFirstControl(QWidget& container);

// Puts `controls`, in the order given, at the end of their window's Tab order, so that the
// keyboard meets a window's content before its buttons.
void MoveToEndOfTabOrder(const QList<QWidget*>& controls);

// The focused control of `window` when it is a button for the keyboard (a picture button or
// a tab): Enter presses it instead of doing what Enter does elsewhere in the window.
AccessibleControl* FocusedButton(const QWidget& window);

}  // namespace quilmar
