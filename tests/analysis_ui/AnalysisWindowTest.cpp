/*
 * Drives the analysis window TfrmAnalysis over the hand-computed class from ClassLogs.h plus one
 * file that is no log, and checks its tables, charts, labels and exports. The window reads step by
 * step, so each test calls open with the folders and then FinishReading. FinishReading pumps the
 * event loop until reading() is false, and only then are tests(), skipped() and the widgets filled
 * in. Widgets are found by object name through child. The fixture's prompts_ scripts the dialogs,
 * and its folder_ and theme_ switch the theme.
 */
#include "analysis/ui/TfrmAnalysis.h"

#include "FinishedReading.h"
#include "analysis/AnalysisExport.h"
#include "analysis/ClassLogs.h"
#include "support/Controls.h"
#include "support/DefaultThemeFixture.h"
#include "support/Screenshots.h"
#include "support/TempFolder.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QDir>
#include <QLabel>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>

#include <gtest/gtest.h>

#include <numeric>

namespace quilmar {
namespace {

using test::child;

// The hand-computed class of ClassLogs.h beside a file that is no log, read by the window.
class AnalysisWindowTest : public test::DefaultThemeFixture {
protected:
    void SetUp() override {
        // The fixture must be set up first, because theme_ and prompts_ come from it.
        test::DefaultThemeFixture::SetUp();
        test::WriteClassLogs(logs_);
        // This one file that is no log gives the skipped tab exactly one row.
        logs_.write(QStringLiteral("notes.txt"), "shopping list\r\n");
    }

    void readClass() {
        window_.open({logs_.path(QString())});
        test::FinishReading(window_);
    }

    QTableWidget* table(const char* name) const {
        return child<QTableWidget>(window_, QString::fromLatin1(name));
    }

    // The texts of one column, top to bottom, as the table shows them now.
    QStringList column(const char* tableName, int column) const {
        // A missing cell is read as an empty string, so the column keeps one entry per row.
        QTableWidget* shown = table(tableName);
        QStringList texts;
        for (int row = 0; row < shown->rowCount(); ++row) {
            texts.append(shown->item(row, column) ? shown->item(row, column)->text() : QString());
        }
        return texts;
    }

    QChart* chart(const char* name) const {
        return child<QChartView>(window_, QString::fromLatin1(name))->chart();
    }

    // The first bar set's values of the chart.
    QList<qreal> bars(const char* name) const {
        const auto series = chart(name)->series();
        if (series.isEmpty()) {
            return {};
        }
        // The first series is taken as a bar series, and its first set is read.
        const QBarSet* set = static_cast<QAbstractBarSeries*>(series.first())->barSets().first();
        QList<qreal> values;
        for (int index = 0; index < set->count(); ++index) {
            values.append(set->at(index));
        }
        return values;
    }

    void selectQuestion(int number) {
        // Rows move when a column is sorted, so the question is found by its number in column 0
        // rather than by its row.
        const QStringList numbers = column("cTableQuestions", 0);
        table("cTableQuestions")
            ->setCurrentCell(static_cast<int>(numbers.indexOf(QString::number(number))), 1);
    }

