/*
 * Couples the result and report windows of a finished run and turns their buttons and closings
 * into the program's next step. show() builds the FinishedRun when the report window appears and
 * reuses it when the result window follows, with reportShownForRun_ marking that a report came
 * first. Each window's closing is checked against the other window, and the start or end callback
 * runs only once the second of the two is off screen.
 */
#include "testing/ui/TRunResults.h"

#include "base/Cp1251.h"
#include "settings/AppContext.h"

namespace quilmar {
namespace {

// Runs the callback only when one is set, so an empty Callbacks member means nothing happens.
void call(const std::function<void()>& callback) {
    if (callback) {
        callback();
    }
}

}  // namespace

TRunResults::TRunResults(const AppContext& context, ThemeFolder& folder, TTheme& theme,
                         PromptService& prompts, Clock clock, QObject* parent)
    : QObject(parent),
      context_(context),
      clock_(std::move(clock)),
      result_(context, folder, theme, prompts),
      report_(folder, theme, prompts) {
    connect(&result_, &TfrmResult::againClicked, this, &TRunResults::again);
    connect(&result_, &TfrmResult::exitClicked, this, &TRunResults::exit);
    // Each window checks the other one, so whichever of the two closes last triggers the callback.
    connect(&result_, &TEscapeWindow::closed, this, [this] { windowClosed(report_); });
    connect(&report_, &TEscapeWindow::closed, this, [this] { windowClosed(result_); });
    // The print dialog must not open under the result window.
    connect(&report_, &TfrmReport::printStarting, this, [this] { result_.setTopmost(false); });
    connect(&report_, &TfrmReport::printFinished, this, [this] { result_.setTopmost(true); });
}

TRunResults::~TRunResults() = default;

void TRunResults::show(RunWindow which, const RunFigures& figures) {
    const QDateTime now = clock_();
    const QByteArray version = ToCp1251(context_.ProgramVersion);
    switch (which) {
        case RunWindow::Report:
            run_ = MakeFinishedRun(figures, context_.settings, version, now);
            reportShownForRun_ = true;
            report_.showRun(run_.report);
            break;
        case RunWindow::Result:
            // After a Report, run_ already holds this run's figures and stamp, so the result
            // window shows that same run; clearing the flag afterwards lets the next run's Result
            // build afresh.
            if (!reportShownForRun_) {
                run_ = MakeFinishedRun(figures, context_.settings, version, now);
            }
            reportShownForRun_ = false;
            result_.showRun(run_, now);
            break;
        case RunWindow::None:
        case RunWindow::Start:
            break;
    }
}

// The report window closes while the result window is still visible, so its closed handler finds
// the result window on screen and returns without running a callback.
void TRunResults::again() {
    call(callbacks_.startAgain);
    if (report_.isVisible()) {
        report_.close();
    }
    result_.hide();
}

// The report window closes first while the result window is still visible, so only the result
// window's closing can reach a callback.
void TRunResults::exit() {
    if (report_.isVisible()) {
        report_.close();
    }
    result_.close();
}

void TRunResults::windowClosed(const QWidget& other) {
    if (other.isVisible()) {
        return;
    }
    // startedWithTestFile_ chooses between ending the program and bringing back the start window.
    call(startedWithTestFile_ ? callbacks_.endProgram : callbacks_.showStartWindow);
}

}  // namespace quilmar
