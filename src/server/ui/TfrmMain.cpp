/*
 * Builds the Server's main window: toolbars, a sortable grid over TStationModel, and a status bar
 * with panels, a total progress bar and two stacked lamp pictures. layoutControls places all of
 * these by absolute geometry rather than by a layout. Messages from the listener enter through
 * applyMessage. A message that applies lights the receiving lamp for a short time and refreshes
 * the totals, while a refused or failed one goes to ProblemLog and the problem panel. Reports are
 * saved or printed in the grid's current row order and column widths.
 */
#include "server/ui/TfrmMain.h"

#include "server/HtmlReport.h"
#include "server/ServerTexts.h"
#include "server/StationListener.h"
#include "server/TextReport.h"
#include "server/ui/ServerPictures.h"
#include "server/ui/TStationDelegate.h"
#include "server/ui/TStationModel.h"
#include "widgets/PromptService.h"

#include <QCloseEvent>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QPrinter>
#include <QProgressBar>
#include <QSortFilterProxyModel>
#include <QStatusBar>
#include <QTableView>
#include <QTime>
#include <QToolBar>
#include <QToolButton>

#include <algorithm>
#include <array>

namespace quilmar {
namespace {

constexpr QSize kClientSize(927, 602);
constexpr int kToolBarHeight = 30;
constexpr QSize kToolIconSize(20, 20);
constexpr int kHeaderHeight = 18;
constexpr int kRowHeight = 16;
constexpr int kStatusBarHeight = 20;
// Widths of the three left status panels; the problem panel takes what remains.
constexpr std::array<int, 3> kStatusPanelWidths = {180, 314, 50};
// Status-bar coordinates. The second panel runs from 180 to 494, so a bar from 320 to 489 sits
// inside it.
constexpr QRect kProgressBarTotal(320, 4, 169, 12);
// The third panel spans 494 to 544, so the lamp at x 504 sits inside it.
constexpr QPoint kImageState(504, 1);
constexpr QSize kImageStateSize(17, 17);
constexpr int kSizeGripRoom = 16;
// Lower bound for an auto-size column, also used as the header's minimum section size.
constexpr int kMinimumAutoWidth = 20;
constexpr std::chrono::milliseconds kReceiveIndicatorTime{200};

// A 600 dpi page makes the print's pixel sizes a comfortable 10-point row.
constexpr int kPrintResolution = 600;
constexpr double kPrintPaperMarginMm = 10;

constexpr char16_t kDefaultReportName[] = u"report_server.txt";
// Index of the HTML entry in reportFilters(), compared with the filter chosen in the save dialog.
constexpr int kHtmlFilter = 1;

// The report's forms in the order the save dialog lists them: plain text, then HTML.
const QList<FileFilter>& reportFilters() {
    // Built on the first call; later calls return the same list.
    static const QList<FileFilter> filters = {
        {QStringLiteral("Текстовый файл (*.txt)"),
         {QStringLiteral("*.txt")},
         QStringLiteral("txt")},
        {QStringLiteral("Файл HTML (*.htm)"),
         {QStringLiteral("*.htm"), QStringLiteral("*.html")},
         QStringLiteral("htm")},
    };
    return filters;
}

QLabel* statusPanel(QStatusBar* bar, const char* name) {
    auto* panel = new QLabel(bar);
    panel->setObjectName(QString::fromLatin1(name));
    panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    panel->setIndent(3);
    panel->setTextFormat(Qt::PlainText);
    return panel;
}

QLabel* statePicture(QStatusBar* bar, const char* name, const QPixmap& picture) {
    auto* image = new QLabel(bar);
    image->setObjectName(QString::fromLatin1(name));
    image->setPixmap(picture);
    // Both lamps get the same fixed spot, so showing one and hiding the other swaps the lamp in
    // place.
    image->setGeometry(QRect(kImageState, kImageStateSize));
    return image;
}

}  // namespace

TfrmMain::TfrmMain(TStationListener& listener, PromptService& prompts, ReportClock clock,
                   QWidget* parent)
    : QWidget(parent),
      listener_(listener),
      prompts_(prompts),
      clock_(std::move(clock)),
      model_(new TStationModel(this)),
      sortedRows_(new QSortFilterProxyModel(this)) {
    setObjectName(QStringLiteral("TfrmMain"));
    setWindowTitle(QString::fromUtf16(kServerTitle));
    cTimerState_.setObjectName(QStringLiteral("cTimerState"));
    cTimerState_.setParent(this);
    // Each start restarts the interval, and showIdle stops the timer. The lit lamp therefore stays
    // on while messages keep coming and goes dark 200 ms after the last one.
    cTimerState_.setInterval(kReceiveIndicatorTime);
    connect(&cTimerState_, &QTimer::timeout, this, &TfrmMain::showIdle);
    // The controls must exist before layoutControls, which reads their size hints and positions
    // them.
    createToolBars();
    createGrid();
    createStatusBar();
    setMinimumSize(kClientSize);
    resize(kClientSize);
    layoutControls();
    // The listener is connected last, after every control it will update has been built.
    connect(&listener_, &TStationListener::messageReceived, this, &TfrmMain::applyMessage);
    connect(&listener_, &TStationListener::problem, this, &TfrmMain::showProblem);
}

const StationTable& TfrmMain::table() const { return model_->table(); }

void TfrmMain::createToolBars() {
    cToolBarLeft_ = new QToolBar(this);
    cToolBarLeft_->setObjectName(QStringLiteral("cToolBarLeft"));
    cToolBarRight_ = new QToolBar(this);
    cToolBarRight_->setObjectName(QStringLiteral("cToolBarRight"));
    const auto addButton = [this](QToolBar* bar, const char* name, const QIcon& icon,
                                  const QString& hint, const std::function<void()>& handler) {
        bar->setIconSize(kToolIconSize);
        auto* button = new QToolButton(bar);
        button->setObjectName(QString::fromLatin1(name));
        button->setIcon(icon);
        button->setToolTip(hint);
        button->setAutoRaise(true);
        button->setFocusPolicy(Qt::NoFocus);
        bar->addWidget(button);
        connect(button, &QToolButton::clicked, this, handler);
        return button;
    };
    cToolButtonSave_ =
        addButton(cToolBarLeft_, "cToolButtonSave", SaveReportIcon(),
                  QStringLiteral("Сохранить отчет в текущем виде"), [this] { saveReport(); });
    cToolButtonPrint_ =
        addButton(cToolBarLeft_, "cToolButtonPrint", PrintReportIcon(),
                  QStringLiteral("Напечатать отчет в текущем виде"), [this] { printReport(); });
    cToolBarLeft_->addSeparator();
    cToolButtonClear_ = addButton(cToolBarLeft_, "cToolButtonClear", ClearReportIcon(),
                                  QStringLiteral("Очистить отчет"), [this] { clearReport(); });
    cToolButtonClose_ = addButton(cToolBarRight_, "cToolButtonClose", CloseProgramIcon(),
                                  QStringLiteral("Закрыть"), [this] { close(); });
}

void TfrmMain::createGrid() {
    // The proxy sorts on kSortRole, so figure columns compare as numbers ("9" before "10") and
    // unwritten figure cells come first.
    sortedRows_->setSourceModel(model_);
    sortedRows_->setSortRole(kSortRole);
    sortedRows_->setSortCaseSensitivity(Qt::CaseInsensitive);

    cGridViewMain_ = new QTableView(this);
    cGridViewMain_->setObjectName(QStringLiteral("cGridViewMain"));
    cGridViewMain_->setModel(sortedRows_);
    cGridViewMain_->setItemDelegate(new TStationDelegate(cGridViewMain_));
    cGridViewMain_->setShowGrid(false);  // the delegate draws the lines in the right colour
    cGridViewMain_->setSelectionMode(QAbstractItemView::NoSelection);
    cGridViewMain_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    cGridViewMain_->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    cGridViewMain_->setWordWrap(false);

    QHeaderView* rows = cGridViewMain_->verticalHeader();
    rows->hide();
    rows->setMinimumSectionSize(kRowHeight);
    rows->setDefaultSectionSize(kRowHeight);
    rows->setSectionResizeMode(QHeaderView::Fixed);

    QHeaderView* header = cGridViewMain_->horizontalHeader();
    header->setFixedHeight(kHeaderHeight);
    header->setMinimumSectionSize(kMinimumAutoWidth);
    header->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    header->setSectionResizeMode(QHeaderView::Fixed);
    header->setHighlightSections(false);
    // With a clearable indicator, clicking a header again after descending removes the sort and
    // returns to arrival order.
    header->setSortIndicatorClearable(true);
    header->setSortIndicator(-1, Qt::AscendingOrder);  // rows start in the order of arrival
    // Enabling sorting sorts at once by the current indicator, so the indicator is set to -1
    // first.
    cGridViewMain_->setSortingEnabled(true);
    for (int column = 0; column < kStationColumnCount; ++column) {
        header->resizeSection(column, kStationColumns[column].width);
    }
    // eventFilter refits the auto-size columns on each viewport resize. The viewport's width
    // leaves out the frame and any vertical scroll bar.
    cGridViewMain_->viewport()->installEventFilter(this);
}

void TfrmMain::createStatusBar() {
    cStatusBar_ = new QStatusBar(this);
    cStatusBar_->setObjectName(QStringLiteral("cStatusBar"));
    cStatusPanelInProgress_ = statusPanel(cStatusBar_, "cStatusPanelInProgress");
    cStatusPanelProgress_ = statusPanel(cStatusBar_, "cStatusPanelProgress");
    cStatusPanelState_ = statusPanel(cStatusBar_, "cStatusPanelState");
    cStatusPanelProblem_ = statusPanel(cStatusBar_, "cStatusPanelProblem");
    cProgressBarTotal_ = new QProgressBar(cStatusBar_);
    cProgressBarTotal_->setObjectName(QStringLiteral("cProgressBarTotal"));
    cProgressBarTotal_->setRange(0, 100);
    cProgressBarTotal_->setTextVisible(false);
    cProgressBarTotal_->setGeometry(kProgressBarTotal);
    cImageState0_ = statePicture(cStatusBar_, "cImageState0", IdleStatePicture());
    cImageState1_ = statePicture(cStatusBar_, "cImageState1", ReceivingStatePicture());
    cImageState1_->hide();
    // Fills the panels from the table's current totals before any message arrives.
    showTotals();
}

void TfrmMain::layoutControls() {
    const int width = this->width();
    const int height = this->height();
    cToolBarLeft_->setGeometry(0, 0, cToolBarLeft_->sizeHint().width(), kToolBarHeight);
    const int rightBarWidth = cToolBarRight_->sizeHint().width();
    cToolBarRight_->setGeometry(width - rightBarWidth, 0, rightBarWidth, kToolBarHeight);
    cGridViewMain_->setGeometry(0, kToolBarHeight, width,
                                height - kToolBarHeight - kStatusBarHeight);
    cStatusBar_->setGeometry(0, height - kStatusBarHeight, width, kStatusBarHeight);

    int left = 0;
    const std::array<QLabel*, 3> panels = {cStatusPanelInProgress_, cStatusPanelProgress_,
                                           cStatusPanelState_};
    for (std::size_t panel = 0; panel < panels.size(); ++panel) {
        panels[panel]->setGeometry(left, 0, kStatusPanelWidths[panel], kStatusBarHeight);
        left += kStatusPanelWidths[panel];
    }
    // At the minimum width of 927, this gives 927 - 544 - 16 = 367 pixels. The value is clamped at
    // 0 so a narrower bar never gets a negative width.
    cStatusPanelProblem_->setGeometry(left, 0, std::max(0, width - left - kSizeGripRoom),
                                      kStatusBarHeight);
    // Re-elides the problem text to fit the panel's new width.
    showProblems();
    // Raised after the panels are placed so the progress bar and lamps stay above the panels they
    // overlap.
    cProgressBarTotal_->raise();
    cImageState0_->raise();
    cImageState1_->raise();
}

// The auto-size columns share whatever the fixed columns leave of the grid's width, in
// proportion to their design widths, so the columns always fill the grid exactly.
void TfrmMain::fitColumns() {
    // Example: fixed columns total 600, auto columns are 100 and 300 wide, and the viewport is
    // 1000. Spare is 400, so the first auto column gets 400 * 100 / 400 = 100. That leaves spare
    // 300 and autoWidth 300 for the second.
    int fixedWidth = 0;
    int autoWidth = 0;
    for (const StationColumnInfo& column : kStationColumns) {
        (column.autoSize ? autoWidth : fixedWidth) += column.width;
    }
    int spare = std::max(0, cGridViewMain_->viewport()->width() - fixedWidth);
    QHeaderView* header = cGridViewMain_->horizontalHeader();
    for (int column = 0; column < kStationColumnCount; ++column) {
        const StationColumnInfo& info = kStationColumns[column];
        if (!info.autoSize) {
            continue;
        }
        const int share =
            autoWidth == info.width
                ? spare
                : static_cast<int>(static_cast<qint64>(spare) * info.width / autoWidth);
        header->resizeSection(column, std::max(kMinimumAutoWidth, share));
        spare -= share;
        autoWidth -= info.width;
    }
}

void TfrmMain::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    layoutControls();
}