    test::TempFolder logs_;
    // The window is declared after logs_ and built from the fixture's theme_ and prompts_. Members
    // are constructed in declaration order.
    TfrmAnalysis window_{theme_, prompts_};
};

TEST_F(AnalysisWindowTest, TheTablesShowTheClassFigures) {
    readClass();
    ASSERT_EQ(window_.tests().size(), 1);
    // There are four questions, each answered by all five students.
    EXPECT_EQ(column("cTableQuestions", 0), (QStringList{"1", "2", "3", "4"}));
    EXPECT_EQ(column("cTableQuestions", 3), (QStringList{"5", "5", "5", "5"}));
    // The share of students right is 4/5, 3/5, 3/5 and 2/5, shown with a decimal comma.
    EXPECT_EQ(column("cTableQuestions", 4), (QStringList{"0,80", "0,60", "0,60", "0,40"}));
    EXPECT_EQ(column("cTableQuestions", 5), (QStringList{"1,00", "1,00", "1,00", "0,00"}));
    // Question 4 carries a note asking to check its key; question 1 has none.
    EXPECT_TRUE(column("cTableQuestions", 7)[3].contains(QStringLiteral("проверьте ключ")));
    EXPECT_EQ(column("cTableQuestions", 7)[0], QString());

    // The students are listed by percent, highest first. D and C tie at 50.
    EXPECT_EQ(column("cTableStudents", 0), (QStringList{"A", "B", "D", "C", "E"}));
    EXPECT_EQ(column("cTableStudents", 1)[0], QStringLiteral("02.03.2026 09:00:05"));
    EXPECT_EQ(column("cTableStudents", 2)[0], QStringLiteral("00:02:05"));
    EXPECT_EQ(column("cTableStudents", 3)[1], QStringLiteral("3 из 4"));
    EXPECT_EQ(column("cTableStudents", 4), (QStringList{"100", "75", "50", "50", "25"}));
    EXPECT_EQ(column("cTableStudents", 5)[0], QStringLiteral("5"));

    const QAbstractItemModel* grid =
        child<QTableView>(window_, QStringLiteral("cTableMatrix"))->model();
    ASSERT_EQ(grid->rowCount(), 5);
    ASSERT_EQ(grid->columnCount(), 4);
    EXPECT_EQ(grid->headerData(4, Qt::Vertical).toString(), QStringLiteral("E (25 %)"));
    // The wrong mark is the minus sign U+2212, not a hyphen.
    EXPECT_EQ(grid->index(4, 0).data().toString(), QStringLiteral("−")) << "E got question 1 wrong";
    EXPECT_EQ(grid->index(0, 0).data().toString(), QStringLiteral("+"));
    // A right cell and a wrong cell must differ in background.
    EXPECT_NE(grid->index(0, 0).data(Qt::BackgroundRole),
              grid->index(4, 0).data(Qt::BackgroundRole));

    const QString summary = child<QLabel>(window_, QStringLiteral("cLabelSummary"))->text();
    // The mean is (100 + 75 + 50 + 50 + 25) / 5 = 60.
    EXPECT_TRUE(summary.contains(QStringLiteral("60,0"))) << "the mean";
    EXPECT_TRUE(summary.contains(QStringLiteral("0,21"))) << "KR-20";
    // There are ten bins of 10 percent each. 25 falls in bin 2, both 50s in bin 5, 75 in bin 7,
    // and 100 in the last bin, 9.
    EXPECT_EQ(bars("cChartHistogram"), (QList<qreal>{0, 0, 1, 0, 0, 2, 0, 1, 0, 1}));
    EXPECT_EQ(bars("cChartMarks"), (QList<qreal>{1, 1, 3}));

    // The path is shown with the system's separators.
    EXPECT_EQ(column("cTableSkipped", 0),
              QStringList{QDir::toNativeSeparators(logs_.path(QStringLiteral("notes.txt")))});
    EXPECT_FALSE(column("cTableSkipped", 1)[0].isEmpty()) << "the reason";
}

TEST_F(AnalysisWindowTest, ColumnsSortByTheirFiguresBothWays) {
    readClass();
    QTableWidget* questions = table("cTableQuestions");
    // Ascending by column 4 gives 0,40 (question 4), then the two 0,60 ties with 2 before 3, then
    // 0,80 (question 1).
    questions->sortByColumn(4, Qt::AscendingOrder);
    EXPECT_EQ(column("cTableQuestions", 0), (QStringList{"4", "2", "3", "1"}));
    questions->sortByColumn(6, Qt::DescendingOrder);
    EXPECT_EQ(column("cTableQuestions", 0), (QStringList{"1", "2", "3", "4"}));
    QTableWidget* students = table("cTableStudents");
    students->sortByColumn(0, Qt::AscendingOrder);
    EXPECT_EQ(column("cTableStudents", 0), (QStringList{"A", "B", "C", "D", "E"}));
    // Ascending by date puts D's run first and A's last.
    students->sortByColumn(1, Qt::AscendingOrder);
    EXPECT_EQ(column("cTableStudents", 0), (QStringList{"D", "C", "E", "B", "A"}));
}

TEST_F(AnalysisWindowTest, SelectingAQuestionShowsItsAnswersEvenAfterSorting) {
    readClass();
    table("cTableQuestions")->sortByColumn(4, Qt::AscendingOrder);
    // Question 2 has left its original row after sorting, and selecting it by number must still
    // show its own answers.
    selectQuestion(2);
    EXPECT_EQ(chart("cChartAnswers")->title(), QStringLiteral("Ответы на вопрос 2"));
    const QList<qreal> overall = bars("cChartAnswers");
    EXPECT_EQ(overall.size(), 3) << "2 and 5; 2; 2 and 4";
    // The three distinct answers add up to all five students.
    EXPECT_EQ(std::accumulate(overall.cbegin(), overall.cend(), 0.0), 5.0);
    auto* axis = static_cast<QBarCategoryAxis*>(chart("cChartAnswers")->axes(Qt::Vertical)[0]);
    // The key's bar carries a ✓ mark, and the list answer is shown on one line.
    EXPECT_TRUE(axis->categories().contains(QStringLiteral("✓ 2; 5"))) << "the key is marked";

    selectQuestion(3);
    // For question 3 the chart switches to the frequent wrong answers only, and there are two of
    // them.
    EXPECT_EQ(chart("cChartAnswers")->title(),
              QStringLiteral("Частые неверные ответы на вопрос 3"));
    EXPECT_EQ(bars("cChartAnswers").size(), 2) << "питер and нск";
}

TEST_F(AnalysisWindowTest, CancelStopsTheReadingAndShowsNoFigures) {
    // The 100 extra logs of F have names without stamps. With the five class logs and notes.txt,
    // that makes 106 files.
    for (int copy = 0; copy < 100; ++copy) {
        test::writeLog(
            logs_, QStringLiteral("more-%1.txt").arg(copy),
            test::classRun(u"F", {test::capital(true), test::primes({1, 3}),
                                  test::russianCapital(u"москва"), test::roundEarth(true)}));
    }
    window_.open({logs_.path(QString())});
    ASSERT_TRUE(window_.reading());
    // A single round of events lets the reading start, so the cancel comes partway through.
    QCoreApplication::processEvents();
    test::click(child(window_, QStringLiteral("cButtonCancel")));
    EXPECT_FALSE(window_.reading());
    EXPECT_TRUE(window_.tests().isEmpty());
    EXPECT_EQ(table("cTableStudents")->rowCount(), 0);
    const QString status = child<QLabel>(window_, QStringLiteral("cLabelStatus"))->text();
    // The status names the total of 106 but not "106 из", so not every file had been read.
    EXPECT_TRUE(status.startsWith(QStringLiteral("Чтение прервано: прочитано файлов ")) &&
                status.endsWith(QStringLiteral(" из 106.")) && !status.contains(u"106 из"))
        << status.toStdString();
    EXPECT_FALSE(child(window_, QStringLiteral("cButtonExportCsv"))->isEnabled());

    test::click(child(window_, QStringLiteral("cButtonReread")));
    test::FinishReading(window_);
    ASSERT_EQ(window_.tests().size(), 1);
    // A full re-read takes the five class runs and the 100 extra ones.
    EXPECT_EQ(window_.tests()[0].runs.size(), 105);
}

TEST_F(AnalysisWindowTest, AnAddedFolderIsReadWithTheOthers) {
    readClass();
    test::TempFolder second;
    test::writeLog(second, QStringLiteral("2026-03-03_10-00-00_F.txt"),
                   test::classRun(u"F", {test::capital(false), test::primes({1, 3}),
                                         test::russianCapital(u"москва"), test::roundEarth(true)}));
    // The scripted folder choice answers the folder dialog that the add button opens.
    prompts_.scriptFolderChoices({second.path(QString())});
    test::click(child(window_, QStringLiteral("cButtonAddFolder")));
    test::FinishReading(window_);
    ASSERT_EQ(window_.tests().size(), 1);
    // The five class runs plus F's run make six.
    EXPECT_EQ(window_.tests()[0].runs.size(), 6);
    EXPECT_TRUE(child<QLabel>(window_, QStringLiteral("cLabelFolders"))
                    ->text()
                    .contains(QDir::toNativeSeparators(second.path(QString()))));
}

TEST_F(AnalysisWindowTest, ExportsWriteTheLibrarysCsvAndHtmlAndAskBeforeReplacing) {
    readClass();
    test::TempFolder out;
    // One CSV choice produces four files, named from the chosen base "класс" with a suffix each;
    // the second choice is the HTML report.
    prompts_.scriptSaveChoices({SaveFileChoice{out.path(QStringLiteral("класс.csv")), 0},
                                SaveFileChoice{out.path(QStringLiteral("отчёт.htm")), 0}});
    test::click(child(window_, QStringLiteral("cButtonExportCsv")));
    test::click(child(window_, QStringLiteral("cButtonExportHtml")));
    const TestAnalysis& test = window_.tests()[0];
    EXPECT_EQ(out.read(QStringLiteral("класс-questions.csv")), QuestionsCsv(test));
    EXPECT_EQ(out.read(QStringLiteral("класс-students.csv")), StudentsCsv(test));
    EXPECT_EQ(out.read(QStringLiteral("класс-matrix.csv")), MatrixCsv(test));
    EXPECT_EQ(out.read(QStringLiteral("класс-summary.csv")), SummaryCsv(window_.tests()));
    EXPECT_EQ(out.read(QStringLiteral("отчёт.htm")),
              HtmlReport(window_.tests(), window_.skipped()));
    // None of the files existed before, so no question was asked.
    EXPECT_TRUE(prompts_.shown().isEmpty());

    out.write(QStringLiteral("класс-questions.csv"), "kept");
    prompts_.scriptSaveChoices({SaveFileChoice{out.path(QStringLiteral("класс.csv")), 0}});
    // When the questions file already exists, the replace question is asked once. Answering No
    // leaves the file as it was.
    prompts_.scriptAnswers({PromptAnswer::No});
    test::click(child(window_, QStringLiteral("cButtonExportCsv")));
    EXPECT_EQ(prompts_.shownTexts(),
              QStringList{ReplaceFileQuestion(out.path(QStringLiteral("класс-questions.csv")))});
    EXPECT_EQ(out.read(QStringLiteral("класс-questions.csv")), "kept");
}

TEST_F(AnalysisWindowTest, ChartsTakeTheThemeColours) {
    readClass();
    // After switching to the dark theme and applying it, the charts must take its background and
    // font colours.
    folder_.setActiveTheme(QStringLiteral("Тёмная"));
    ASSERT_TRUE(theme_.ApplyTheme());
    const SkinColors& colours = theme_.values().Colors;
    for (const char* name : {"cChartHistogram", "cChartMarks", "cChartAnswers"}) {
        EXPECT_EQ(chart(name)->backgroundBrush().color(), WindowQColor(colours.BackgroundColor))
            << name;
        EXPECT_EQ(chart(name)->titleBrush().color(), WindowQColor(colours.FontColor)) << name;
    }
    EXPECT_EQ(window_.palette().color(QPalette::Window), WindowQColor(colours.BackgroundColor));
}

TEST_F(AnalysisWindowTest, EveryTabIsPhotographed) {
    readClass();
    window_.resize(1040, 720);
    auto* tabs = child<QTabWidget>(window_, QStringLiteral("cTabs"));
    selectQuestion(2);
    const QStringList names = {"analysis-summary.png", "analysis-questions.png",
                               "analysis-students.png", "analysis-matrix.png",
                               "analysis-skipped.png"};
    // There must be one picture name for each of the five tabs, in tab order.
    ASSERT_EQ(tabs->count(), names.size());
    for (int tab = 0; tab < tabs->count(); ++tab) {
        tabs->setCurrentIndex(tab);
        test::SaveScreenshot(window_, names[tab]);
    }
}

}  // namespace
}  // namespace quilmar
