#pragma once

class QWidget;

namespace quilmar {

// Centres a window on its owner's centre, or on the screen when it has none; windows larger
// than the screen keep their top-left corner on it.
void CentreWindow(QWidget& window, const QWidget* owner = nullptr);

}  // namespace quilmar
