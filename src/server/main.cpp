/*
 * Starts the server: it makes room for open connections before anything else, sets up the
 * application with its translation and font, and opens the listener on kMonitorPort. If the
 * listener cannot be opened the program exits with 1; otherwise it shows the centred main window
 * and runs the event loop.
 */
#include "server/ServerTexts.h"
#include "server/StationListener.h"
#include "server/ui/ServerStartUp.h"
#include "server/ui/TfrmMain.h"
#include "widgets/QtPromptService.h"
#include "widgets/Theme.h"
#include "widgets/WindowPlacement.h"

#include <QApplication>
#include <QTranslator>

int main(int argc, char* argv[]) {
    using namespace quilmar;
    EnsureRoomForConnections();
    QApplication application(argc, argv);
    const QString title = QString::fromUtf16(kServerTitle);
    QApplication::setApplicationName(title);
    QTranslator translator;
    InstallDialogTranslation(application, translator);
    UseProgramFont();

    QtPromptService prompts(title);
    TStationListener listener;
    if (!OpenListener(listener, kMonitorPort, prompts)) {
        return 1;
    }
    TfrmMain window(listener, prompts);
    CentreWindow(window);
    window.show();
    return QApplication::exec();
}
