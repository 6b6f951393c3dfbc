#include "settings/PasswordStore.h"
#include "settings/ui/PasswordWindows.h"
#include "settings/ui/TfrmSkin.h"
#include "settings/AppContext.h"
#include "shell/StartUp.h"
#include "shell/UpdateCheck.h"
#include "shell/ui/TfrmAbout.h"
#include "shell/ui/TfrmOptions.h"
#include "shell/ui/TfrmStart.h"
#include "widgets/QtPromptService.h"
#include "widgets/Theme.h"
#include "widgets/ThemeFolder.h"

#include <QApplication>
#include <QDesktopServices>
#include <QLibraryInfo>
#include <QTranslator>

namespace {

using namespace quilmar;

// Standard dialog buttons ("Да", "Нет", "Отмена") come from Qt's own Russian translation.
void installRussianTranslation(QApplication& application, QTranslator& translator) {
    if (translator.load(QStringLiteral("qtbase_ru"),
                        QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        application.installTranslator(&translator);
    }
}

void openWithSystem(const QUrl& url) { QDesktopServices::openUrl(url); }

// The windows of the program, created once and handed over to each other.
class Windows {
public:
    Windows(AppContext& context, ThemeFolder& folder, TTheme& theme, PromptService& prompts)
        : passwords_(context.settings, context.registry),
          updateCheck_(
              MakerUpdateAddresses(), prompts,
              [this](const QString& caption) { start_.setWindowTitle(caption); }, openWithSystem),
          start_(context, folder, theme, updateCheck_, openWithSystem),
          options_(context, folder, theme, &start_),
          about_(context, folder, theme, openWithSystem, &start_),
          access_(passwords_, theme, prompts, &start_),
          setupPassword_(passwords_, theme, prompts, &start_),
          changePassword_(passwords_, theme, prompts, &start_),
          chooser_(theme, folder, context.settings, context.registry, &start_),
          prompts_(prompts) {
        wireStartWindow();
        wireOptions();
    }

    TfrmStart& start() { return start_; }

private:
    void wireStartWindow() {
        QObject::connect(&start_, &TfrmStart::optionsRequested, [this] { openOptions(); });
        QObject::connect(&start_, &TfrmStart::aboutRequested, [this] { about_.show(); });
        QObject::connect(&start_, &TfrmStart::testRunRequested, [this] {
            prompts_.showMessage(PromptIcon::Information,
                                 QStringLiteral("Тестирование появится в следующей версии "
                                                "программы."));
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
    TfrmOptions options_;
    TfrmAbout about_;
    TfrmAccess access_;
    TfrmSetupPass setupPassword_;
    TfrmChangePassword changePassword_;
    TfrmSkin chooser_;
    PromptService& prompts_;
};

}  // namespace

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    const QString title = QString::fromLatin1(kProgramTitle);
    QApplication::setApplicationName(title);
    QApplication::setApplicationVersion(QString::fromLatin1(kProgramVersion));
    QTranslator translator;
    installRussianTranslation(application, translator);
    UseProgramFont();

    QtPromptService prompts(title);
    AppContext context(QCoreApplication::applicationDirPath());
    ThemeFolder themeFolder(context.ExeDir);
    TTheme theme(themeFolder, prompts);

    Windows windows(context, themeFolder, theme, prompts);
    if (!LoadSettingsAndTheme(context, themeFolder, theme, prompts)) {
        return 1;
    }
    // The editors and the testing window come with later versions; until then every
    // argument leads to the start window.
    windows.start().show();
    return QApplication::exec();
}
