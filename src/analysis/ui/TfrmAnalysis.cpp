/*
 * A window that reads every run log in a list of folders, analyses the logs per test and shows the
 * results on five tabs: a summary with percentage and mark charts, per-question figures with an
 * answer chart, a student table, the students × questions grid and the skipped files. Reading is
 * driven by a zero-interval timer that hands the collector one batch of files per tick, so the
 * window stays responsive and Cancel is answered between batches. When the collector finishes, its
 * logs are analysed into tests_, with one combo entry per test. Choosing an entry redraws every
 * tab from that test. Charts are recoloured from the theme after each redraw and whenever the
 * theme is applied. The CSV export writes the chosen test; the HTML report covers all tests.
 */
#include "analysis/ui/TfrmAnalysis.h"

#include "analysis/AnalysisExport.h"
#include "analysis/ui/OutcomeGridModel.h"
#include "base/ClockText.h"
#include "base/Cp1251.h"
#include "base/FileIo.h"
#include "widgets/PromptService.h"
#include "widgets/Theme.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QHorizontalBarSeries>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <QValueAxis>

#include <algorithm>
#include <limits>

namespace quilmar {
namespace {

// Small enough that the progress bar moves and Cancel is answered at once on a slow share.
constexpr int kFilesPerStep = 32;
// A long answer is cut in the chart's captions; the table and the exports keep it whole.
constexpr int kAnswerCaptionLength = 40;
constexpr QSize kWindowSize(1040, 720);
constexpr int kSummaryWidth = 330;
constexpr int kChartMinimumHeight = 220;
constexpr int kRowPadding = 8;
constexpr int kSortMarkRoom = 32;
constexpr int kGridColumnWidth = 32;
constexpr qreal kAnswerBarWidth = 0.8;
constexpr int kMostCountTicks = 10;
constexpr int kSortRole = Qt::UserRole;
// Held on each question row's number cell: the question's index in the test, which stays correct
// after the table is sorted.
constexpr int kQuestionIndexRole = Qt::UserRole + 1;
// A missing figure ("—") sorts below every figure.
constexpr double kMissingFigure = std::numeric_limits<double>::lowest();

// Sorts by the figure, not by its text with a decimal comma.
class FigureItem final : public QTableWidgetItem {
public:
    // The sort key is stored under kSortRole, apart from the shown text, so "—" can sort below
    // every number through kMissingFigure.
    FigureItem(const QString& text, double sortKey) : QTableWidgetItem(text) {
        setData(kSortRole, sortKey);
        setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    }

