#pragma once

#include <QList>

class QWidget;

namespace quilmar {

class AccessibleControl;

// Gives the keyboard focus to the first control inside `container` that Tab can reach;
// false when there is none.
bool FocusFirstControl(QWidget& container);

// Puts `controls`, in the order given, after everything else of `container` in the Tab order,
// so that the keyboard meets a window's content before its buttons. Doing it again changes
// nothing.
void MoveToEndOfTabOrder(QWidget& container, const QList<QWidget*>& controls);

// The focused control of `window` when it is a button the keyboard went to (a picture button
// or a tab) while the window is worked with the keyboard: Enter presses it instead of doing
// what Enter does elsewhere in the window. Never one for a mouse user, who may have a button
// focused without knowing.
AccessibleControl* FocusedButton(const QWidget& window);

}  // namespace quilmar
