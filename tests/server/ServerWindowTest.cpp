/*
 * Exercises the server's main window TfrmMain with a real TStationListener, a
 * RecordingPromptService that scripts dialog answers and records what was shown, and a clock fixed
 * at kNow. Messages reach the window through TestStation sockets, which need the event loop to
 * run, or directly through applyMessage. The helpers find controls by object name and read grid
 * cells, status panels and painted pixels. The tests cover layout, row colours, totals, the
 * problem panel, sorting, and the save, print, clear and close buttons, with every file written
 * inside a TempFolder.
 */
#include "server/ui/TfrmMain.h"

#include "base/Cp1251.h"
#include "server/HtmlReport.h"
#include "server/StationListener.h"
#include "server/TextReport.h"
#include "support/RecordingPromptService.h"
#include "support/TempFolder.h"

#include "MonitorLoad.h"
#include "StationMessages.h"
#include "TestStation.h"

#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QProgressBar>
#include <QStatusBar>
#include <QTableView>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <vector>

namespace quilmar {
namespace {

using test::StationMessage;

constexpr int kWaitMs = 5000;
constexpr int kTextFilter = 0;
constexpr int kHtmlFilter = 1;
// A fixed clock makes the times in the problem tooltip and the reports repeatable, such as
// 09:05:07 below.
const QDateTime kNow(QDate(2025, 3, 3), QTime(9, 5, 7));

template <typename Control = QWidget>
Control* child(const QWidget& window, const char* name) {
    // When no control has the name, a test failure naming it is recorded.
    auto* found = window.findChild<Control*>(QString::fromLatin1(name));
    EXPECT_NE(found, nullptr) << name;
    return found;
}

// The trailing newline keeps "/Type /Pages" from being counted, so only page objects are counted.
int pdfPages(const QByteArray& pdf) { return static_cast<int>(pdf.count("/Type /Page\n")); }

class ServerWindowTest : public ::testing::Test {
protected:
    // Port 0 picks a free port, and waiting for exposure makes geometry and grabs reflect a
    // laid-out window.
    void SetUp() override {
        ASSERT_TRUE(listener_.listen(0));
        window_.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window_));
    }

    QTableView* grid() const { return child<QTableView>(window_, "cGridViewMain"); }
    QString cell(int row, int column) const {
        return grid()->model()->index(row, column).data().toString();
    }
    QString panel(const char* name) const { return child<QLabel>(window_, name)->text(); }
    // cImageState1 is visible while messages are arriving and hidden once the window is idle.
    bool receiving() const { return !child<QLabel>(window_, "cImageState1")->isHidden(); }

    // A colour the grid painted inside a cell, at a fraction of its width.
    QColor paintedIn(int row, int column, double across = 0.5) const {
        const QRect rect = grid()->visualRect(grid()->model()->index(row, column));
        const QImage image = grid()->viewport()->grab().toImage();
        return image.pixelColor(rect.left() + static_cast<int>(rect.width() * across),
                                rect.center().y());
    }

    void save(const QString& name, int filter) {
        // One save-dialog answer, a path and a filter index, is scripted before the click that
        // opens the dialog.
        prompts_.scriptSaveChoices({SaveFileChoice{folder_.path(name), filter}});
        child<QToolButton>(window_, "cToolButtonSave")->click();
    }

    void clickHeader(int column) const {
        QHeaderView* header = grid()->horizontalHeader();
        // Clicks 5 pixels into the section, at y 9, the middle of the 18-pixel header.
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                          QPoint(header->sectionViewportPosition(column) + 5, 9));
    }

    test::TempFolder folder_;
    TStationListener listener_;
    test::RecordingPromptService prompts_;
    // Members are built in declaration order, so listener_ and prompts_ exist before window_ is
    // given them.
    TfrmMain window_{listener_, prompts_, [] { return kNow; }};
};