    // QTableWidget calls this while sorting. Comparing the stored doubles puts 9,5 before 10,
    // where text order would put 10 first.
    bool operator<(const QTableWidgetItem& other) const override {
        return data(kSortRole).toDouble() < other.data(kSortRole).toDouble();
    }
};

// places is passed to FigureText as the number of decimals; an absent value sorts as
// kMissingFigure.
QTableWidgetItem* figureItem(std::optional<double> value, int places = 2) {
    return new FigureItem(FigureText(value, places), value.value_or(kMissingFigure));
}

QTableWidgetItem* countItem(int value) { return new FigureItem(QString::number(value), value); }

// The tooltip repeats the text, so a cell cut off by a narrow column can still be read whole.
QTableWidgetItem* textItem(const QString& text) {
    auto* item = new QTableWidgetItem(text);
    item->setToolTip(text);
    return item;
}

// Shared setup for every table here: read-only, one whole row selected at a time, no row numbers,
// and rows one line high.
void setUpTable(QTableView* table) {
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    table->verticalHeader()->setVisible(false);
    table->setWordWrap(false);
    table->horizontalHeader()->setStretchLastSection(true);
    // Row height is the font's line height plus kRowPadding, e.g. 16 + 8 = 24 pixels.
    table->verticalHeader()->setDefaultSectionSize(table->fontMetrics().height() + kRowPadding);
    SetThemeRole(table, ThemeRole::TextBox);
}

QTableWidget* makeTable(const char* objectName, const QStringList& header) {
    auto* table = new QTableWidget(0, static_cast<int>(header.size()));
    table->setObjectName(QString::fromLatin1(objectName));
    table->setHorizontalHeaderLabels(header);
    setUpTable(table);
    return table;
}

// Filling a sorted table moves its rows under the hands; sorting is turned back on after.
void fillTable(QTableWidget* table, const QList<QList<QTableWidgetItem*>>& rows) {
    table->setSortingEnabled(false);
    // clearContents deletes the old items, and the table takes ownership of each new item passed
    // to setItem.
    table->clearContents();
    table->setRowCount(static_cast<int>(rows.size()));
    for (int row = 0; row < rows.size(); ++row) {
        for (int column = 0; column < rows[row].size(); ++column) {
            table->setItem(row, column, rows[row][column]);
        }
    }
    table->resizeColumnsToContents();
    // Room for the sort mark beside each heading.
    for (int column = 0; column < table->columnCount(); ++column) {
        const QTableWidgetItem* heading = table->horizontalHeaderItem(column);
        const int headingWidth =
            heading ? table->fontMetrics().horizontalAdvance(heading->text()) + kSortMarkRoom : 0;
        // Each column ends at least as wide as its heading plus kSortMarkRoom: a 60-pixel heading
        // gives 92 pixels even over narrow contents.
        table->setColumnWidth(column, std::max(table->columnWidth(column), headingWidth));
    }
}

// Turning sorting on sorts the table at once; sortByColumn then sets the starting column and
// direction.
void makeSortable(QTableWidget* table, int column, Qt::SortOrder order) {
    table->setSortingEnabled(true);
    table->sortByColumn(column, order);
}

QChartView* makeChartView(const char* objectName) {
    auto* view = new QChartView;
    view->setObjectName(QString::fromLatin1(objectName));
    view->setRenderHint(QPainter::Antialiasing);
    // The minimum height keeps the two charts stacked on the summary page readable.
    view->setMinimumHeight(kChartMinimumHeight);
    return view;
}

struct BarSet {
    QString caption;
    QList<int> values;
};

// A bar chart of the sets over the categories; horizontal for long captions.
QChart* barChart(const QString& title, const QStringList& categories, const QList<BarSet>& sets,
                 bool horizontal) {
    // Both series kinds share QAbstractBarSeries, so the bar sets and axes below are added the
    // same way.
    QAbstractBarSeries* series =
        horizontal ? static_cast<QAbstractBarSeries*>(new QHorizontalBarSeries) : new QBarSeries;
    // highest tracks the largest value across all sets and sizes the count axis.
    int highest = 0;
    for (const BarSet& set : sets) {
        auto* bars = new QBarSet(set.caption);
        for (int value : set.values) {
            bars->append(value);
            highest = std::max(highest, value);
        }
        series->append(bars);
    }
    auto* chart = new QChart;
    chart->setTitle(title);
    chart->addSeries(series);
    auto* categoryAxis = new QBarCategoryAxis;
    categoryAxis->append(categories);
    auto* countAxis = new QValueAxis;
    // The range is at least 1, so an empty or all-zero chart still gets a valid axis. With highest
    // 4 the axis runs 0–4 with 5 ticks; with highest 37 it starts with 11 ticks and
    // applyNiceNumbers rounds the range and the steps.
    countAxis->setRange(0, std::max(highest, 1));
    countAxis->setLabelFormat(QStringLiteral("%d"));
    // Up to ten, a tick per count; more, round steps.
    countAxis->setTickCount(std::min(std::max(highest, 1), kMostCountTicks) + 1);
    if (highest > kMostCountTicks) {
        countAxis->applyNiceNumbers();
    }
    // A horizontal chart swaps sides: categories run down the left and counts along the bottom.
    chart->addAxis(categoryAxis, horizontal ? Qt::AlignLeft : Qt::AlignBottom);
    chart->addAxis(countAxis, horizontal ? Qt::AlignBottom : Qt::AlignLeft);
    series->attachAxis(categoryAxis);
    series->attachAxis(countAxis);
    if (horizontal) {
        series->setBarWidth(kAnswerBarWidth);
    }
    // The legend is shown only when several sets need telling apart, as on the answer chart with
    // its three groups.
    chart->legend()->setVisible(sets.size() > 1);
    chart->legend()->setAlignment(Qt::AlignBottom);
    return chart;
}

// setChart releases the old chart without deleting it, so it is deleted here once the view holds
// the new one.
void showChart(QChartView* view, QChart* chart) {
    QChart* old = view->chart();
    view->setChart(chart);
    delete old;
}

// The theme's colours and the window's font, so that the charts look like the rest.
void colourChart(QChart* chart, const SkinColors& colours, const QFont& font) {
    const QColor text = WindowQColor(colours.FontColor);
    chart->setBackgroundBrush(WindowQColor(colours.BackgroundColor));
    chart->setTitleBrush(text);
    QFont titleFont = font;
    titleFont.setBold(true);
    chart->setTitleFont(titleFont);
    chart->legend()->setLabelColor(text);
    chart->legend()->setFont(font);
    // Only axes and series already on the chart are coloured, so this must run after each chart is
    // shown.
    for (QAbstractAxis* axis : chart->axes()) {
        axis->setLabelsBrush(text);
        axis->setLabelsFont(font);
        axis->setGridLineColor(WindowQColor(colours.LineColor));
        axis->setLinePenColor(WindowQColor(colours.LineColor));
    }
    const QList<QColor> barColours = {WindowQColor(colours.ActiveFontColor),
                                      WindowQColor(colours.TopPanelBackgroundColor),
                                      WindowQColor(colours.LineColor)};
    for (QAbstractSeries* series : chart->series()) {
        // Every chart in this window holds only bar series made by barChart.
        const QList<QBarSet*> sets = static_cast<QAbstractBarSeries*>(series)->barSets();
        for (qsizetype set = 0; set < sets.size(); ++set) {
            // Sets take the three colours in turn: all, upper group and lower group on the answer
            // chart. A fourth set would reuse the first colour.
            sets[set]->setColor(barColours[set % barColours.size()]);
            sets[set]->setBorderColor(barColours[set % barColours.size()]);
        }
    }
}

// A caption longer than 40 characters keeps 39 of them plus an ellipsis, 40 in all. The key's
// answer is prefixed with a tick.
QString answerCaption(const AnswerTally& tally) {
    QString caption = FromCp1251(AnswerForDisplay(tally.answer));
    if (caption.size() > kAnswerCaptionLength) {
        caption = caption.left(kAnswerCaptionLength - 1) + u'…';
    }
    return (tally.right ? QStringLiteral("✓ ") : QString()) + caption;
}

QPushButton* makeButton(const char* objectName, const QString& caption) {
    auto* button = new QPushButton(caption);
    button->setObjectName(QString::fromLatin1(objectName));
    return button;
}

}  // namespace

// Opens as its own top-level window even when it is given a parent; recolourCharts follows every
// theme change.
TfrmAnalysis::TfrmAnalysis(TTheme& theme, PromptService& prompts, QWidget* parent)
    : QWidget(parent, Qt::Window), theme_(theme), prompts_(prompts) {
    setObjectName(QStringLiteral("frmAnalysis"));
    setWindowTitle(QStringLiteral("Анализ результатов"));
    resize(kWindowSize);
    SetThemeRole(this, ThemeRole::Window);
    // The controls exist before the theme is connected, since recolourCharts works on the chart
    // views they create.
    buildControls();
    readTimer_ = new QTimer(this);
    connect(readTimer_, &QTimer::timeout, this, &TfrmAnalysis::readStep);
    connect(&theme_, &TTheme::applied, this, &TfrmAnalysis::recolourCharts);
    theme_.registerWindow(this);
}

TfrmAnalysis::~TfrmAnalysis() = default;

void TfrmAnalysis::buildControls() {
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(buildFolderRow());
    layout->addLayout(buildTestRow());
    layout->addLayout(buildProgressRow());
    layout->addWidget(buildTabs(), 1);
    // With nothing read yet, the exports and the test choice start disabled.
    enableExports();
}

QLayout* TfrmAnalysis::buildFolderRow() {
    cLabelFolders_ = new QLabel;
    cLabelFolders_->setObjectName(QStringLiteral("cLabelFolders"));
    cLabelFolders_->setWordWrap(true);
    cButtonAddFolder_ = makeButton("cButtonAddFolder", QStringLiteral("Добавить папку…"));
    auto* reread = makeButton("cButtonReread", QStringLiteral("Перечитать"));
    cButtonExportCsv_ = makeButton("cButtonExportCsv", QStringLiteral("Таблицы CSV…"));
    cButtonExportHtml_ = makeButton("cButtonExportHtml", QStringLiteral("Отчёт HTML…"));
    connect(cButtonAddFolder_, &QPushButton::clicked, this, &TfrmAnalysis::addFolder);
    // Re-reading starts over from the same folder list and drops all earlier figures.
    connect(reread, &QPushButton::clicked, this, &TfrmAnalysis::startReading);
    connect(cButtonExportCsv_, &QPushButton::clicked, this, &TfrmAnalysis::exportCsv);
    connect(cButtonExportHtml_, &QPushButton::clicked, this, &TfrmAnalysis::exportHtml);
    auto* row = new QHBoxLayout;
    row->addWidget(cLabelFolders_, 1);
    for (QPushButton* button : {cButtonAddFolder_, reread, cButtonExportCsv_, cButtonExportHtml_}) {
        row->addWidget(button);
    }
    return row;
}

QLayout* TfrmAnalysis::buildTestRow() {
    cComboTest_ = new QComboBox;
    cComboTest_->setObjectName(QStringLiteral("cComboTest"));
    SetThemeRole(cComboTest_, ThemeRole::TextBox);
    // Every change of the chosen test redraws every tab, including the change to index −1 when the
    // combo is cleared.
    connect(cComboTest_, &QComboBox::currentIndexChanged, this, &TfrmAnalysis::showTest);
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(QStringLiteral("Тест:")));
    row->addWidget(cComboTest_, 1);
    return row;
}