bool TfrmMain::eventFilter(QObject* watched, QEvent* event) {
    // Only the grid viewport's resizes refit the columns; the base class still handles every
    // event.
    if (watched == cGridViewMain_->viewport() && event->type() == QEvent::Resize) {
        fitColumns();
    }
    return QWidget::eventFilter(watched, event);
}

void TfrmMain::closeEvent(QCloseEvent* event) {
    // The listener is closed as the window closes.
    listener_.close();
    QWidget::closeEvent(event);
}

void TfrmMain::applyMessage(const QByteArray& message) {
    const ApplyOutcome outcome = model_->applyMessage(message);
    if (outcome.refused) {
        // A refusal is reported only when the outcome marks it as the first, so repeated refusals
        // add no further problems. The problem carries the table's current row count.
        if (outcome.firstRefusal) {
            showProblem(
                RowLimitProblem(outcome.stationId, static_cast<int>(table().rows().size())));
        }
        return;
    }
    // A message that failed is reported and does not light the lamp or refresh the totals.
    if (outcome.failure.has_value()) {
        showProblem(MessageFailureProblem(outcome.stationId, *outcome.failure));
        return;
    }
    showReceiving();
    showTotals();
}

void TfrmMain::showReceiving() {
    cImageState1_->show();
    cImageState0_->hide();
    cTimerState_.start();
}