TEST_F(ServerWindowTest, HasTheDescribedWindowToolbarsAndStatusBar) {
    EXPECT_EQ(window_.windowTitle(), QStringLiteral("Quilmar 2 - Сервер"));
    EXPECT_EQ(window_.size(), QSize(927, 602));
    EXPECT_EQ(window_.minimumSize(), QSize(927, 602));
    const std::pair<const char*, const char16_t*> hints[] = {
        {"cToolButtonSave", u"Сохранить отчет в текущем виде"},
        {"cToolButtonPrint", u"Напечатать отчет в текущем виде"},
        {"cToolButtonClear", u"Очистить отчет"},
        {"cToolButtonClose", u"Закрыть"},
    };
    for (const auto& [name, hint] : hints) {
        auto* button = child<QToolButton>(window_, name);
        EXPECT_EQ(button->toolTip(), QString::fromUtf16(hint));
        EXPECT_TRUE(button->autoRaise());
        EXPECT_FALSE(button->icon().isNull());
    }
    // The close button sits at the far right, past x 850 of the 927-pixel window.
    EXPECT_GT(child(window_, "cToolButtonClose")->mapTo(&window_, QPoint()).x(), 850);

    const auto* bar = child<QStatusBar>(window_, "cStatusBar");
    EXPECT_EQ(bar->geometry().bottom(), window_.height() - 1);
    // The panels lie edge to edge: 0 + 180 = 180 and 180 + 314 = 494.
    EXPECT_EQ(child(window_, "cStatusPanelInProgress")->geometry(), QRect(0, 0, 180, 20));
    EXPECT_EQ(child(window_, "cStatusPanelProgress")->geometry(), QRect(180, 0, 314, 20));
    EXPECT_EQ(child(window_, "cStatusPanelState")->geometry(), QRect(494, 0, 50, 20));
    EXPECT_EQ(panel("cStatusPanelInProgress"), QStringLiteral("В процессе тестирования: 0"));
    EXPECT_EQ(panel("cStatusPanelProgress"), QStringLiteral("Общий прогресс: 0%"));
    EXPECT_EQ(panel("cStatusPanelState"), QString());
    const auto* progress = child<QProgressBar>(window_, "cProgressBarTotal");
    // The progress bar spans x 320 to 488, inside the progress panel, which runs from 180 to 493.
    EXPECT_EQ(progress->geometry(), QRect(320, 4, 169, 12));
    EXPECT_EQ(progress->minimum(), 0);
    EXPECT_EQ(progress->maximum(), 100);
    EXPECT_EQ(child(window_, "cImageState0")->geometry(), QRect(504, 1, 17, 17));
    EXPECT_FALSE(receiving());
    const auto* timer = window_.findChild<QTimer*>(QStringLiteral("cTimerState"));
    ASSERT_NE(timer, nullptr);
    EXPECT_EQ(timer->interval(), 200);
    // The indicator timer runs every 200 ms, but only once messages arrive.
    EXPECT_FALSE(timer->isActive());
}