QLayout* TfrmAnalysis::buildProgressRow() {
    cProgressRead_ = new QProgressBar;
    cProgressRead_->setObjectName(QStringLiteral("cProgressRead"));
    // The bar reads e.g. "Чтение протоколов: 320 из 1500", built from its value and maximum.
    cProgressRead_->setFormat(QStringLiteral("Чтение протоколов: %v из %m"));
    cButtonCancel_ = makeButton("cButtonCancel", QStringLiteral("Отмена"));
    connect(cButtonCancel_, &QPushButton::clicked, this, &TfrmAnalysis::cancelReading);
    cLabelStatus_ = new QLabel;
    cLabelStatus_->setObjectName(QStringLiteral("cLabelStatus"));
    SetThemeRole(cLabelStatus_, ThemeRole::ActiveText);
    auto* row = new QHBoxLayout;
    row->addWidget(cProgressRead_, 1);
    row->addWidget(cButtonCancel_);
    row->addWidget(cLabelStatus_, 1);
    return row;
}

QWidget* TfrmAnalysis::buildTabs() {
    cTabs_ = new QTabWidget;
    cTabs_->setObjectName(QStringLiteral("cTabs"));
    cTabs_->addTab(buildSummaryTab(), QStringLiteral("Сводка"));
    cTabs_->addTab(buildQuestionsTab(), QStringLiteral("Вопросы"));
    cTableStudents_ =
        makeTable("cTableStudents",
                  {QStringLiteral("Имя"), QStringLiteral("Дата"), QStringLiteral("Время"),
                   QStringLiteral("Верно"), QStringLiteral("Процент"), QStringLiteral("Оценка")});
    cTabs_->addTab(cTableStudents_, QStringLiteral("Учащиеся"));
    cTabs_->addTab(buildGrid(), QStringLiteral("Учащиеся × вопросы"));
    cTableSkipped_ =
        makeTable("cTableSkipped", {QStringLiteral("Файл"), QStringLiteral("Причина")});
    cTabs_->addTab(cTableSkipped_, QStringLiteral("Пропущенные файлы"));
    return cTabs_;
}