void TfrmMain::showIdle() {
    cImageState0_->show();
    cImageState1_->hide();
    cTimerState_.stop();
}

void TfrmMain::showTotals() {
    const StationTotals& totals = table().totals();
    cStatusPanelInProgress_->setText(InProgressStatus(totals.inProgress));
    cStatusPanelProgress_->setText(OverallProgressStatus(totals.overallProgress));
    // Clamped because the bar's range is 0 to 100. A total of 130 shows a full bar, while the
    // panel text still gives 130.
    cProgressBarTotal_->setValue(
        static_cast<int>(std::clamp<qint64>(totals.overallProgress, 0, 100)));
}

// Problems go to the status bar, never into a message box: a flood of bad messages must not
// bury the window under dialogs. The panel counts each kind, so what an attack did stays in
// sight whatever came after it; its hint adds the latest problems in full.
void TfrmMain::showProblem(const ServerProblem& problem) {
    // The time comes from the clock passed to the constructor, not straight from the system.
    problems_.add(problem, clock_().time());
    showProblems();
}

void TfrmMain::showProblems() {
    // With no problems, the panel keeps its empty text and gets no tooltip.
    if (problems_.isEmpty()) {
        return;
    }
    const QStringList counts = problems_.kindCounts();
    cStatusPanelProblem_->setToolTip(counts.join(QLatin1Char('\n')) + QStringLiteral("\n\n") +
                                     problems_.latest().join(QLatin1Char('\n')));
    // The room leaves out the label's frame and its indent on both sides, so the elided text fits
    // inside.
    const int room =
        cStatusPanelProblem_->contentsRect().width() - 2 * cStatusPanelProblem_->indent();
    cStatusPanelProblem_->setText(cStatusPanelProblem_->fontMetrics().elidedText(
        counts.join(QStringLiteral("; ")), Qt::ElideRight, std::max(0, room)));
}