TEST_F(ServerWindowTest, TheGridHasTheColumnsAndFillsItsWidth) {
    const QHeaderView* header = grid()->horizontalHeader();
    EXPECT_EQ(header->height(), 18);
    // A width of 0 marks a column without a fixed width; those columns share whatever width is
    // left.
    const std::pair<const char16_t*, int> columns[] = {{u"#", 30},
                                                       {u"ID", 70},
                                                       {u"Имя", 0},
                                                       {u"Название теста", 0},
                                                       {u"Время", 60},
                                                       {u"Выполнено вопросов", 40},
                                                       {u"Процент выполнения", 40},
                                                       {u"Выполнено", 0},
                                                       {u"Верных ответов", 40},
                                                       {u"Процент верных", 40},
                                                       {u"Верных", 0},
                                                       {u"Неверных ответов", 40},
                                                       {u"Процент неверных", 40},
                                                       {u"Неверных", 0}};
    ASSERT_EQ(grid()->model()->columnCount(), 14);
    const auto checkWidths = [&] {
        int total = 0;
        for (int column = 0; column < 14; ++column) {
            const auto& [caption, fixedWidth] = columns[column];
            EXPECT_EQ(grid()->model()->headerData(column, Qt::Horizontal).toString(),
                      QString::fromUtf16(caption));
            if (fixedWidth > 0) {
                EXPECT_EQ(grid()->columnWidth(column), fixedWidth) << column;
            }
            total += grid()->columnWidth(column);
        }
        // The columns fill the viewport exactly, with no gap or overflow.
        EXPECT_EQ(total, grid()->viewport()->width());
    };
    checkWidths();
    EXPECT_NEAR(grid()->columnWidth(2), 150, 2);
    EXPECT_NEAR(grid()->columnWidth(7), 90, 2);

    window_.resize(1450, 700);
    // A zero wait lets the resize and the new layout be processed before widths are read.
    QTest::qWait(0);
    checkWidths();
    // The window grows by 1450 - 927 = 523 pixels, which goes to the columns without a fixed
    // width, while checkWidths confirms that fixed columns keep theirs.
    EXPECT_NEAR(grid()->columnWidth(2), 150 + 523 * 150 / 523, 4) << "the spare width is shared";
    EXPECT_NEAR(grid()->columnWidth(13), 90 + 523 * 90 / 523, 4);
}

TEST_F(ServerWindowTest, MessagesFromTheNetworkUpdateRowsTotalsAndIndicator) {
    test::TestStation a(listener_.port());
    test::TestStation b(listener_.port());
    // Two messages in one write must both be applied; the wait reads column 5, the answered count.
    a.send(StationMessage("PC-01", {"0", "8", "0", {}}) +
           StationMessage("PC-01", {"1", "8", "1", "false"}));
    ASSERT_TRUE(QTest::qWaitFor([&] { return cell(0, 5) == QStringLiteral("1"); }, kWaitMs));
    b.send(StationMessage("PC-02", {"0", "8", "0", {}}, Cp1251(u"Петрова")) +
           StationMessage("PC-02", {"3", "8", "2", "true"}, Cp1251(u"Петрова")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return cell(1, 5) == QStringLiteral("3"); }, kWaitMs));

    EXPECT_EQ(cell(0, 0), QStringLiteral("1"));
    // 1 of 8 is 12.5 and shows as 12%; 3 of 8 is 37.5 and shows as 38%.
    EXPECT_EQ(cell(0, 6), QStringLiteral("12%"));
    EXPECT_EQ(cell(1, 0), QStringLiteral("2"));
    EXPECT_EQ(cell(1, 2), QStringLiteral("Петрова"));
    EXPECT_EQ(cell(1, 6), QStringLiteral("38%"));
    EXPECT_EQ(grid()->rowHeight(0), 16);
    // PC-02's last message finished its run, so only PC-01 is in progress.
    EXPECT_EQ(panel("cStatusPanelInProgress"), QStringLiteral("В процессе тестирования: 1"));
    // Overall progress counts answered questions over all questions: (1 + 3) / (8 + 8) = 25%.
    EXPECT_EQ(panel("cStatusPanelProgress"), QStringLiteral("Общий прогресс: 25%"));
    EXPECT_EQ(child<QProgressBar>(window_, "cProgressBarTotal")->value(), 25);

    EXPECT_TRUE(receiving());
    EXPECT_TRUE(child<QLabel>(window_, "cImageState0")->isHidden());
    // Without new messages the indicator must go idle within the wait.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !receiving(); }, kWaitMs)) << "idle again";
    EXPECT_FALSE(child<QLabel>(window_, "cImageState0")->isHidden());
}