// The grid uses a model over the test's figures instead of items, and single cells can be
// selected. Its row headers stay visible to name each student.
QWidget* TfrmAnalysis::buildGrid() {
    gridModel_ = new OutcomeGridModel(this);
    cTableMatrix_ = new QTableView;
    cTableMatrix_->setObjectName(QStringLiteral("cTableMatrix"));
    setUpTable(cTableMatrix_);
    cTableMatrix_->setModel(gridModel_);
    cTableMatrix_->verticalHeader()->setVisible(true);
    cTableMatrix_->horizontalHeader()->setStretchLastSection(false);
    cTableMatrix_->horizontalHeader()->setMinimumSectionSize(kGridColumnWidth);
    cTableMatrix_->setSelectionBehavior(QAbstractItemView::SelectItems);
    return cTableMatrix_;
}

QWidget* TfrmAnalysis::buildSummaryTab() {
    auto* page = new QWidget;
    SetThemeRole(page, ThemeRole::Window);
    cLabelSummary_ = new QLabel;
    cLabelSummary_->setObjectName(QStringLiteral("cLabelSummary"));
    cLabelSummary_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    cLabelSummary_->setWordWrap(true);
    cLabelSummary_->setFixedWidth(kSummaryWidth);
    cLabelSummary_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    cChartHistogram_ = makeChartView("cChartHistogram");
    cChartMarks_ = makeChartView("cChartMarks");
    auto* charts = new QVBoxLayout;
    charts->addWidget(cChartHistogram_, 1);
    charts->addWidget(cChartMarks_, 1);
    auto* layout = new QHBoxLayout(page);
    layout->addWidget(cLabelSummary_);
    layout->addLayout(charts, 1);
    return page;
}

