#pragma once

#include <QRect>
#include <QSize>
#include "widgets/TEscapeWindow.h"

#include <QWidget>

class QString;

namespace quilmar {

class ThemeFolder;

// The start window, the options menu and the about window replace each other on screen, so
// they share one size and one header; the rest of each window is laid out below the logo.
inline constexpr QSize kShellWindowSize(337, 496);
inline constexpr QRect kHeaderTopBar(0, 0, 337, 21);
inline constexpr QRect kHeaderLogo(0, 21, 337, 126);
inline constexpr int kHeaderBottom = 21 + 126;

// Gives the window its fixed size and puts the top bar (cPanelTop with cLabelTop1 and
// cLabelTop2) and the logo (cImageLogo) into it. The logo follows theme changes.
void AddWindowHeader(QWidget& window, const ThemeFolder& folder, const QString& programVersion);

// A window opened from the start window: it has the shared header, Escape closes it, and
// closing it tells the shell to show the start window again. Hiding it (when it hands over
// to another window) does not count as closing.
class TShellWindow : public TEscapeWindow {
    Q_OBJECT

public:
    TShellWindow(const ThemeFolder& folder, const QString& programVersion,
                 QWidget* parent = nullptr);
};

}  // namespace quilmar
