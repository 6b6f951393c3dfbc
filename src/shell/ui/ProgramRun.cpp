/*
 * Runs the program from folder lookup to the end of the event loop. It finds the program folder,
 * then builds the context, the theme and all windows. Only then does it load settings and the
 * theme, and open the first window the command line picks. Any failure before the event loop
 * returns 1 after its message.
 */
#include "shell/ui/ProgramRun.h"

#include "base/ProgramFolder.h"
#include "settings/AppContext.h"
#include "shell/StartUp.h"
#include "shell/ui/ProgramWindows.h"
#include "widgets/PromptService.h"
#include "widgets/Theme.h"
#include "widgets/ThemeFolder.h"

#include <QApplication>
#include <QTimer>

namespace quilmar {

int RunProgram(PromptService& prompts) {
    const ProgramFolder programFolder = FindProgramFolder(QCoreApplication::applicationDirPath());
    if (!programFolder.error.isEmpty()) {
        prompts.showMessage(PromptIcon::Error, programFolder.error, PromptButtons::Ok);
        return 1;
    }
    AppContext context(programFolder.path);
    ThemeFolder themeFolder(context.ExeDir);
    TTheme theme(themeFolder, prompts);

    // The quit is queued with a zero delay, so the handler that asked to end the program finishes
    // before the loop exits.
    ProgramWindows windows(context, themeFolder, theme, prompts,
                           [] { QTimer::singleShot(0, qApp, &QCoreApplication::quit); });
    if (!LoadSettingsAndTheme(context, themeFolder, theme, prompts)) {
        return 1;
    }
    windows.open(DispatchCommandLine(QCoreApplication::arguments()));
    return QApplication::exec();
}

}  // namespace quilmar
