#pragma once

#include <QSize>
#include <QString>
#include <QUrl>

#include <optional>

class QToolButton;
class QWidget;

namespace quilmar {

// The editor windows share their design size and top bar: the windows grow from this size,
// and the bar's buttons stand at these places.
namespace editor_layout {
inline constexpr QSize kDesignClient(857, 602);
inline constexpr int kMargin = 8;
inline constexpr int kTopBarHeight = 41;
inline constexpr int kTopButtonTop = 8;
inline constexpr int kTopButtonStep = 104;
inline constexpr int kHelpButtonSide = 30;
}  // namespace editor_layout

class PromptService;
class TPictureButton;
class ThemeFolder;

// The program's on-line help page, a build setting.
QUrl ProgramHelpPage();

// The file an editor window was asked to open when it is next shown, taken once so that a
// later showing starts empty; empty unless it names an existing file.
std::optional<QString> TakeStartFile(QString& startFile);

// Asks for a test file to open, the dialog starting in folder; nothing when the user cancels
// or names no existing file.
std::optional<QString> ChooseTestFileToOpen(PromptService& prompts, const QString& folder);

// A theme picture button of an editor window, as large as its picture.
TPictureButton* AddPictureButton(const ThemeFolder& folder, QWidget* parent, const QString& name,
                                 const char* picture);

// The flat help button of an editor window's top bar; it never takes the focus from the
// text being edited.
QToolButton* AddHelpButton(QWidget* topBar, const QString& toolTip);

// Places the help button with its left edge at left, centred in the top bar's height.
void PlaceHelpButton(QToolButton& button, int left);

// The help button that opens the program's help page, its picture following the theme.
QToolButton* AddProgramHelpButton(QWidget* topBar, const ThemeFolder& folder,
                                  PromptService& prompts);

}  // namespace quilmar