TEST_F(ServerWindowTest, FinishedRowsAreLightBlueAndBarsShowTheirPercentages) {
    window_.applyMessage(StationMessage("A", {"8", "8", "4", "true"}));
    window_.applyMessage(StationMessage("B", {"1", "8", "1", "false"}));
    // Row 0 finished and is painted light blue, and row 1, still running, keeps the base colour.
    EXPECT_EQ(paintedIn(0, 2), QColor(113, 222, 255));
    EXPECT_EQ(paintedIn(1, 2), grid()->palette().color(QPalette::Base));
    // Row 0 answered 8 of 8, so the bar in column 7 is filled almost to its right edge.
    EXPECT_EQ(paintedIn(0, 7, 0.9), grid()->palette().color(QPalette::Highlight));
    // 4 right of 8 fills half the green bar, and 4 wrong fills a quarter of the pink one at least.
    EXPECT_EQ(paintedIn(0, 10, 0.25), QColor(153, 255, 51));
    EXPECT_EQ(paintedIn(0, 10, 0.75), QColor(Qt::white)) << "50% fills half the bar";
    EXPECT_EQ(paintedIn(0, 13, 0.25), QColor(255, 51, 153));
}

TEST_F(ServerWindowTest, AMessageThatCannotBeAppliedIsReportedInTheStatusBarOnly) {
    window_.applyMessage(StationMessage("PC-01", {"2", "4", "1", "false"}));
    // The window is made idle first so that the failed message can be seen not to restart the
    // indicator.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !receiving(); }, kWaitMs));
    // A total of 0 questions cannot be applied, and the error reports qtotal = 0.
    window_.applyMessage(StationMessage("PC-07", {"1", "0", "1", "true"}));

    EXPECT_EQ(panel("cStatusPanelProblem"),
              QStringLiteral("Не применено сообщений: 1 (последнее: «PC-07»)"));
    const QString problem = child<QLabel>(window_, "cStatusPanelProblem")->toolTip();
    EXPECT_TRUE(
        problem.contains(QStringLiteral("09:05:07 Сообщение станции «PC-07» не применено: "
                                        "qtotal = 0")))
        << problem.toStdString();
    EXPECT_TRUE(prompts_.shown().isEmpty());
    EXPECT_EQ(grid()->model()->rowCount(), 2) << "the new row stays";
    // 50% is PC-01's 2 of 4 alone, since the failed message did not refresh the totals.
    EXPECT_EQ(panel("cStatusPanelProgress"), QStringLiteral("Общий прогресс: 50%"))
        << "the totals were not refreshed";
    EXPECT_FALSE(receiving());

    window_.applyMessage(StationMessage("PC-07", {"4", "4", "1", "true"}));
    // The next valid message refreshes them: (2 + 4) / (4 + 4) = 75%.
    EXPECT_EQ(panel("cStatusPanelProgress"), QStringLiteral("Общий прогресс: 75%"));
    EXPECT_TRUE(receiving());
}

// A workstation that connected again only for its last message: its run has ended.
TEST_F(ServerWindowTest, AConnectionWhoseOnlyMessageEndsTheRunShowsItFinished) {
    test::TestStation station(listener_.port());
    station.send(StationMessage("PC-03", {"8", "8", "6", "true"}));
    // The row must come from a connection that sent only its finishing message and then closed.
    station.socket().disconnectFromHost();
    ASSERT_TRUE(QTest::qWaitFor([&] { return grid()->model()->rowCount() == 1; }, kWaitMs));
    EXPECT_EQ(cell(0, 5), QStringLiteral("8"));
    EXPECT_EQ(paintedIn(0, 2), QColor(113, 222, 255));
    EXPECT_EQ(panel("cStatusPanelInProgress"), QStringLiteral("В процессе тестирования: 0"));
}