QWidget* TfrmAnalysis::buildQuestionsTab() {
    auto* page = new QWidget;
    SetThemeRole(page, ThemeRole::Window);
    cTableQuestions_ = makeTable(
        "cTableQuestions", {QStringLiteral("№"), QStringLiteral("Вопрос"), QStringLiteral("Вид"),
                            QStringLiteral("n"), QStringLiteral("Доля верных"), QStringLiteral("D"),
                            QStringLiteral("r"), QStringLiteral("Замечания")});
    // currentCellChanged passes the new row first. The lambda keeps only that row, and row −1
    // clears the answer chart.
    connect(cTableQuestions_, &QTableWidget::currentCellChanged, this,
            [this](int row) { showAnswers(row); });
    cChartAnswers_ = makeChartView("cChartAnswers");
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(cTableQuestions_, 1);
    layout->addWidget(cChartAnswers_, 1);
    return page;
}

void TfrmAnalysis::open(const QStringList& folders) {
    folders_ = folders;
    show();
    raise();
    activateWindow();
    startReading();
}

// The dialog starts in the last folder added. A cancelled choice, or a folder already listed,
// reads nothing.
void TfrmAnalysis::addFolder() {
    const std::optional<QString> folder = prompts_.chooseFolder(
        {QStringLiteral("Папка с протоколами"), folders_.isEmpty() ? QString() : folders_.last()});
    if (!folder || folders_.contains(*folder)) {
        return;
    }
    folders_.append(*folder);
    startReading();
}

void TfrmAnalysis::startReading() {
    // Stops any batch in progress before the old results and collector are replaced.
    readTimer_->stop();
    QStringList shown;
    for (const QString& folder : folders_) {
        shown.append(QDir::toNativeSeparators(folder));
    }
    // Folders are shown with native separators, joined by "; ".
    cLabelFolders_->setText(QStringLiteral("Папки: ") + shown.join(QStringLiteral("; ")));
    tests_.clear();
    skipped_.clear();
    cComboTest_->clear();
    // With the combo cleared there is no current test, and showTest(−1) draws every tab empty from
    // a blank analysis.
    showTest(-1);
    showSkipped();
    // A new collector over the current folder list. Its file count sets the progress range, e.g. 0
    // to 1500.
    collector_ = std::make_unique<LogCollector>(folders_);
    cProgressRead_->setRange(0, collector_->fileCount());
    cProgressRead_->setValue(0);
    cProgressRead_->show();
    cButtonCancel_->show();
    showStatus(QString());
    enableExports();
    // A zero-interval timer calls readStep whenever the event loop is idle, one batch per call.
    readTimer_->start(0);
}

void TfrmAnalysis::readStep() {
    // kFilesPerStep files per tick: 1500 files take 47 ticks, and the last tick reads 28.
    collector_->readNext(kFilesPerStep);
    cProgressRead_->setValue(collector_->readCount());
    if (collector_->finished()) {
        finishReading();
    }
}

