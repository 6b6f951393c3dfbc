#pragma once

#include "testing/ui/TestRunNavigator.h"
#include "testing/ui/TfrmReport.h"
#include "testing/ui/TfrmResult.h"

#include <QDateTime>
#include <QObject>

#include <functional>

namespace quilmar {

// The result and report windows of a finished run as one pair: it shows them with the run's
// figures and decides what follows when they are left.
//
// The pair is left by the result window's again button (a new run of the same test starts,
// the report window closes and the result window hides), by its exit button (the report
// window closes, then the result window), or by closing either window (its close button or
// Escape), which closes that window alone. Once neither is on screen, the program ends when
// it was started to take one test, and otherwise the start window comes back.
class TRunResults : public QObject {
    Q_OBJECT

public:
    using Clock = std::function<QDateTime()>;

    // What the rest of the program does when the pair is left.
    struct Callbacks {
        std::function<void()> startAgain;
        std::function<void()> showStartWindow;
        std::function<void()> endProgram;
    };

    TRunResults(
        const AppContext& context, ThemeFolder& folder, TTheme& theme, PromptService& prompts,
        Clock clock = [] { return QDateTime::currentDateTime(); }, QObject* parent = nullptr);
    ~TRunResults() override;

    void setCallbacks(Callbacks callbacks) { callbacks_ = std::move(callbacks); }
    // The program was started to take the test named on its command line.
    void setStartedWithTestFile(bool started) { startedWithTestFile_ = started; }

    // A run hands over to Report and then Result, or to Result alone; other windows are not
    // this pair's. The report is stamped when its window is shown, or else when the result
    // window writes the log.
    void show(RunWindow which, const RunFigures& figures);

    TfrmResult& resultWindow() { return result_; }
    TfrmReport& reportWindow() { return report_; }

private:
    void again();
    void exit();
    void windowClosed(const QWidget& other);

    const AppContext& context_;
    Clock clock_;
    TfrmResult result_;
    TfrmReport report_;
    Callbacks callbacks_;
    FinishedRun run_;
    bool reportShownForRun_ = false;
    bool startedWithTestFile_ = false;
};

}  // namespace quilmar
