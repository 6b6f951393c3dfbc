#pragma once

#include "analysis/ItemAnalysis.h"
#include "analysis/LogCollection.h"

#include <QList>
#include <QStringList>
#include <QWidget>

#include <memory>

class QChart;
class QChartView;
class QComboBox;
class QLabel;
class QLayout;
class QProgressBar;
class QPushButton;
class QTabWidget;
class QTableView;
class QTableWidget;
class QTimer;

namespace quilmar {

class OutcomeGridModel;
class PromptService;
class TTheme;

// "Анализ результатов": the logs of the chosen folders read a few files at a time, with a
// progress bar and Cancel, then the figures of one test at a time in four tabs (summary,
// questions, students, the students × questions grid), the skipped files with their reasons,
// and the exports of the analysis library.
class TfrmAnalysis final : public QWidget {
    Q_OBJECT

public:
    TfrmAnalysis(TTheme& theme, PromptService& prompts, QWidget* parent = nullptr);
    ~TfrmAnalysis() override;

    // Shows the window and reads the logs of these folders afresh.
    void open(const QStringList& folders);

    bool reading() const { return collector_ != nullptr; }
    const QList<TestAnalysis>& tests() const { return tests_; }
    const QList<SkippedFile>& skipped() const { return skipped_; }

    // The buttons' actions, also for tests.
    void addFolder();
    void cancelReading();
    void exportCsv();
    void exportHtml();

signals:
    void closed();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void buildControls();
    QLayout* buildFolderRow();
    QLayout* buildTestRow();
    QLayout* buildProgressRow();
    QWidget* buildTabs();
    QWidget* buildGrid();
    QWidget* buildSummaryTab();
    QWidget* buildQuestionsTab();
    void startReading();
    void readStep();
    void finishReading();
    void showStatus(const QString& text);
    void enableExports();
    // The tables and charts of the test chosen in the list.
    void showTest(int index);
    void showSummary(const TestAnalysis& test);
    void showQuestions(const TestAnalysis& test);
    void showStudents(const TestAnalysis& test);
    void showMatrix(const TestAnalysis& test);
    void showSkipped();
    void showAnswers(int questionRow);
    void recolourCharts();
    const TestAnalysis* currentTest() const;
    // Asks before a save replaces a file; false when the user keeps it.
    bool mayReplace(const QStringList& paths);

    TTheme& theme_;
    PromptService& prompts_;
    QStringList folders_;
    std::unique_ptr<LogCollector> collector_;
    QTimer* readTimer_ = nullptr;
    QList<TestAnalysis> tests_;
    QList<SkippedFile> skipped_;

    QLabel* cLabelFolders_ = nullptr;
    QLabel* cLabelStatus_ = nullptr;
    QComboBox* cComboTest_ = nullptr;
    QPushButton* cButtonAddFolder_ = nullptr;
    QPushButton* cButtonExportCsv_ = nullptr;
    QPushButton* cButtonExportHtml_ = nullptr;
    QProgressBar* cProgressRead_ = nullptr;
    QPushButton* cButtonCancel_ = nullptr;
    QTabWidget* cTabs_ = nullptr;
    QLabel* cLabelSummary_ = nullptr;
    QChartView* cChartHistogram_ = nullptr;
    QChartView* cChartMarks_ = nullptr;
    QTableWidget* cTableQuestions_ = nullptr;
    QChartView* cChartAnswers_ = nullptr;
    QTableWidget* cTableStudents_ = nullptr;
    OutcomeGridModel* gridModel_ = nullptr;
    QTableView* cTableMatrix_ = nullptr;
    QTableWidget* cTableSkipped_ = nullptr;
};

}  // namespace quilmar