void TfrmAnalysis::finishReading() {
    readTimer_->stop();
    // take() hands over the collected logs and the skipped files before the collector is released.
    LogCollection collection = collector_->take();
    collector_.reset();
    cProgressRead_->hide();
    cButtonCancel_->hide();
    // All logs are analysed at once. tests_ holds one entry per test, in the same order as the
    // combo items added below.
    tests_ = AnalyseLogs(collection.logs);
    skipped_ = collection.skipped;
    showSkipped();
    // Adding the first item makes it current, which fires showTest(0).
    for (const TestAnalysis& test : tests_) {
        cComboTest_->addItem(TestTitle(test));
    }
    // The status counts logs read and files skipped; when no test was found, a single line says
    // nothing was read.
    showStatus(tests_.isEmpty() ? QStringLiteral("Ни одного протокола не прочитано.")
                                : QStringLiteral("Прочитано протоколов: %1; пропущено файлов: %2.")
                                      .arg(collection.logs.size())
                                      .arg(skipped_.size()));
    enableExports();
}

// Figures of a part of the logs would look like the class's: nothing is shown.
void TfrmAnalysis::cancelReading() {
    // There is nothing to cancel when no reading is under way, for example when the window closes
    // after reading has finished.
    if (!collector_) {
        return;
    }
    readTimer_->stop();
    // The counts are taken before the collector is dropped. tests_ stays empty, so the exports
    // stay disabled.
    const int read = collector_->readCount();
    const int total = collector_->fileCount();
    collector_.reset();
    cProgressRead_->hide();
    cButtonCancel_->hide();
    showStatus(QStringLiteral("Чтение прервано: прочитано файлов %1 из %2.").arg(read).arg(total));
}

void TfrmAnalysis::showStatus(const QString& text) {
    cLabelStatus_->setText(text);
    cLabelStatus_->setVisible(!text.isEmpty());
}

void TfrmAnalysis::enableExports() {
    const bool any = !tests_.isEmpty();
    cButtonExportCsv_->setEnabled(any);
    cButtonExportHtml_->setEnabled(any);
    cComboTest_->setEnabled(any);
}

const TestAnalysis* TfrmAnalysis::currentTest() const {
    const int index = cComboTest_->currentIndex();
    // Returns nullptr while the combo is empty or its index falls outside tests_, as during
    // reading.
    return index >= 0 && index < tests_.size() ? &tests_[index] : nullptr;
}

void TfrmAnalysis::showTest(int index) {
    // A static blank analysis lets index −1 draw every tab empty through the same code.
    static const TestAnalysis kNoTest;
    const TestAnalysis& test = index >= 0 && index < tests_.size() ? tests_[index] : kNoTest;
    showSummary(test);
    showQuestions(test);
    showStudents(test);
    showMatrix(test);
    recolourCharts();
}

void TfrmAnalysis::showSummary(const TestAnalysis& test) {
    QString text;
    // With no runs the summary text stays empty, but both charts are still drawn from empty
    // figures.
    if (test.summary.runs > 0) {
        text = QStringLiteral("<p><b>%1</b></p><table cellspacing=\"0\" cellpadding=\"3\">")
                   .arg(TestTitle(test).toHtmlEscaped());
        for (const auto& [caption, value] : SummaryFigures(test)) {
            // Caption and value are escaped because the summary label renders this as rich text.
            text += QStringLiteral("<tr><td>%1</td><td align=\"right\">%2</td></tr>")
                        .arg(caption.toHtmlEscaped(), value.toHtmlEscaped());
        }
        text += QStringLiteral("</table>");
    }
    cLabelSummary_->setText(text);
    showChart(cChartHistogram_,
              barChart(QStringLiteral("Распределение процентов"), HistogramLabels(),
                       {{QStringLiteral("Прохождений"), PercentHistogram(test)}}, false));
    QStringList marks;
    QList<int> runs;
    for (const MarkTally& mark : test.summary.marks) {
        // One bar per mark, in the order of test.summary.marks, each counting the runs that got
        // that mark.
        marks.append(MarkCaption(mark.markText));
        runs.append(mark.runs);
    }
    showChart(cChartMarks_, barChart(QStringLiteral("Оценки"), marks,
                                     {{QStringLiteral("Прохождений"), runs}}, false));
}

