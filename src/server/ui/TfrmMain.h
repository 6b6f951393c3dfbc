#pragma once

#include "server/ProblemLog.h"
#include "server/ui/GridPrint.h"

#include <QDateTime>
#include <QStringList>
#include <QTimer>
#include <QWidget>

#include <functional>

class QLabel;
class QProgressBar;
class QSortFilterProxyModel;
class QStatusBar;
class QTableView;
class QToolBar;
class QToolButton;

namespace quilmar {

class PromptService;
class StationTable;
class TStationListener;
class TStationModel;

using ReportClock = std::function<QDateTime()>;

// The Server's one window: the stations' live table with its totals, receive indicator and
// report functions. It applies every message the listener hands on.
class TfrmMain : public QWidget {
    Q_OBJECT

public:
    TfrmMain(TStationListener& listener, PromptService& prompts,
             ReportClock clock = &QDateTime::currentDateTime, QWidget* parent = nullptr);

    // One whole message from a station: its row takes it and the totals follow. A message
    // that cannot be applied is reported in the status bar; the window goes on.
    void applyMessage(const QByteArray& message);

    const StationTable& table() const;

    // Positions in the table of the rows in the order the grid shows them.
    QList<int> displayedRows() const;
    QList<int> columnWidths() const;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void createToolBars();
    void createGrid();
    void createStatusBar();
    void layoutControls();
    void fitColumns();

    void saveReport();
    void writeReport(const QString& path, bool html);
    void printReport();
    void clearReport();

    void showReceiving();
    void showIdle();
    void showTotals();
    void showProblem(const ServerProblem& problem);
    void showProblems();

    TStationListener& listener_;
    PromptService& prompts_;
    ReportClock clock_;
    TStationModel* model_;
    QSortFilterProxyModel* sortedRows_;
    ProblemLog problems_;
    const GridPrintSettings cGridPrintMain_;
    QTimer cTimerState_;

    QToolBar* cToolBarLeft_ = nullptr;
    QToolBar* cToolBarRight_ = nullptr;
    QToolButton* cToolButtonSave_ = nullptr;
    QToolButton* cToolButtonPrint_ = nullptr;
    QToolButton* cToolButtonClear_ = nullptr;
    QToolButton* cToolButtonClose_ = nullptr;
    QTableView* cGridViewMain_ = nullptr;
    QStatusBar* cStatusBar_ = nullptr;
    QLabel* cStatusPanelInProgress_ = nullptr;
    QLabel* cStatusPanelProgress_ = nullptr;
    QLabel* cStatusPanelState_ = nullptr;
    QLabel* cStatusPanelProblem_ = nullptr;
    QProgressBar* cProgressBarTotal_ = nullptr;
    QLabel* cImageState0_ = nullptr;
    QLabel* cImageState1_ = nullptr;
};

}  // namespace quilmar
