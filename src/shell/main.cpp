#include "base/ProgramFolder.h"
#include "settings/AppContext.h"
#include "shell/StartUp.h"
#include "shell/ui/ProgramWindows.h"
#include "widgets/AccessibleControl.h"
#include "widgets/FirstPaintReport.h"
#include "widgets/QtPromptService.h"
#include "widgets/Theme.h"
#include "widgets/ThemeFolder.h"

#include <QApplication>
#include <QTimer>
#include <QTranslator>

int main(int argc, char* argv[]) {
    using namespace quilmar;

    QApplication application(argc, argv);
    ReportFirstPaintWhenAsked();
    QApplication::setQuitOnLastWindowClosed(false);
    const QString title = QString::fromLatin1(kProgramTitle);
    QApplication::setApplicationName(title);
    QApplication::setApplicationVersion(QString::fromLatin1(kProgramVersion));
    QTranslator translator;
    InstallDialogTranslation(application, translator);
    UseProgramFont();
    InstallAccessibleControls();

    QtPromptService prompts(title);
    const ProgramFolder programFolder = FindProgramFolder(QCoreApplication::applicationDirPath());
    if (!programFolder.error.isEmpty()) {
        prompts.showMessage(PromptIcon::Error, programFolder.error, PromptButtons::Ok);
        return 1;
    }
    AppContext context(programFolder.path);
    ThemeFolder themeFolder(context.ExeDir);
    TTheme theme(themeFolder, prompts);

    ProgramWindows windows(context, themeFolder, theme, prompts,
                           [] { QTimer::singleShot(0, qApp, &QCoreApplication::quit); });
    if (!LoadSettingsAndTheme(context, themeFolder, theme, prompts)) {
        return 1;
    }
    windows.open(DispatchCommandLine(QCoreApplication::arguments()));
    return QApplication::exec();
}