void TfrmAnalysis::showQuestions(const TestAnalysis& test) {
    QList<QList<QTableWidgetItem*>> rows;
    for (qsizetype index = 0; index < test.questions.size(); ++index) {
        const QuestionFigures& question = test.questions[index];
        QTableWidgetItem* number = countItem(question.number);
        // The question's index goes on the number cell because sorting moves rows; showAnswers
        // reads it back from column 0.
        number->setData(kQuestionIndexRole, static_cast<int>(index));
        QTableWidgetItem* flags = textItem(question.flags.join(QStringLiteral("; ")));
        if (!question.flags.isEmpty()) {
            // A question with any flags gets a warning mark before them, so it stands out in the
            // remarks column.
            flags->setText(QStringLiteral("⚠ ") + flags->text());
        }
        rows.append({number, textItem(FromCp1251(question.text)),
                     textItem(QString::fromLatin1(AnswerKindName(question.kind))),
                     countItem(question.shown), figureItem(question.facility),
                     figureItem(question.discrimination), figureItem(question.pointBiserial),
                     flags});
    }
    fillTable(cTableQuestions_, rows);
    // The question column is capped at 360 pixels; the cell's tooltip still shows the whole text.
    cTableQuestions_->setColumnWidth(1, std::min(cTableQuestions_->columnWidth(1), 360));
    // The table starts in rising question-number order.
    makeSortable(cTableQuestions_, 0, Qt::AscendingOrder);
    // Row −1 draws the placeholder chart until a question is picked.
    showAnswers(-1);
}

void TfrmAnalysis::showAnswers(int questionRow) {
    const TestAnalysis* test = currentTest();
    // questionRow is a row of the possibly sorted table; column 0 holds the number cell.
    QTableWidgetItem* number = questionRow >= 0 ? cTableQuestions_->item(questionRow, 0) : nullptr;
    if (test == nullptr || number == nullptr) {
        showChart(cChartAnswers_,
                  barChart(QStringLiteral("Выберите вопрос в таблице"), {}, {}, true));
        recolourCharts();
        return;
    }
    // The index stored by showQuestions maps the row back to the test's question.
    const QuestionFigures& question = test->questions[number->data(kQuestionIndexRole).toInt()];
    QStringList captions;
    BarSet overall{QStringLiteral("Все"), {}};
    BarSet upper{QStringLiteral("Верхняя группа"), {}};
    BarSet lower{QStringLiteral("Нижняя группа"), {}};
    // The horizontal chart draws its first category at the bottom: the list is turned over so
    // that it reads from the top as the log's order does.
    for (auto tally = question.answers.crbegin(); tally != question.answers.crend(); ++tally) {
        captions.append(answerCaption(*tally));
        overall.values.append(tally->overall);
        upper.values.append(tally->upper);
        lower.values.append(tally->lower);
    }
    // The title follows the answer kind: a choice question charts its answers, and other kinds
    // chart their frequent wrong answers.
    const QString title =
        IsChoiceKind(question.kind)
            ? QStringLiteral("Ответы на вопрос %1").arg(question.number)
            : QStringLiteral("Частые неверные ответы на вопрос %1").arg(question.number);
    // Three sets per answer: all runs, the upper group and the lower group, each holding counts.
    showChart(cChartAnswers_, barChart(title, captions, {overall, upper, lower}, true));
    recolourCharts();
}

void TfrmAnalysis::showStudents(const TestAnalysis& test) {
    QList<QList<QTableWidgetItem*>> rows;
    for (const StudentFigures& run : test.runs) {
        // Sorts by the moment in milliseconds. A run whose log name had no stamp sorts below every
        // dated run.
        auto* date =
            new FigureItem(RunDateText(run.taken),
                           run.taken.isValid() ? static_cast<double>(run.taken.toMSecsSinceEpoch())
                                               : kMissingFigure);
        date->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        // Shown as "17 из 20" but sorted by the right count alone.
        auto* right = new FigureItem(
            QStringLiteral("%1 из %2").arg(run.rightCount).arg(run.questionCount), run.rightCount);
        QTableWidgetItem* name = textItem(FromCp1251(run.userName));
        // The tooltip gives the log file's path instead of repeating the name.
        name->setToolTip(QDir::toNativeSeparators(run.path));
        rows.append(
            {name, date,
             new FigureItem(QString::fromLatin1(ClockText(run.elapsedSeconds)), run.elapsedSeconds),
             right, countItem(run.percent), textItem(MarkCaption(run.markText))});
    }
    fillTable(cTableStudents_, rows);
    // Students start sorted by percentage, highest first.
    makeSortable(cTableStudents_, 4, Qt::DescendingOrder);
}

void TfrmAnalysis::showMatrix(const TestAnalysis& test) {
    gridModel_->setTest(test);
    // Columns are resized after the reset, once the new questions are in the model.
    cTableMatrix_->resizeColumnsToContents();
}

