#include "settings/AppContext.h"
#include "settings/PasswordStore.h"
#include "settings/ui/PasswordWindows.h"
#include "settings/ui/TfrmPreference.h"
#include "settings/ui/TfrmSkin.h"
#include "shell/StartUp.h"
#include "shell/UpdateCheck.h"
#include "shell/ui/TfrmAbout.h"
#include "shell/ui/TfrmOptions.h"
#include "shell/ui/TfrmStart.h"
#include "testing/ui/TRunResults.h"
#include "testing/ui/TfrmTest.h"
#include "widgets/FirstPaintReport.h"
#include "widgets/QtPromptService.h"
#include "widgets/Theme.h"
#include "widgets/ThemeFolder.h"
#include "widgets/WindowPlacement.h"

#include <QApplication>
#include <QTimer>
#include <QTranslator>
#include <QUrl>

namespace {

using namespace quilmar;

// Web pages, mail links and attached files go to the system through the prompt service.
std::function<void(const QUrl&)> systemOpener(PromptService& prompts) {
    return [&prompts](const QUrl& url) { prompts.openExternally(url); };
}

// The windows of the program, created once in a fixed order and handed over to each other.
class Windows final : public TestRunNavigator {
public:
    Windows(AppContext& context, ThemeFolder& folder, TTheme& theme, PromptService& prompts)
        : passwords_(context.settings, context.registry),
          updateCheck_(
              MakerUpdateAddresses(), prompts,
              [this](const QString& caption) { start_.setWindowTitle(caption); },
              systemOpener(prompts)),
          start_(context, folder, theme, updateCheck_, prompts, systemOpener(prompts)),
          test_(context, folder, theme, prompts, *this),
          changePassword_(passwords_, theme, prompts, &start_),
          options_(context, folder, theme, &start_),
          access_(passwords_, theme, prompts, &start_),
          about_(context, folder, theme, systemOpener(prompts), &start_),
          preferences_(theme, folder, context.settings, context.registry, prompts, &start_),
          results_(context, folder, theme, prompts),
          chooser_(theme, folder, context.settings, context.registry, &options_),
          setupPassword_(passwords_, theme, prompts, &start_),
          context_(context) {
        wireStartWindow();
        wireOptions();
        results_.setCallbacks(
            {[this] { test_.StartRun(); }, [this] { start_.show(); }, [this] { endProgram(); }});
    }

    // Opens the first window as the command line asks.
    void open(const StartDispatch& dispatch) {
        if (dispatch.target != StartTarget::TestFile) {
            // The editors come with a later version; their switches open the start window.
            CentreWindow(start_);
            start_.show();
            return;
        }
        context_.CurrentTestPath = dispatch.testPath;
        context_.CurrentTestDir = dispatch.testDir;
        test_.setStartedWithTestFile(true);
        results_.setStartedWithTestFile(true);
        CentreWindow(test_);
        test_.StartRun();
    }

    // TestRunNavigator
    void ensureUserName() override { start_.ensureUserName(); }
    LoadProgress* loadingPanel() override { return start_.loadingPanel(); }
    void finishLoadingPanel() override { start_.finishLoadingPanel(); }
    void hideStartWindow() override { start_.hide(); }
    void showAfterRun(RunWindow window, const RunFigures& figures) override {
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
    void endProgram() override { QTimer::singleShot(0, qApp, &QCoreApplication::quit); }

private:
    void wireStartWindow() {
        start_.keepOpenWhileShowing({&test_});
        QObject::connect(&start_, &TfrmStart::optionsRequested, [this] { openOptions(); });
        QObject::connect(&start_, &TfrmStart::aboutRequested, [this] { about_.show(); });
        QObject::connect(&start_, &TfrmStart::testRunRequested, [this] {
            CentreWindow(test_, &start_);
            test_.StartRun();
        });
        QObject::connect(&start_, &TfrmStart::closed, &QApplication::quit);
        QObject::connect(&about_, &TfrmAbout::closed, [this] { start_.show(); });
        QObject::connect(&access_, &TfrmAccess::optionsWindowRequested,
                         [this] { options_.show(); });
        QObject::connect(&access_, &TfrmAccess::startWindowRequested, [this] { start_.show(); });
        QObject::connect(&setupPassword_, &TfrmSetupPass::optionsWindowRequested,
                         [this] { options_.show(); });
        QObject::connect(&setupPassword_, &TfrmSetupPass::accessPromptRequested,
                         [this] { access_.show(); });
        QObject::connect(&setupPassword_, &TfrmSetupPass::startWindowRequested,
                         [this] { start_.show(); });
    }

    void wireOptions() {
        QObject::connect(&options_, &TfrmOptions::closed, [this] { start_.show(); });
        QObject::connect(&options_, &TfrmOptions::themeChooserRequested, [this] {
            chooser_.prepare();
            chooser_.exec();
            options_.show();
        });
        QObject::connect(&chooser_, &TfrmSkin::programEndRequested, &QApplication::quit);
        QObject::connect(&options_, &TfrmOptions::preferencesRequested, [this] {
            preferences_.prepare();
            preferences_.show();
        });
        QObject::connect(&preferences_, &TfrmPreference::closed, [this] { options_.show(); });
        QObject::connect(&options_, &TfrmOptions::passwordChangeRequested,
                         [this] { changePassword_.show(); });
        QObject::connect(&changePassword_, &TfrmChangePassword::optionsWindowRequested,
                         [this] { options_.show(); });
    }

    // Where the options button leads depends on the password.
    void openOptions() {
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

    PasswordStore passwords_;
    UpdateCheck updateCheck_;
    TfrmStart start_;
    TfrmTest test_;
    TfrmChangePassword changePassword_;
    TfrmOptions options_;
    TfrmAccess access_;
    TfrmAbout about_;
    TfrmPreference preferences_;
    TRunResults results_;
    TfrmSkin chooser_;
    TfrmSetupPass setupPassword_;
    AppContext& context_;
};

}  // namespace

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    ReportFirstPaintWhenAsked();
    QApplication::setQuitOnLastWindowClosed(false);
    const QString title = QString::fromLatin1(kProgramTitle);
    QApplication::setApplicationName(title);
    QApplication::setApplicationVersion(QString::fromLatin1(kProgramVersion));
    QTranslator translator;
    InstallDialogTranslation(application, translator);
    UseProgramFont();

    QtPromptService prompts(title);
    AppContext context(QCoreApplication::applicationDirPath());
    ThemeFolder themeFolder(context.ExeDir);
    TTheme theme(themeFolder, prompts);

    Windows windows(context, themeFolder, theme, prompts);
    if (!LoadSettingsAndTheme(context, themeFolder, theme, prompts)) {
        return 1;
    }
    windows.open(DispatchCommandLine(QCoreApplication::arguments()));
    return QApplication::exec();
}
