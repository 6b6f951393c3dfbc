#include "shell/ui/ProgramWindows.h"

#include "settings/AppContext.h"
#include "widgets/PromptService.h"
#include "widgets/Theme.h"
#include "widgets/ThemeFolder.h"
#include "widgets/WindowPlacement.h"

#include <QUrl>

namespace quilmar {
namespace {

// Web pages, mail links and attached files go to the system through the prompt service.
std::function<void(const QUrl&)> systemOpener(PromptService& prompts) {
    return [&prompts](const QUrl& url) { prompts.openExternally(url); };
}

}  // namespace

ProgramWindows::ProgramWindows(AppContext& context, ThemeFolder& folder, TTheme& theme,
                               PromptService& prompts, std::function<void()> programEnd)
    : endProgram_(std::move(programEnd)),
      passwords_(context.settings, context.registry),
      updateCheck_(
          MakerUpdateAddresses(), prompts,
          [this](const QString& caption) { start_.setWindowTitle(caption); },
          systemOpener(prompts)),
      start_(context, folder, theme, updateCheck_, prompts, systemOpener(prompts)),
      test_(context, folder, theme, prompts, *this),
      editManual_(context, theme, prompts, *this),
      editAutomatic_(context, theme, prompts, *this),
      editSorting_(context, theme, prompts),
      changePassword_(passwords_, theme, prompts, &start_),
      options_(context, folder, theme, &start_),
      access_(passwords_, theme, prompts, &start_),
      about_(context, folder, theme, systemOpener(prompts), &start_),
      preferences_(theme, folder, context.settings, context.registry, prompts, &start_),
      results_(context, folder, theme, prompts),
      chooser_(theme, folder, context.settings, context.registry, &options_),
      setupPassword_(passwords_, theme, prompts, &start_),
      accessEditor_(passwords_, context.EditorAccessGranted, theme, prompts, &editManual_),
      context_(context) {
    wireStartWindow();
    wireOptions();
    results_.setCallbacks(
        {[this] { test_.StartRun(); }, [this] { start_.show(); }, [this] { endProgram(); }});
}

void ProgramWindows::open(const StartDispatch& dispatch) {
    switch (dispatch.target) {
        case StartTarget::TextEditor:
            startedForEditor_ = true;
            editManual_.setStartFile(dispatch.testPath);
            showTextEditor();
            return;
        case StartTarget::TestFile:
            context_.CurrentTestPath = dispatch.testPath;
            context_.CurrentTestDir = dispatch.testDir;
            test_.setStartedWithTestFile(true);
            results_.setStartedWithTestFile(true);
            CentreWindow(test_);
            test_.StartRun();
            return;
        case StartTarget::Editor:
            startedForEditor_ = true;
            editAutomatic_.setStartFile(dispatch.testPath);
            showSimpleEditor();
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
            results_.show(window, figures);
            break;
        case RunWindow::None:
            break;
    }
}

void ProgramWindows::openTestFile(TestFileOpener& editor, const QString& path) {
    if (auto* window = dynamic_cast<QWidget*>(&editor); window != accessEditor_.parentWidget()) {
        accessEditor_.setParent(window, accessEditor_.windowFlags());
    }
    accessEditor_.openTestFile(editor, path);
}

void ProgramWindows::editorClosed() {
    if (startedForEditor_) {
        endProgram();
        return;
    }
    options_.show();
}

void ProgramWindows::showTextEditor() { showEditor(editManual_); }

void ProgramWindows::showSimpleEditor() { showEditor(editAutomatic_); }

void ProgramWindows::showEditor(QWidget& editor) {
    CentreWindow(editor);
    editor.show();
    editor.raise();
    editor.activateWindow();
}

void ProgramWindows::wireStartWindow() {
    start_.keepOpenWhileShowing({&test_, &editManual_, &editAutomatic_, &editSorting_});
    QObject::connect(&start_, &TfrmStart::optionsRequested, [this] { openOptions(); });
    QObject::connect(&start_, &TfrmStart::aboutRequested, [this] { about_.show(); });
    QObject::connect(&start_, &TfrmStart::testRunRequested, [this] {
        CentreWindow(test_, &start_);
        test_.StartRun();
    });
    QObject::connect(&start_, &TfrmStart::closed, [this] { endProgram(); });
    QObject::connect(&about_, &TfrmAbout::closed, [this] { start_.show(); });
    QObject::connect(&access_, &TfrmAccess::optionsWindowRequested, [this] { options_.show(); });
    QObject::connect(&access_, &TfrmAccess::startWindowRequested, [this] { start_.show(); });
    QObject::connect(&setupPassword_, &TfrmSetupPass::optionsWindowRequested,
                     [this] { options_.show(); });
    QObject::connect(&setupPassword_, &TfrmSetupPass::accessPromptRequested,
                     [this] { access_.show(); });
    QObject::connect(&setupPassword_, &TfrmSetupPass::startWindowRequested,
                     [this] { start_.show(); });
}

void ProgramWindows::wireOptions() {
    QObject::connect(&options_, &TfrmOptions::closed, [this] { start_.show(); });
    QObject::connect(&options_, &TfrmOptions::themeChooserRequested, [this] {
        chooser_.prepare();
        chooser_.exec();
        options_.show();
    });
    QObject::connect(&chooser_, &TfrmSkin::programEndRequested, [this] { endProgram(); });
    QObject::connect(&options_, &TfrmOptions::preferencesRequested, [this] {
        preferences_.prepare();
        preferences_.show();
    });
    QObject::connect(&preferences_, &TfrmPreference::closed, [this] { options_.show(); });
    QObject::connect(&options_, &TfrmOptions::passwordChangeRequested,
                     [this] { changePassword_.show(); });
    QObject::connect(&changePassword_, &TfrmChangePassword::optionsWindowRequested,
                     [this] { options_.show(); });
    QObject::connect(&options_, &TfrmOptions::textEditorRequested, [this] { showTextEditor(); });
    QObject::connect(&options_, &TfrmOptions::simpleEditorRequested,
                     [this] { showSimpleEditor(); });
    QObject::connect(&options_, &TfrmOptions::sorterRequested,
                     [this] { showEditor(editSorting_); });
    QObject::connect(&editSorting_, &TfrmEditSorting::closed, [this] { options_.show(); });
}

void ProgramWindows::openOptions() {
    switch (passwords_.enterOptions()) {
        case OptionsEntry::OptionsWindow:
            options_.show();
            break;
        case OptionsEntry::SetupPassword:
            setupPassword_.show();
            break;
        case OptionsEntry::AccessPrompt:
            access_.show();
            break;
    }
}

}  // namespace quilmar