void TfrmAnalysis::showSkipped() {
    QList<QList<QTableWidgetItem*>> rows;
    for (const SkippedFile& file : skipped_) {
        rows.append(QList<QTableWidgetItem*>{textItem(QDir::toNativeSeparators(file.path)),
                                             textItem(file.reason)});
    }
    fillTable(cTableSkipped_, rows);
    // The tab caption carries the count, e.g. "Пропущенные файлы (3)".
    cTabs_->setTabText(cTabs_->indexOf(cTableSkipped_),
                       QStringLiteral("Пропущенные файлы (%1)").arg(skipped_.size()));
}

void TfrmAnalysis::recolourCharts() {
    // Charts are replaced on every redraw, so their colours come from the theme each time; the
    // view's own background gets the window colour as well.
    for (QChartView* view : {cChartHistogram_, cChartMarks_, cChartAnswers_}) {
        colourChart(view->chart(), theme_.values().Colors, font());
        view->setBackgroundBrush(WindowQColor(theme_.values().Colors.BackgroundColor));
    }
}

// Asks once, about the first path that already exists. Yes allows replacing every file, and No
// stops the whole export. When no file exists, nothing is asked.
bool TfrmAnalysis::mayReplace(const QStringList& paths) {
    for (const QString& path : paths) {
        if (QFileInfo::exists(path)) {
            return prompts_.showMessage(PromptIcon::Question, ReplaceFileQuestion(path),
                                        PromptButtons::YesNo) == PromptAnswer::Yes;
        }
    }
    return true;
}

void TfrmAnalysis::exportCsv() {
    const TestAnalysis* test = currentTest();
    if (test == nullptr) {
        return;
    }
    const std::optional<SaveFileChoice> choice =
        prompts_.chooseSaveFile({QStringLiteral("результаты.csv"),
                                 {{QStringLiteral("Таблицы CSV (*.csv)"),
                                   {QStringLiteral("*.csv")},
                                   QStringLiteral("csv")}}});
    if (!choice) {
        return;
    }
    QString prefix = choice->path;
    // The export writes several files from one prefix, so a chosen "результаты.csv" becomes
    // "результаты", and CsvFilePaths derives each file name from that.
    if (prefix.endsWith(QStringLiteral(".csv"), Qt::CaseInsensitive)) {
        prefix.chop(4);
    }
    if (!mayReplace(CsvFilePaths(prefix))) {
        return;
    }
    // WriteCsvFiles gets the current test and all tests. A returned text is an error to show; no
    // value means the files were written.
    if (const std::optional<QString> error = WriteCsvFiles(prefix, *test, tests_)) {
        prompts_.showMessage(PromptIcon::Error, *error);
        return;
    }
    showStatus(QStringLiteral("Таблицы записаны: %1-*.csv").arg(QDir::toNativeSeparators(prefix)));
}

void TfrmAnalysis::exportHtml() {
    // The HTML report covers every test read, not only the chosen one, together with the skipped
    // files.
    if (tests_.isEmpty()) {
        return;
    }
    const std::optional<SaveFileChoice> choice =
        prompts_.chooseSaveFile({QStringLiteral("отчёт.htm"),
                                 {{QStringLiteral("Файл HTML (*.htm)"),
                                   {QStringLiteral("*.htm"), QStringLiteral("*.html")},
                                   QStringLiteral("htm")}}});
    // A cancelled dialog or a refused replacement writes nothing.
    if (!choice || !mayReplace({choice->path})) {
        return;
    }
    QString error;
    // On failure WriteFileAtomically returns false and fills in error, which is shown together
    // with the path.
    if (!WriteFileAtomically(choice->path, HtmlReport(tests_, skipped_), &error)) {
        prompts_.showMessage(PromptIcon::Error, FileFailureMessage(choice->path, error));
        return;
    }
    showStatus(QStringLiteral("Отчёт записан: %1").arg(QDir::toNativeSeparators(choice->path)));
}

// Closing cancels any reading under way, then emits closed() after the base handler has run.
void TfrmAnalysis::closeEvent(QCloseEvent* event) {
    cancelReading();
    QWidget::closeEvent(event);
    emit closed();
}

}  // namespace quilmar
