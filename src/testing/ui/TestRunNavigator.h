#pragma once

#include <QByteArray>
#include <QByteArrayList>

namespace quilmar {

class LoadProgress;

// The windows a testing run hands over to when it ends.
enum class RunWindow { None, Start, Result, Report };

// The figures of a finished run, for the result and report windows.
struct RunFigures {
    QByteArray testName;
    QByteArray userName;
    bool examMode = true;
    int questionCount = 0;
    int rightCount = 0;
    int elapsedSeconds = 0;
    int interruptions = 0;  // how often the run was resumed after the program stopped
    QByteArrayList reportHtmlLines;
    QByteArrayList reportTextLines;
};

// What the testing window needs from the rest of the program: the start window's name field
// and loading panel, and the windows it hands over to.
class TestRunNavigator {
public:
    virtual ~TestRunNavigator() = default;

    // An empty name field gets "<без имени>" (and the UserName setting follows it).
    virtual void ensureUserName() = 0;
    virtual LoadProgress* loadingPanel() = 0;
    // Shows the loading panel full for a moment and hides it, when it is on screen.
    virtual void finishLoadingPanel() = 0;
    virtual void hideStartWindow() = 0;
    // Shows a window after a run; the result and report windows get the run's figures.
    virtual void showAfterRun(RunWindow window, const RunFigures& figures) = 0;
    // The program was started to take one test; its run is over and the program ends.
    virtual void endProgram() = 0;
};

}  // namespace quilmar
