#pragma once

#include "analysis/ui/TfrmAnalysis.h"
#include "authoring/ui/EditorNavigator.h"
#include "authoring/ui/TfrmEditAutomatic.h"
#include "authoring/ui/TfrmEditManual.h"
#include "authoring/ui/TfrmEditSorting.h"
#include "settings/PasswordStore.h"
#include "settings/ui/PasswordWindows.h"
#include "settings/ui/TfrmPreference.h"
#include "settings/ui/TfrmSkin.h"
#include "shell/StartUp.h"
#include "shell/UpdateCheck.h"
#include "shell/ui/LazyWindow.h"
#include "shell/ui/TfrmAbout.h"
#include "shell/ui/TfrmOptions.h"
#include "shell/ui/TfrmStart.h"
#include "testing/ui/TRunResults.h"
#include "testing/ui/TestRunNavigator.h"
#include "testing/ui/TfrmTest.h"

#include <functional>

namespace quilmar {

class PromptService;
class TTheme;
class ThemeFolder;
struct AppContext;

// The windows of the program, handed over to each other: nothing but this class knows which
// window follows which. The start window is built with it; every other window is built, wired
// and coloured when first needed, so that starting the program builds the start window alone.
class ProgramWindows final : public TestRunNavigator, public EditorNavigator {
public:
    // programEnd ends the program once the current event has been handled.
    ProgramWindows(AppContext& context, ThemeFolder& folder, TTheme& theme, PromptService& prompts,
                   std::function<void()> programEnd);

    // Opens the first window as the command line asks.
    void open(const StartDispatch& dispatch);

    // TestRunNavigator
    void ensureUserName() override { start_.ensureUserName(); }
    LoadProgress* loadingPanel() override { return start_.loadingPanel(); }
    void finishLoadingPanel() override { start_.finishLoadingPanel(); }
    void hideStartWindow() override { start_.hide(); }
    void showAfterRun(RunWindow window, const RunFigures& figures) override;
    void endProgram() override { endProgram_(); }

    // EditorNavigator
    void openTestFile(TestFileOpener& editor, const QString& path) override;
    void editorClosed() override;

private:
    // The wiring of a window that the start window must not close under.
    std::function<void(QWidget&)> keepsProgramOpen();
    void wireStartWindow();
    void wireAccess(TfrmAccess& window);
    void wireSetupPassword(TfrmSetupPass& window);
    void wireOptions(TfrmOptions& window);
    void wireSorter(TfrmEditSorting& window);
    // Where the options button leads depends on the password.
    void openOptions();
    void showTextEditor();
    void showSimpleEditor();
    void showEditor(QWidget& editor);
    // The results analysis of the folders (the program's logs when none), behind the password.
    void openResults(const QStringList& folders);
    void showResults();

    std::function<void()> endProgram_;
    AppContext& context_;
    ThemeFolder& folder_;
    TTheme& theme_;
    PromptService& prompts_;
    PasswordStore passwords_;
    UpdateCheck updateCheck_;
    TfrmStart start_;
    // Each window is declared after the window that owns it, so that it is destroyed first.
    LazyWindow<TfrmTest> test_;
    LazyWindow<TfrmEditManual> editManual_;
    LazyWindow<TfrmEditAutomatic> editAutomatic_;
    LazyWindow<TfrmEditSorting> editSorting_;
    LazyWindow<TfrmChangePassword> changePassword_;
    LazyWindow<TfrmOptions> options_;
    LazyWindow<TfrmAccess> access_;
    LazyWindow<TfrmAbout> about_;
    LazyWindow<TfrmPreference> preferences_;
    LazyWindow<TRunResults> results_;
    LazyWindow<TfrmSkin> chooser_;
    LazyWindow<TfrmSetupPass> setupPassword_;
    // Owned by the editor that last asked for it, so it stays above that editor.
    LazyWindow<TfrmAccessEditor> accessEditor_;
    // Reached from the command line alone: closing either ends the program.
    LazyWindow<TfrmAnalysis> analysis_;
    LazyWindow<TfrmAccess> accessResults_;
    QStringList resultFolders_;
    // Started by a command-line switch for an editor: closing the editor ends the program.
    bool startedForEditor_ = false;
};

}  // namespace quilmar