// A classroom's worth of broken and malicious bytes: the window goes on and raises no dialog.
TEST_F(ServerWindowTest, AFloodOfBadBytesNeverStopsTheServer) {
    // A fixed seed makes the noise the same on every run.
    std::mt19937 random(7);
    const QByteArray alphabet("\x03\x04=idqnumtotalfinishtrue0123456789x");
    for (int stationNumber = 0; stationNumber < 8; ++stationNumber) {
        test::TestStation station(listener_.port());
        QByteArray noise;
        for (int byte = 0; byte < 20000; ++byte) {
            noise += alphabet[static_cast<int>(random() % alphabet.size())];
        }
        // After the noise, each station repeats a message with an empty id and a total of 0 fifty
        // times.
        station.send(noise + StationMessage("", {"1", "0", "0", {}}).repeated(50));
        station.socket().disconnectFromHost();
    }
    test::TestStation good(listener_.port());
    good.send(StationMessage("GOOD", {"0", "2", "0", {}}) +
              StationMessage("GOOD", {"2", "2", "2", "true"}));
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            const QAbstractItemModel* model = grid()->model();
            for (int row = 0; row < model->rowCount(); ++row) {
                if (cell(row, 1) == QStringLiteral("GOOD")) {
                    return cell(row, 6) == QStringLiteral("100%");
                }
            }
            return false;
        },
        kWaitMs));
    EXPECT_TRUE(prompts_.shown().isEmpty());
    const QString problems = child<QLabel>(window_, "cStatusPanelProblem")->toolTip();
    // The tooltip's last section, after its final blank line, may hold at most 20 lines.
    EXPECT_LE(problems.split(QStringLiteral("\n\n")).last().count(QLatin1Char('\n')), 19)
        << "the list of problems in full stays short";
}

// Bare id headers begin messages that never end: they make no row and hold no one up.
TEST_F(ServerWindowTest, BareIdHeadersMakeNoRowAndDelayNoStation) {
    // The senders stay alive in the vector, so their unfinished headers stay open while the good
    // station sends.
    std::vector<std::unique_ptr<test::TestStation>> senders;
    for (int sender = 0; sender < 8; ++sender) {
        senders.push_back(std::make_unique<test::TestStation>(listener_.port()));
        senders.back()->send(QByteArray("\x03id\x04=").repeated(20000));
    }
    test::TestStation good(listener_.port());
    good.send(StationMessage("GOOD", {"0", "2", "0", {}}) +
              StationMessage("GOOD", {"2", "2", "2", "true"}));
    ASSERT_TRUE(QTest::qWaitFor([&] { return cell(0, 6) == QStringLiteral("100%"); }, kWaitMs));
    // The short wait gives any extra row time to appear before rows are counted.
    QTest::qWait(100);
    EXPECT_EQ(grid()->model()->rowCount(), 1);
    EXPECT_EQ(cell(0, 1), QStringLiteral("GOOD"));
}

// After an attack the operator still sees what it did, however many other problems came
// after it.
TEST_F(ServerWindowTest, TheProblemPanelCountsEachKindWithWhereItLastCameFrom) {
    // 2976 distinct addresses 127.1.x.y with x = n / 250 and y = n % 250 + 1; for example, n =
    // 2975 gives 127.1.11.226.
    for (int refused = 0; refused < 2976; ++refused) {
        const QHostAddress from(
            QStringLiteral("127.1.%1.%2").arg(refused / 250).arg(refused % 250 + 1));
        emit listener_.problem(ConnectionRefusedProblem({from, 40000}, 1024));
    }
    // One more refusal makes 2977 and sets the last address shown to 127.1.3.7.
    emit listener_.problem(ConnectionRefusedProblem({QHostAddress("127.1.3.7"), 40001}, 1024));
    for (int dropped = 0; dropped < 30; ++dropped) {
        emit listener_.problem(MessageDroppedProblem("PC-" + QByteArray::number(dropped)));
    }
    const QString expected[] = {
        QStringLiteral("Не пришло целиком сообщений: 30 (последнее: «PC-29»)"),
        QStringLiteral("Отклонено подключений: 2977 (последнее: 127.1.3.7)"),
    };
    const auto* problems = child<QLabel>(window_, "cStatusPanelProblem");
    // The tooltip begins with the drop line and then the refusal line, each giving its count and
    // latest source.
    EXPECT_TRUE(problems->toolTip().startsWith(expected[0] + u'\n' + expected[1] + u'\n'))
        << problems->toolTip().toStdString();
    // The wider window gives the panel room to show both lines in its text, joined by "; ".
    window_.resize(1600, 640);
    EXPECT_EQ(problems->text(), expected[0] + QStringLiteral("; ") + expected[1]);
}