QList<int> TfrmMain::displayedRows() const {
    QList<int> rows;
    for (int row = 0; row < sortedRows_->rowCount(); ++row) {
        // Each proxy row is mapped back to its table row. With three rows sorted descending, this
        // might return 2, 0, 1.
        rows.append(sortedRows_->mapToSource(sortedRows_->index(row, 0)).row());
    }
    return rows;
}

QList<int> TfrmMain::columnWidths() const {
    QList<int> widths;
    for (int column = 0; column < kStationColumnCount; ++column) {
        // These are the widths on screen, including those fitColumns gave the auto-size columns.
        widths.append(cGridViewMain_->columnWidth(column));
    }
    return widths;
}

// The chosen name is used as it is; only an existing file is asked about.
void TfrmMain::saveReport() {
    const std::optional<SaveFileChoice> choice =
        prompts_.chooseSaveFile({QString::fromUtf16(kDefaultReportName), reportFilters()});
    if (!choice.has_value()) {
        return;
    }
    // Declining the replace question ends the save with nothing written.
    if (QFileInfo::exists(choice->path) &&
        prompts_.showMessage(PromptIcon::Warning, ReplaceFileQuestion(choice->path),
                             PromptButtons::YesNo) != PromptAnswer::Yes) {
        return;
    }
    writeReport(choice->path, choice->filterIndex == kHtmlFilter);
}

