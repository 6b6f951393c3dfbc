/*
 * Sets up the Qt application: its name and version, the dialog translation, the program font and
 * accessible controls. It then hands control to RunProgram with a message-box prompt service
 * titled with the program name, and returns its exit code.
 */
#include "settings/AppContext.h"
#include "shell/ui/ProgramRun.h"
#include "widgets/AccessibleControl.h"
#include "widgets/FirstPaintReport.h"
#include "widgets/QtPromptService.h"
#include "widgets/Theme.h"

#include <QApplication>
#include <QTranslator>

int main(int argc, char* argv[]) {
    using namespace quilmar;

    QApplication application(argc, argv);
    ReportFirstPaintWhenAsked();
    // Windows hand over by hiding one and showing the next, so the program ends only through the
    // queued quit in RunProgram.
    QApplication::setQuitOnLastWindowClosed(false);
    const QString title = QString::fromLatin1(kProgramTitle);
    QApplication::setApplicationName(title);
    QApplication::setApplicationVersion(QString::fromLatin1(kProgramVersion));
    QTranslator translator;
    InstallDialogTranslation(application, translator);
    UseProgramFont();
    InstallAccessibleControls();

    QtPromptService prompts(title);
    return RunProgram(prompts);
}
