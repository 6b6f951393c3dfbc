/*
 * Builds every window of the program and decides which one follows which. The start window and the
 * update check are built at once. Every other window sits in a LazyWindow: its build lambda makes
 * it on first use, and its wire lambda connects its signals to other windows, so a signal handler
 * may be what builds the next window. Windows report back through signals, the TestRunNavigator
 * and EditorNavigator overrides, or callbacks. Each report ends in showing another window or
 * calling the end-of-program function. The command line picks the first window through open.
 */
#include "shell/ui/ProgramWindows.h"

#include "settings/AppContext.h"
#include "testing/ReportDocument.h"
#include "widgets/PromptService.h"
#include "widgets/Theme.h"
#include "widgets/ThemeFolder.h"
#include "widgets/WindowPlacement.h"

#include <QUrl>

namespace quilmar {
namespace {

// Web pages, mail links and attached files go to the system through the prompt service.
std::function<void(const QUrl&)> systemOpener(PromptService& prompts) {
    // The lambda holds a reference to prompts, so the prompt service must outlive every window
    // given this opener.
    return [&prompts](const QUrl& url) { prompts.openExternally(url); };
}

}  // namespace

// Members are built in declaration order. The caption setter names start_, which is built after
// updateCheck_; it is only called from startIfDue, once construction is over. Build lambdas
// capture this and run only on the first get, so they may use any member.
ProgramWindows::ProgramWindows(AppContext& context, ThemeFolder& folder, TTheme& theme,
                               PromptService& prompts, std::function<void()> programEnd)
    : endProgram_(std::move(programEnd)),
      context_(context),
      folder_(folder),
      theme_(theme),
      prompts_(prompts),
      passwords_(context.settings, context.registry),
      updateCheck_(
          MakerUpdateAddresses(), prompts,
          [this](const QString& caption) { start_.setWindowTitle(caption); },
          systemOpener(prompts)),
      start_(context, folder, theme, updateCheck_, prompts, systemOpener(prompts)),
      test_(
          theme,
          [this] { return std::make_unique<TfrmTest>(context_, folder_, theme_, prompts_, *this); },
          keepsProgramOpen()),
      editManual_(
          theme,
          [this] { return std::make_unique<TfrmEditManual>(context_, theme_, prompts_, *this); },
          keepsProgramOpen()),
      editAutomatic_(
          theme,
          [this] { return std::make_unique<TfrmEditAutomatic>(context_, theme_, prompts_, *this); },
          keepsProgramOpen()),
      editSorting_(
          theme, [this] { return std::make_unique<TfrmEditSorting>(context_, theme_, prompts_); },
          [this](TfrmEditSorting& window) { wireSorter(window); }),
      changePassword_(
          theme,
          [this] {
              // Parented to the start window, like the other settings windows, so it sits above
              // it.
              return std::make_unique<TfrmChangePassword>(passwords_, theme_, prompts_, &start_);
          },
          [this](TfrmChangePassword& window) {
              // The first request builds the options window if it is not built yet.
              QObject::connect(&window, &TfrmChangePassword::optionsWindowRequested,
                               [this] { options_->show(); });
          }),
      options_(
          theme,
          [this] { return std::make_unique<TfrmOptions>(context_, folder_, theme_, &start_); },
          [this](TfrmOptions& window) { wireOptions(window); }),
      access_(
          theme,
          [this] {
              // Guards the options window; its answers are wired in wireAccess.
              return std::make_unique<TfrmAccess>(GuardedWindow::Options, passwords_, theme_,
                                                  prompts_, &start_);
          },
          [this](TfrmAccess& window) { wireAccess(window); }),
      about_(
          theme,
          [this] {
              return std::make_unique<TfrmAbout>(context_, folder_, theme_, systemOpener(prompts_),
                                                 &start_);
          },
          [this](TfrmAbout& window) {
              QObject::connect(&window, &TfrmAbout::closed, [this] { start_.show(); });
          }),
      preferences_(
          theme,
          [this] {
              return std::make_unique<TfrmPreference>(theme_, folder_, context_.settings,
                                                      context_.registry, prompts_, &start_);
          },
          [this](TfrmPreference& window) {
              QObject::connect(&window, &TfrmPreference::closed, [this] { options_->show(); });
          }),
      results_(
          theme,
          [this] { return std::make_unique<TRunResults>(context_, folder_, theme_, prompts_); },
          [this](TRunResults& pair) {
              // In order: run the test again, go back to the start window, end the program.
              pair.setCallbacks({[this] { test_->StartRun(); }, [this] { start_.show(); },
                                 [this] { endProgram(); }});
          }),
      chooser_(
          theme,
          [this] {
              // Owned by the options window; &*options_ builds that window first when it is
              // missing.
              return std::make_unique<TfrmSkin>(theme_, folder_, context_.settings,
                                                context_.registry, &*options_);
          },
          [this](TfrmSkin& window) {
              QObject::connect(&window, &TfrmSkin::programEndRequested, [this] { endProgram(); });
          }),
      setupPassword_(
          theme,
          [this] { return std::make_unique<TfrmSetupPass>(passwords_, theme_, prompts_, &start_); },
          [this](TfrmSetupPass& window) { wireSetupPassword(window); }),
      // Given its owner, the editor asking, when it is asked for.
      accessEditor_(theme,
                    [this] {
                        // Built without an owner; openTestFile gives it one before each use.
                        return std::make_unique<TfrmAccessEditor>(
                            passwords_, context_.EditorAccessGranted, theme_, prompts_);
                    }),
      analysis_(
          theme, [this] { return std::make_unique<TfrmAnalysis>(theme_, prompts_); },
          [this](TfrmAnalysis& window) {
              QObject::connect(&window, &TfrmAnalysis::closed, [this] { endProgram(); });
          }),
      accessResults_(
          theme,
          [this] {
              // No owner here: on the command-line results path the start window is never shown.
              return std::make_unique<TfrmAccess>(GuardedWindow::Results, passwords_, theme_,
                                                  prompts_);
          },
          [this](TfrmAccess& window) {
              QObject::connect(&window, &TfrmAccess::granted, [this] { showResults(); });
              // Refusing the password ends the program, since on this path no other window was
              // opened.
              QObject::connect(&window, &TfrmAccess::refused, [this] { endProgram(); });
          }) {
    // Connected last, once every window holder it reaches exists.
    wireStartWindow();
}

void ProgramWindows::open(const StartDispatch& dispatch) {
    switch (dispatch.target) {
        case StartTarget::TextEditor:
            // Remembered so that closing the editor ends the program rather than showing options.
            startedForEditor_ = true;
            editManual_->setStartFile(dispatch.testPath);
            showTextEditor();
            return;
        case StartTarget::TestFile:
            // The path and folder go into the shared context before StartRun; both the test and
            // the results window are marked as started with a test file.
            context_.CurrentTestPath = dispatch.testPath;
            context_.CurrentTestDir = dispatch.testDir;
            test_->setStartedWithTestFile(true);
            results_->setStartedWithTestFile(true);
            CentreWindow(*test_);
            test_->StartRun();
            return;
        case StartTarget::Editor:
            startedForEditor_ = true;
            editAutomatic_->setStartFile(dispatch.testPath);
            showSimpleEditor();
            return;
        case StartTarget::Results:
            openResults(dispatch.resultFolders);
            return;
        case StartTarget::StartWindow:
            CentreWindow(start_);
            start_.show();
            return;
    }
}

void ProgramWindows::showAfterRun(RunWindow window, const RunFigures& figures) {
    switch (window) {
        case RunWindow::Start:
            start_.show();
            break;
        case RunWindow::Result:
        case RunWindow::Report:
            results_->show(window, figures);
            break;
        case RunWindow::None:
            break;
    }
}

void ProgramWindows::openTestFile(TestFileOpener& editor, const QString& path) {
    TfrmAccessEditor& prompt = *accessEditor_;
    // The one access prompt is shared by both editors and moved to whichever editor asks. It is
    // reparented only when the asking editor changes; passing the current flags keeps the prompt a
    // separate window instead of turning it into a child widget. An editor that is no QWidget
    // casts to null and leaves the prompt without an owner.
    if (auto* window = dynamic_cast<QWidget*>(&editor); window != prompt.parentWidget()) {
        prompt.setParent(window, prompt.windowFlags());
    }
    prompt.openTestFile(editor, path);
}

void ProgramWindows::editorClosed() {
    if (startedForEditor_) {
        endProgram();
        return;
    }
    // Editors opened from the options window return to it.
    options_->show();
}

void ProgramWindows::showTextEditor() { showEditor(*editManual_); }

void ProgramWindows::showSimpleEditor() { showEditor(*editAutomatic_); }

void ProgramWindows::showEditor(QWidget& editor) {
    CentreWindow(editor);
    editor.show();
    // Raise and activate bring an editor that was already open in front of the others.
    editor.raise();
    editor.activateWindow();
}

void ProgramWindows::openResults(const QStringList& folders) {
    // With no folders given, the folder LogFolderPath derives from the program folder is analysed.
    resultFolders_ = folders.isEmpty() ? QStringList{LogFolderPath(context_.ExeDir)} : folders;
    // The folders are stored first, since showResults may run later from the access prompt's
    // granted signal.
    if (passwords_.resultsMustAsk()) {
        CentreWindow(*accessResults_);
        accessResults_->show();
        return;
    }
    showResults();
}

void ProgramWindows::showResults() {
    CentreWindow(*analysis_);
    analysis_->open(resultFolders_);
}

std::function<void(QWidget&)> ProgramWindows::keepsProgramOpen() {
    // Used as the wire step of the test and editor windows and inside wireSorter.
    return [this](QWidget& window) { start_.keepOpenWhileShowing(&window); };
}

void ProgramWindows::wireStartWindow() {
    QObject::connect(&start_, &TfrmStart::optionsRequested, [this] { openOptions(); });
    QObject::connect(&start_, &TfrmStart::aboutRequested, [this] { about_->show(); });
    QObject::connect(&start_, &TfrmStart::testRunRequested, [this] {
        // Centred over the start window, which asked for the run.
        CentreWindow(*test_, &start_);
        test_->StartRun();
    });
    QObject::connect(&start_, &TfrmStart::closed, [this] { endProgram(); });
}

void ProgramWindows::wireAccess(TfrmAccess& window) {
    QObject::connect(&window, &TfrmAccess::granted, [this] { options_->show(); });
    QObject::connect(&window, &TfrmAccess::refused, [this] { start_.show(); });
}

void ProgramWindows::wireSetupPassword(TfrmSetupPass& window) {
    QObject::connect(&window, &TfrmSetupPass::optionsWindowRequested, [this] { options_->show(); });
    QObject::connect(&window, &TfrmSetupPass::accessPromptRequested, [this] { access_->show(); });
    QObject::connect(&window, &TfrmSetupPass::startWindowRequested, [this] { start_.show(); });
}

void ProgramWindows::wireOptions(TfrmOptions& window) {
    QObject::connect(&window, &TfrmOptions::closed, [this] { start_.show(); });
    QObject::connect(&window, &TfrmOptions::themeChooserRequested, [this] {
        // prepare runs before each modal exec; when the chooser returns, the options window is
        // shown again.
        chooser_->prepare();
        chooser_->exec();
        options_->show();
    });
    QObject::connect(&window, &TfrmOptions::preferencesRequested, [this] {
        // Non-modal, unlike the chooser: the options window comes back through its closed signal.
        preferences_->prepare();
        preferences_->show();
    });
    QObject::connect(&window, &TfrmOptions::passwordChangeRequested,
                     [this] { changePassword_->show(); });
    QObject::connect(&window, &TfrmOptions::textEditorRequested, [this] { showTextEditor(); });
    QObject::connect(&window, &TfrmOptions::simpleEditorRequested, [this] { showSimpleEditor(); });
    QObject::connect(&window, &TfrmOptions::sorterRequested, [this] { showEditor(*editSorting_); });
}

void ProgramWindows::wireSorter(TfrmEditSorting& window) {
    // Besides keeping the program open, the sorter returns to options when it closes.
    keepsProgramOpen()(window);
    QObject::connect(&window, &TfrmEditSorting::closed, [this] { options_->show(); });
}

void ProgramWindows::openOptions() {
    // enterOptions picks by the password state: the options window directly, a password setup
    // first, or the access prompt.
    switch (passwords_.enterOptions()) {
        case OptionsEntry::OptionsWindow:
            options_->show();
            break;
        case OptionsEntry::SetupPassword:
            setupPassword_->show();
            break;
        case OptionsEntry::AccessPrompt:
            access_->show();
            break;
    }
}

}  // namespace quilmar