void TfrmMain::writeReport(const QString& path, bool html) {
    QString error;
    const bool written =
        html ? WriteHtmlReport(path, table(), displayedRows(), columnWidths(), &error)
             : WriteTextReport(path, table(), displayedRows(), clock_(), &error);
    if (!written) {
        prompts_.showMessage(PromptIcon::Error, ReportWriteFailureText(path, error));
    }
}

void TfrmMain::printReport() {
    // The print settings are in printer pixels, so a fixed 600 dpi fixes their physical size. For
    // example, a row of 86 pixels is about 3.6 mm.
    QPrinter printer(QPrinter::HighResolution);
    printer.setResolution(kPrintResolution);
    printer.setPageOrientation(QPageLayout::Landscape);
    printer.setPageMargins(QMarginsF(kPrintPaperMarginMm, kPrintPaperMarginMm, kPrintPaperMarginMm,
                                     kPrintPaperMarginMm),
                           QPageLayout::Millimeter);
    printer.setDocName(QStringLiteral("Общий отчет по тестам"));
    if (!prompts_.choosePrinter(printer)) {
        return;
    }
    // Prints through the proxy, so the paper shows the grid's current sort order.
    if (!PrintStationGrid(printer, *sortedRows_, columnWidths(), cGridPrintMain_)) {
        prompts_.showMessage(PromptIcon::Error, PrintFailureText());
    }
}

void TfrmMain::clearReport() {
    // The grid empties through the model. The totals are redrawn here because no message arrives
    // to do it.
    model_->clear();
    showTotals();
}

}  // namespace quilmar
