#pragma once

#include "shell/ui/WindowHeader.h"

#include <map>

namespace quilmar {

class TPictureButton;
class TTheme;
class ThemeFolder;
struct AppContext;

// The windows the options menu leads to.
enum class OptionsTarget {
    Preferences,
    PasswordChange,
    ThemeChooser,
    SimpleEditor,
    Sorter,
    TextEditor,
};

// The options menu: one picture button per window it leads to, and a close button. Each
// button asks the shell for its window and hides the menu. It opens centred over its owner
// (the parent widget), or on the screen without one.
class TfrmOptions : public TShellWindow {
    Q_OBJECT

public:
    TfrmOptions(AppContext& context, ThemeFolder& folder, TTheme& theme, QWidget* parent = nullptr);

    // A window that the program does not have yet keeps its button disabled, with a hint
    // saying so. At first the sorter is not available.
    void setWindowAvailable(OptionsTarget which, bool available);

signals:
    void preferencesRequested();
    void passwordChangeRequested();
    void themeChooserRequested();
    void simpleEditorRequested();
    void sorterRequested();
    void textEditorRequested();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void createControls(const ThemeFolder& folder);

    AppContext& context_;
    std::map<OptionsTarget, TPictureButton*> buttons_;
};

}  // namespace quilmar