TEST_F(ServerWindowTest, AFullTableRefusesNewStationsAndSaysSoOnce) {
    for (int station = 0; station < kMaxStationRows + 2; ++station) {
        // Station ids run from 0, so id kMaxStationRows is the first station left out; the «5000»
        // check below relies on the cap being 5000.
        window_.applyMessage(StationMessage(QByteArray::number(station), {"1", "2", "1", "false"}));
    }
    EXPECT_EQ(grid()->model()->rowCount(), kMaxStationRows);
    const QString problems = child<QLabel>(window_, "cStatusPanelProblem")->toolTip();
    // The two stations over the cap produce one "не добавлена" entry, not one each.
    EXPECT_EQ(problems.count(QStringLiteral("не добавлена")), 1) << problems.toStdString();
    EXPECT_TRUE(problems.contains(QStringLiteral("«5000»"))) << "the first one left out";

    child<QToolButton>(window_, "cToolButtonClear")->click();
    // After clearing, a new station is admitted again.
    window_.applyMessage(StationMessage("new", {"1", "2", "1", "false"}));
    EXPECT_EQ(grid()->model()->rowCount(), 1);
}

TEST_F(ServerWindowTest, HeaderClicksSortTheRowsAndTheReportFollows) {
    window_.applyMessage(StationMessage("A", {"4", "8", "1", "false"}, "Cyril"));
    window_.applyMessage(StationMessage("B", {"1", "8", "1", "false"}, "anna"));
    window_.applyMessage(StationMessage("C", {"8", "8", "1", "true"}, "Boris"));
    EXPECT_EQ(window_.displayedRows(), (QList<int>{0, 1, 2}));
    clickHeader(6);
    // Column 6 is percent done: A has 4 of 8 (50%), B 1 of 8 (12%) and C 8 of 8 (100%).
    EXPECT_EQ(window_.displayedRows(), (QList<int>{1, 0, 2})) << "12% < 50% < 100%";
    clickHeader(6);
    EXPECT_EQ(window_.displayedRows(), (QList<int>{2, 0, 1}));
    clickHeader(6);
    // A third click on the same header restores arrival order.
    EXPECT_EQ(window_.displayedRows(), (QList<int>{0, 1, 2})) << "back to the order of arrival";
    clickHeader(2);
    // anna, Boris and Cyril sort as B, C, A once case is ignored.
    EXPECT_EQ(window_.displayedRows(), (QList<int>{1, 2, 0})) << "names without letter case";
    EXPECT_EQ(cell(0, 0), QStringLiteral("2")) << "rows keep their numbers";

    save(QStringLiteral("r.txt"), kTextFilter);
    // The saved report lists rows in the order shown.
    EXPECT_EQ(folder_.read(QStringLiteral("r.txt")), TextReport(window_.table(), {1, 2, 0}, kNow));
}

TEST_F(ServerWindowTest, SaveWritesTheChosenKindOfReport) {
    window_.applyMessage(StationMessage("A", {"4", "8", "1", "false"}));
    window_.applyMessage(StationMessage("<B>", {"8", "8", "7", "true"}));

    save(QStringLiteral("r.txt"), kTextFilter);
    ASSERT_EQ(prompts_.saveRequests().size(), 1);
    const SaveFileRequest& request = prompts_.saveRequests().first();
    // The dialog proposes report_server.txt and offers a text and an HTML filter, in that order.
    EXPECT_EQ(request.fileName, QStringLiteral("report_server.txt"));
    ASSERT_EQ(request.filters.size(), 2);
    EXPECT_EQ(request.filters[0].caption, QStringLiteral("Текстовый файл (*.txt)"));
    EXPECT_EQ(request.filters[0].extension, QStringLiteral("txt"));
    EXPECT_EQ(request.filters[1].caption, QStringLiteral("Файл HTML (*.htm)"));
    EXPECT_EQ(request.filters[1].patterns,
              (QStringList{QStringLiteral("*.htm"), QStringLiteral("*.html")}));
    EXPECT_EQ(request.filters[1].extension, QStringLiteral("htm"));
    EXPECT_EQ(folder_.read(QStringLiteral("r.txt")), TextReport(window_.table(), {0, 1}, kNow));

    // The name is used as chosen, whatever its extension.
    save(QStringLiteral("r.dat"), kHtmlFilter);
    EXPECT_EQ(folder_.read(QStringLiteral("r.dat")),
              HtmlReport(window_.table(), {0, 1}, window_.columnWidths()));
    EXPECT_TRUE(prompts_.shown().isEmpty());
}

