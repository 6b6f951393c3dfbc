#pragma once

#include "testing/Marks.h"
#include "testing/ReportDocument.h"
#include "testing/ui/TResultHeader.h"
#include "widgets/TEscapeWindow.h"

#include <QDateTime>

#include <array>

class QLabel;

namespace quilmar {

class PromptService;
class TPictureButton;
class TTheme;
class ThemeFolder;
struct AppContext;
struct AppSettings;
struct RunFigures;

// One finished run as the result and report windows show it: the report's figures with the
// percentage and the mark line, and the mark with its picture.
struct FinishedRun {
    ReportInputs report;
    GivenMark mark;
};

// Both stamps of the report are taken at `moment`.
FinishedRun MakeFinishedRun(const RunFigures& figures, const AppSettings& settings,
                            const QByteArray& programVersion, const QDateTime& moment);

// The result window: the run's counts, percentage and time, the mark's picture, and the way
// back (again, exit, close). It stays on top of every other window while it is shown.
class TfrmResult : public TEscapeWindow {
    Q_OBJECT

public:
    TfrmResult(const AppContext& context, ThemeFolder& folder, TTheme& theme,
               PromptService& prompts, QWidget* parent = nullptr);

    // Shows the run on top of every window and, when the Log setting asks for it, writes the
    // automatic log under a name made of `moment` and the test taker's name.
    void showRun(const FinishedRun& run, const QDateTime& moment);
    void setTopmost(bool topmost);

signals:
    void againClicked();
    void exitClicked();

private:
    void createFigureRows();
    void createMark();
    void createButtons();
    void recolour();
    void showFigures(const ReportInputs& report);
    void showMark(const GivenMark& mark);
    void loadMarkPicture();
    void layoutFigures(bool markShown);
    void writeLog(const ReportInputs& report, const QDateTime& moment);

    const AppContext& context_;
    ThemeFolder& folder_;
    TTheme& theme_;
    PromptService& prompts_;
    TResultHeader header_;
    QString markPicture_;

    std::array<QLabel*, 4> captions_{};
    std::array<QLabel*, 4> leaders_{};
    std::array<QLabel*, 4> values_{};
    QLabel* cImageMark_ = nullptr;
    QLabel* cLabelMarkHeader_ = nullptr;
    TPictureButton* cImageAgain_ = nullptr;
    TPictureButton* cImageExit_ = nullptr;
    TPictureButton* cImageClose_ = nullptr;
    // A log folder closed for writing fails the same way at every run, so it is said once.
    bool logFailureReported_ = false;
};

}  // namespace quilmar
