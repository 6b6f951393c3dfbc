#pragma once

#include "shell/ui/WindowHeader.h"

namespace quilmar {

class TPictureButton;
class TTheme;
class ThemeFolder;
struct AppContext;

// The options menu: one picture button per window it leads to, and a close button. Each
// button asks the shell for its window and hides the menu. It opens centred over its owner
// (the parent widget), or on the screen without one.
class TfrmOptions : public TShellWindow {
    Q_OBJECT

public:
    TfrmOptions(AppContext& context, ThemeFolder& folder, TTheme& theme, QWidget* parent = nullptr);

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
};

}  // namespace quilmar