TEST_F(ServerWindowTest, AnExistingFileIsReplacedOnlyWhenTheOperatorAgrees) {
    window_.applyMessage(StationMessage("A", {"4", "8", "1", "false"}));
    folder_.write(QStringLiteral("r.txt"), "old");
    // A scripted No keeps the old file, and exactly one Yes/No question is asked.
    prompts_.scriptAnswers({PromptAnswer::No});
    save(QStringLiteral("r.txt"), kTextFilter);
    EXPECT_EQ(folder_.read(QStringLiteral("r.txt")), "old");
    ASSERT_EQ(prompts_.shown().size(), 1);
    EXPECT_EQ(prompts_.shown().first().buttons, PromptButtons::YesNo);
    EXPECT_TRUE(prompts_.shown().first().text.contains(QStringLiteral("уже существует")));

    prompts_.scriptAnswers({PromptAnswer::Yes});
    save(QStringLiteral("r.txt"), kTextFilter);
    EXPECT_EQ(folder_.read(QStringLiteral("r.txt")), TextReport(window_.table(), {0}, kNow));
}

TEST_F(ServerWindowTest, AReportThatCannotBeWrittenIsReportedAndTheTableStays) {
    window_.applyMessage(StationMessage("A", {"4", "8", "1", "false"}));
    // The missing subfolder makes the write fail, and the error names the full path.
    save(QStringLiteral("missing/r.txt"), kTextFilter);
    ASSERT_EQ(prompts_.shown().size(), 1);
    EXPECT_EQ(prompts_.shown().first().icon, PromptIcon::Error);
    EXPECT_TRUE(
        prompts_.shown().first().text.contains(folder_.path(QStringLiteral("missing/r.txt"))));
    EXPECT_EQ(grid()->model()->rowCount(), 1);

    // No save answer is scripted, so the dialog is cancelled and nothing is written or shown.
    child<QToolButton>(window_, "cToolButtonSave")->click();  // cancelled: nothing happens
    EXPECT_EQ(prompts_.shown().size(), 1);
    EXPECT_TRUE(folder_.entries().isEmpty());
}

TEST_F(ServerWindowTest, PrintPutsEveryRowOnPagesOfThePdf) {
    for (int station = 0; station < 80; ++station) {
        window_.applyMessage(
            StationMessage("PC-" + QByteArray::number(station), {"1", "4", "1", "false"}));
    }
    prompts_.printToPdf(folder_.path(QStringLiteral("many.pdf")));
    child<QToolButton>(window_, "cToolButtonPrint")->click();
    const QByteArray many = folder_.read(QStringLiteral("many.pdf"));
    EXPECT_TRUE(many.startsWith("%PDF"));
    // 80 rows take two pages.
    EXPECT_EQ(pdfPages(many), 2) << "a landscape page at 600 dpi takes 50 rows of 86 pixels";

    child<QToolButton>(window_, "cToolButtonClear")->click();
    window_.applyMessage(StationMessage("A", {"1", "4", "1", "false"}));
    prompts_.printToPdf(folder_.path(QStringLiteral("one.pdf")));
    child<QToolButton>(window_, "cToolButtonPrint")->click();
    EXPECT_EQ(pdfPages(folder_.read(QStringLiteral("one.pdf"))), 1);
    EXPECT_TRUE(prompts_.shown().isEmpty());

    // An empty path cancels the print dialog: three dialogs were opened, but only two files were
    // written.
    prompts_.printToPdf({});  // cancelled
    child<QToolButton>(window_, "cToolButtonPrint")->click();
    EXPECT_EQ(prompts_.printDialogs(), 3);
    EXPECT_EQ(folder_.entries().size(), 2);
}

TEST_F(ServerWindowTest, APrinterThatCannotStartIsReported) {
    // A path inside a missing folder makes printing fail to start, which is reported as an error.
    prompts_.printToPdf(folder_.path(QStringLiteral("missing/report.pdf")));
    child<QToolButton>(window_, "cToolButtonPrint")->click();
    ASSERT_EQ(prompts_.shown().size(), 1);
    EXPECT_EQ(prompts_.shown().first().icon, PromptIcon::Error);
}

TEST_F(ServerWindowTest, ClearEmptiesTheTableAndTheNextMessageIsRowOne) {
    window_.applyMessage(StationMessage("A", {"4", "8", "1", "false"}));
    window_.applyMessage(StationMessage("B", {"8", "8", "7", "true"}));
    child<QToolButton>(window_, "cToolButtonClear")->click();
    EXPECT_TRUE(prompts_.shown().isEmpty()) << "without asking";
    EXPECT_EQ(grid()->model()->rowCount(), 0);
    EXPECT_EQ(panel("cStatusPanelInProgress"), QStringLiteral("В процессе тестирования: 0"));
    EXPECT_EQ(panel("cStatusPanelProgress"), QStringLiteral("Общий прогресс: 0%"));
    EXPECT_EQ(child<QProgressBar>(window_, "cProgressBarTotal")->value(), 0);

    window_.applyMessage(StationMessage("B", {"2", "8", "1", "false"}));
    ASSERT_EQ(grid()->model()->rowCount(), 1);
    // Row numbers restart at 1 after clearing, even for a station seen before.
    EXPECT_EQ(cell(0, 0), QStringLiteral("1"));
    EXPECT_EQ(cell(0, 1), QStringLiteral("B"));
}

TEST_F(ServerWindowTest, CloseEndsTheWindowAndTheListening) {
    child<QToolButton>(window_, "cToolButtonClose")->click();
    EXPECT_FALSE(window_.isVisible());
    EXPECT_FALSE(listener_.isListening());
}

// 30 stations part of the way through their runs: some finished, some with wrong answers.
TEST_F(ServerWindowTest, Screenshot) {
    LoadPlan plan;
    plan.stations = 30;
    plan.messages = 16;
    plan.partial = true;
    for (int station = 0; station < plan.stations; ++station) {
        for (const QByteArray& message : StationMessages(plan, station)) {
            window_.applyMessage(message);
        }
    }
    // A message with a total of 0 is added so that the problem panel has something to show.
    window_.applyMessage(StationMessage("PC-031", {"5", "0", "3", "false"}));
    // 300 ms exceeds the 200 ms indicator interval, letting pending updates and painting settle.
    QTest::qWait(300);
    // The offscreen platform's pointer rests on the first button; a person's is elsewhere.
    child(window_, "cToolButtonSave")->setAttribute(Qt::WA_UnderMouse, false);
    const QDir screenshots(QString::fromUtf8(QUILMAR_SCREENSHOT_DIR));
    // The screenshot folder is created if needed, and the window and its printed report are
    // written into it.
    ASSERT_TRUE(screenshots.mkpath(QStringLiteral(".")));
    EXPECT_TRUE(window_.grab().save(screenshots.filePath(QStringLiteral("server.png"))));
    const QString report = screenshots.filePath(QStringLiteral("server-report.pdf"));
    prompts_.printToPdf(report);
    child<QToolButton>(window_, "cToolButtonPrint")->click();
    EXPECT_TRUE(QFile::exists(report));
}

}  // namespace
}  // namespace quilmar
