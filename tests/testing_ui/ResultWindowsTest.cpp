/*
 * Tests of the result and report windows that TRunResults shows when a run ends, plus the save
 * dialog, the width-attribute rewrite and printing. The fixture builds an application context with
 * default settings in a temporary program folder. It applies the default theme, records prompts
 * and scripts their answers, and supplies a clock the test sets through now_. finishRun shows the
 * report window and then the result window at two different instants. The tests then check labels
 * and geometry, which leave callback fires, the automatic log file, saved files against
 * ReportLines built by reportOf, printing by reading the PDF back through PdfPageTexts, and the
 * clipboard.
 */
#include "testing/ui/TRunResults.h"

#include "PdfText.h"
#include "base/Cp1251.h"
#include "base/Lines.h"
#include "settings/AppContext.h"
#include "support/RecordingPromptService.h"
#include "support/Screenshots.h"
#include "support/TempFolder.h"
#include "testing/ui/TReportPrintout.h"
#include "widgets/QtPromptService.h"
#include "widgets/Theme.h"
#include "widgets/ThemeFolder.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFontInfo>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>
#include <QTextCursor>
#include <QTextDocument>
#include <QTimer>
#include <QUrl>

#include <gtest/gtest.h>

#include <optional>

namespace quilmar {
namespace {

// The two instants are one second apart, so a test can tell which window's time ended up in a log
// name or a report stamp.
const QDateTime kReportShown(QDate(2026, 3, 4), QTime(10, 20, 30));
const QDateTime kResultShown(QDate(2026, 3, 4), QTime(10, 20, 31));
// Given both to the context and to MakeFinishedRun, so the program's reports and the expected ones
// carry the same version.
const QByteArray kVersion = "2.35";

void click(QWidget* control) {
    // In a helper, ASSERT_NE only returns from click, so the calling test goes on and reports
    // further failures.
    ASSERT_NE(control, nullptr);
    QTest::mouseClick(control, Qt::LeftButton, {}, control->rect().center());
}

// One entry of the report per question, each naming its number so that a lost or repeated
// entry shows.
RunFigures figuresOf(int right, int count, const char16_t* userName = u"Иванов И.") {
    // Five elements of the report follow from the arguments: 3 right of 4 shows 1 wrong and 75 %.
    // The 65 seconds show as 00:01:05.
    RunFigures figures;
    figures.testName = Cp1251(u"Проверка");
    figures.userName = Cp1251(userName);
    figures.questionCount = count;
    figures.rightCount = right;
    figures.elapsedSeconds = 65;
    for (int question = 1; question <= count; ++question) {
        const QString number = QString::number(question);
        figures.reportHtmlLines.append(
            ToCp1251(QStringLiteral(
                         "<table style=\"width:100%\"><tr valign=\"top\"><td style=\"width:25px\" "
                         "align=\"right\"><b>%1.</b></td><td colspan=\"2\"><b>Вопрос номер "
                         "%1</b></td></tr><tr valign=\"top\"><td></td><td colspan=\"2\"><font "
                         "color=\"green\"><b>Верно:</b> ответ %1</font></td></tr></table>")
                         .arg(number)));
        // Each question adds three text lines, a blank separator first.
        figures.reportTextLines +=
            {"", ToCp1251(number + QStringLiteral(". Вопрос номер ") + number),
             ToCp1251(QStringLiteral("Верно: ответ ") + number)};
    }
    return figures;
}

// The result and report windows on the shipped default theme, with the default settings of
// the program, a clock the test sets and the program folder in a temporary folder.
class ResultWindowsTest : public ::testing::Test {
protected:
    void SetUp() override {
        context_.ProgramVersion = QString::fromLatin1(kVersion);
        // Logging is turned off so that only the log tests create the log folder.
        context_.settings = FallbackSettings();
        context_.settings.Log = false;
        folder_.setActiveTheme(QStringLiteral("Default"));
        // If the theme cannot be applied, the test stops here before any window is shown.
        ASSERT_TRUE(theme_.ApplyTheme());
        // Each callback only counts its calls, so a test can check that exactly one way of leaving
        // fired and how often.
        results_.setCallbacks({[this] { ++startedAgain_; }, [this] { ++startWindowShown_; },
                               [this] { ++programEnded_; }});
    }

    void TearDown() override {
        results_.reportWindow().hide();
        results_.resultWindow().hide();
    }

    // The run ends as the testing window ends it with the Report setting on.
    void finishRun(const RunFigures& figures) {
        // The clock lambda reads now_ at call time, so the report window sees kReportShown and the
        // result window sees kResultShown.
        now_ = kReportShown;
        results_.show(RunWindow::Report, figures);
        now_ = kResultShown;
        results_.show(RunWindow::Result, figures);
    }

    ReportInputs reportOf(const RunFigures& figures, const QDateTime& stamped) const {
        // Builds the expected report the same way the windows do, from the same settings and
        // version, with the stamp the test names. Files can then be compared byte for byte.
        return MakeFinishedRun(figures, context_.settings, kVersion, stamped).report;
    }

    TfrmResult& result() { return results_.resultWindow(); }
    TfrmReport& report() { return results_.reportWindow(); }

    template <typename Control = QWidget>
    Control* child(const QWidget& window, const char* name) const {
        auto* found = window.findChild<Control*>(QString::fromLatin1(name));
        // EXPECT rather than ASSERT names the missing child and returns null to the caller.
        EXPECT_NE(found, nullptr) << name;
        return found;
    }

    QString resultText(const char* label) { return child<QLabel>(result(), label)->text(); }

    QByteArray logOf(const QString& fileName) const {
        QFile log(QDir(LogFolderPath(context_.ExeDir)).filePath(fileName));
        // A log that cannot be opened reads as empty, which the callers then assert against.
        return log.open(QIODevice::ReadOnly) ? log.readAll() : QByteArray();
    }

    QTemporaryDir exeDir_;
    // Members initialise in declaration order: exeDir_ must exist before context_ takes its path,
    // and results_ comes last because it uses every member above it.
    AppContext context_{exeDir_.path()};
    ThemeFolder folder_{QString::fromUtf8(QUILMAR_PROGRAM_DIR)};
    test::RecordingPromptService prompts_;
    TTheme theme_{folder_, prompts_};
    QDateTime now_ = kReportShown;
    TRunResults results_{context_, folder_, theme_, prompts_, [this] { return now_; }};
    test::TempFolder saved_;
    int startedAgain_ = 0;
    int startWindowShown_ = 0;
    int programEnded_ = 0;
};

TEST_F(ResultWindowsTest, ResultWindowShowsTheFiguresOnTopOfEveryWindow) {
    finishRun(figuresOf(3, 4));
    EXPECT_TRUE(result().isVisible());
    EXPECT_TRUE(result().windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_EQ(result().size(), QSize(337, 209));
    EXPECT_EQ(result().windowTitle(), QStringLiteral("Результат"));
    EXPECT_EQ(child<QLabel>(result(), "cLabelTop")->text(), QStringLiteral("Результат по тесту:"));
    EXPECT_EQ(resultText("cLabelNameTest"), QStringLiteral("\"Проверка\""));
    EXPECT_EQ(resultText("cLabelTrue"), QStringLiteral("3"));
    EXPECT_EQ(resultText("cLabelWrong"), QStringLiteral("1"));
    EXPECT_EQ(resultText("cLabelPercent"), QStringLiteral("75 %"));
    EXPECT_EQ(resultText("cLabelTime"), QStringLiteral("00:01:05"));
}

struct MarkCase {
    const char* name;
    bool mark;
    bool markRating;
    bool thresholdsUsed;
    int right;
    int count;
    const char* picture;  // empty: no picture
    bool headerVisible;
    int valueLeft;
    std::array<int, 4> leaderWidths;
};

void PrintTo(const MarkCase& given, std::ostream* out) { *out << given.name; }

class MarkLayoutTest : public ResultWindowsTest, public ::testing::WithParamInterface<MarkCase> {};

// The mark settings are changed before finishRun, so the windows read them when the run is shown.
TEST_P(MarkLayoutTest, ShowsTheMarkPictureAndPlacesTheFigures) {
    const MarkCase& given = GetParam();
    AppSettings& settings = context_.settings;
    settings.Mark = given.mark;
    settings.MarkRating = given.markRating;
    if (!given.thresholdsUsed) {
        // Zero thresholds leave the marking scale unused; the unused-scale case expects the header
        // without a picture.
        settings.Mark5 = settings.Mark4 = settings.Mark3 = 0;
    }
    finishRun(figuresOf(given.right, given.count));

    const auto* picture = child<QLabel>(result(), "cImageMark");
    EXPECT_EQ(picture->isVisible(), given.mark);
    // The picture keeps the same geometry in every case, shown or hidden.
    EXPECT_EQ(picture->geometry(), QRect(216, 72, 113, 89));
    const QString pictureName = QString::fromLatin1(given.picture);
    const QImage expected =
        pictureName.isEmpty() ? QImage() : folder_.picture(pictureName).toImage();
    EXPECT_EQ(picture->pixmap().toImage(), expected);
    const auto* header = child<QLabel>(result(), "cLabelMarkHeader");
    EXPECT_EQ(header->isVisible(), given.headerVisible);
    EXPECT_EQ(header->text(), QStringLiteral("Оценка:"));
    const char* values[] = {"cLabelTrue", "cLabelWrong", "cLabelPercent", "cLabelTime"};
    const char* leaders[] = {"cLabelText5", "cLabelText6", "cLabelText7", "cLabelText8"};
    for (int row = 0; row < 4; ++row) {
        // The value labels move right and the leader labels widen when no mark is shown.
        EXPECT_EQ(child(result(), values[row])->x(), given.valueLeft) << values[row];
        EXPECT_EQ(child(result(), leaders[row])->width(), given.leaderWidths[row]) << leaders[row];
    }
    test::SaveScreenshot(result(),
                         QStringLiteral("result-%1.png").arg(QString::fromLatin1(given.name)));
}

// The long leaders are each the short width plus 120, the same 120 by which valueLeft moves from
// 152 to 272 in the no-mark case.
constexpr std::array<int, 4> kShortLeaders = {41, 33, 41, 25};
constexpr std::array<int, 4> kLongLeaders = {161, 153, 161, 145};

INSTANTIATE_TEST_SUITE_P(
    Marks, MarkLayoutTest,
    ::testing::Values(
        MarkCase{"mark", true, true, true, 4, 5, "mark4.png", true, 152, kShortLeaders},
        MarkCase{"pass", true, false, true, 4, 5, "markpass.png", false, 152, kShortLeaders},
        MarkCase{"fail", true, false, true, 79, 100, "markfail.png", false, 152, kShortLeaders},
        MarkCase{"unused-scale", true, true, false, 4, 5, "", true, 152, kShortLeaders},
        MarkCase{"no-mark", false, true, true, 4, 5, "", false, 272, kLongLeaders}),
    [](const auto& info) {
        // Parameter names in gtest may hold only letters, digits and underscores, so the hyphen is
        // removed: "no-mark" becomes "nomark".
        QString name = QString::fromLatin1(info.param.name);
        return name.remove(u'-').toStdString();
    });

// The entries of a run with every kind of question, as the answer checking writes them.
QByteArrayList goldenEntries() {
    QFile golden(
        QDir(QString::fromUtf8(QUILMAR_TEST_DATA)).filePath(QStringLiteral("report/run.htm")));
    EXPECT_TRUE(golden.open(QIODevice::ReadOnly));
    // The golden file is UTF-8; each entry is converted to CP1251, as the answer checking hands
    // entries to the report.
    const QByteArrayList lines = SplitLines(golden.readAll());
    const qsizetype begin = lines.indexOf("<!--Report BEGIN-->");
    const qsizetype end = lines.indexOf("<!--Report END-->");
    QByteArrayList entries;
    // If the BEGIN marker is missing, begin + 1 is 0 and the loop does not run. A missing END
    // gives -1 and also stops it, so the caller sees an empty list.
    for (qsizetype line = begin + 1; line > 0 && line < end; ++line) {
        entries.append(ToCp1251(QString::fromUtf8(lines[line])));
    }
    return entries;
}

TEST_F(ResultWindowsTest, ReportWindowShowsTheEntriesOfTheRun) {
    // figuresOf supplies the counts; its generated entries are replaced by the golden ones.
    RunFigures figures = figuresOf(3, 9);
    figures.reportHtmlLines = goldenEntries();
    ASSERT_FALSE(figures.reportHtmlLines.isEmpty());
    finishRun(figures);
    EXPECT_TRUE(report().isVisible());
    EXPECT_EQ(report().windowTitle(), QStringLiteral("Подробный отчет"));
    EXPECT_EQ(child<QLabel>(report(), "cLabelTop")->text(), QStringLiteral("Отчет по тесту:"));
    EXPECT_EQ(child<QLabel>(report(), "cLabelNameTest")->text(), QStringLiteral("\"Проверка\""));
    const auto* viewer = child<QTextBrowser>(report(), "cHTMLViewerReport");
    EXPECT_EQ(viewer->textInteractionFlags(), Qt::NoTextInteraction);
    const QString shown = viewer->toPlainText();
    // "5<>12" must appear as literal text in the viewer, not be taken as markup.
    for (const char16_t* entry : {u"Сколько будет 2+2?", u"Неверно: 5<>12", u"Попытка №2"}) {
        EXPECT_TRUE(shown.contains(QString::fromUtf16(entry))) << shown.toStdString();
    }
    // Only the entries: the heading belongs to the saved and printed report.
    EXPECT_FALSE(shown.contains(QStringLiteral("Верных ответов")));
    EXPECT_EQ(child(report(), "cImageSave")->geometry(), QRect(8, 70, 97, 25));
    EXPECT_EQ(child(report(), "cImagePrint")->geometry(), QRect(112, 70, 97, 25));
    EXPECT_EQ(child(report(), "cImageCopy")->geometry(), QRect(216, 70, 97, 25));
    // The close button sits at the window's top edge, its left side 21 pixels from the right edge.
    EXPECT_EQ(child(report(), "cImageClose")->mapTo(&report(), QPoint()),
              QPoint(report().width() - 21, 0));
    test::SaveScreenshot(report(), QStringLiteral("report.png"));
}

TEST_F(ResultWindowsTest, ReportViewerShowsFixedPitchTextInCourierNew) {
    RunFigures figures = figuresOf(1, 1);
    figures.reportHtmlLines = {Cp1251(u"<div>Команда <tt>ls -l</tt> выводит список</div>")};
    finishRun(figures);
    const QTextDocument* document = child<QTextBrowser>(report(), "cHTMLViewerReport")->document();
    // The tt text is found by its content; the format reports the family requested and, through
    // QFontInfo, the family actually resolved.
    const QTextCharFormat fixed = document->find(QStringLiteral("ls -l")).charFormat();
    EXPECT_EQ(fixed.fontFamilies().toStringList().value(0), QStringLiteral("Courier New"));
    EXPECT_EQ(QFontInfo(fixed.font()).family(), QStringLiteral("Liberation Mono"));
    const QTextCharFormat plain = document->find(QStringLiteral("Команда")).charFormat();
    EXPECT_EQ(QFontInfo(plain.font()).family(), QStringLiteral("Liberation Sans"));
}

// --- Leaving the pair of windows ---

TEST_F(ResultWindowsTest, AgainStartsTheSameTestAndPutsBothWindowsAway) {
    finishRun(figuresOf(3, 4));
    // Again fires only its own callback and hides both windows.
    click(child(result(), "cImageAgain"));
    EXPECT_EQ(startedAgain_, 1);
    EXPECT_FALSE(report().isVisible());
    EXPECT_FALSE(result().isVisible());
    EXPECT_EQ(startWindowShown_, 0);
    EXPECT_EQ(programEnded_, 0);
}

struct ExitCase {
    const char* name;
    bool startedWithTestFile;
    int startWindowShown;
    int programEnded;
};

void PrintTo(const ExitCase& given, std::ostream* out) { *out << given.name; }

class ExitTest : public ResultWindowsTest, public ::testing::WithParamInterface<ExitCase> {};

TEST_P(ExitTest, ExitClosesBothWindowsAndLeavesOnce) {
    // The way the program started decides which callback Exit fires: the start window when false,
    // the end of the program when true.
    results_.setStartedWithTestFile(GetParam().startedWithTestFile);
    finishRun(figuresOf(3, 4));
    click(child(result(), "cImageExit"));
    EXPECT_FALSE(report().isVisible());
    EXPECT_FALSE(result().isVisible());
    EXPECT_EQ(startWindowShown_, GetParam().startWindowShown);
    EXPECT_EQ(programEnded_, GetParam().programEnded);
    EXPECT_EQ(startedAgain_, 0);
}

INSTANTIATE_TEST_SUITE_P(Program, ExitTest,
                         ::testing::Values(ExitCase{"FromTheStartWindow", false, 1, 0},
                                           ExitCase{"FromTheCommandLine", true, 0, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ResultWindowsTest, ClosingOneWindowLeavesOnlyWhenTheOtherIsGoneToo) {
    finishRun(figuresOf(3, 4));
    // With the report still open, closing the result window alone must not leave yet.
    click(child(result(), "cImageClose"));
    EXPECT_FALSE(result().isVisible());
    EXPECT_TRUE(report().isVisible());
    EXPECT_EQ(startWindowShown_, 0);

    // Escape reaches the window through the viewer too.
    QTest::keyClick(child(report(), "cHTMLViewerReport"), Qt::Key_Escape);
    EXPECT_FALSE(report().isVisible());
    // Once both windows are gone, the start window is shown exactly once.
    EXPECT_EQ(startWindowShown_, 1);
    EXPECT_EQ(programEnded_, 0);
}

TEST_F(ResultWindowsTest, EscapeClosesTheResultWindowAfterTheReportWindow) {
    results_.setStartedWithTestFile(true);
    finishRun(figuresOf(3, 4));
    // The report window is closed first this time; nothing fires until the result window goes too.
    click(child(report(), "cImageClose"));
    EXPECT_FALSE(report().isVisible());
    EXPECT_EQ(programEnded_, 0);
    QTest::keyClick(&result(), Qt::Key_Escape);
    EXPECT_FALSE(result().isVisible());
    EXPECT_EQ(programEnded_, 1);
    EXPECT_EQ(startWindowShown_, 0);
}

TEST_F(ResultWindowsTest, WithoutTheReportTheResultWindowAloneDecides) {
    // Only the result window is shown, so closing it is enough to show the start window.
    results_.show(RunWindow::Result, figuresOf(3, 4));
    EXPECT_FALSE(report().isVisible());
    click(child(result(), "cImageClose"));
    EXPECT_EQ(startWindowShown_, 1);
}

// --- The automatic log ---

TEST_F(ResultWindowsTest, LogIsTheTextReportTheReportWindowSaves) {
    context_.settings.Log = true;
    const RunFigures figures = figuresOf(4, 5);
    finishRun(figures);
    // Named when the result window opens, stamped when the report window opened.
    const QByteArray log = logOf(QStringLiteral("2026-03-04_10-20-31_Иванов_И.txt"));
    ASSERT_FALSE(log.isEmpty())
        << QDir(LogFolderPath(context_.ExeDir)).entryList().join(u' ').toStdString();
    EXPECT_EQ(log, JoinLinesCrLf(ReportLines(reportOf(figures, kReportShown), ReportForm::Text)));
    // 4 of 5 gives 80 percent and mark 4 in the text form, each line ending in CRLF.
    EXPECT_TRUE(log.contains(Cp1251(u"Процент верных: 80\r\n")));
    EXPECT_TRUE(log.contains(Cp1251(u"Оценка: 4\r\n")));

    // Saving as text (filter 1) to a new file must give exactly the bytes of the log and ask
    // nothing.
    prompts_.scriptSaveChoices({SaveFileChoice{saved_.path(QStringLiteral("report")), 1}});
    click(child(report(), "cImageSave"));
    EXPECT_EQ(saved_.read(QStringLiteral("report.txt")), log);
    EXPECT_TRUE(prompts_.shown().isEmpty());
}

TEST_F(ResultWindowsTest, LogWithoutTheReportWindowIsStampedWhenWritten) {
    context_.settings.Log = true;
    // Without a report window, the one timestamp comes from the result window, and a run with no
    // name is logged under the no-name file name.
    const RunFigures figures = figuresOf(1, 2, kNoUserName);
    now_ = kResultShown;
    results_.show(RunWindow::Result, figures);
    EXPECT_EQ(logOf(QStringLiteral("2026-03-04_10-20-31_без_имени.txt")),
              JoinLinesCrLf(ReportLines(reportOf(figures, kResultShown), ReportForm::Text)));
}

TEST_F(ResultWindowsTest, LogIsWrittenOnlyWhenAsked) {
    finishRun(figuresOf(4, 5));
    // With logging off, not even the log folder is created.
    EXPECT_FALSE(QDir(LogFolderPath(context_.ExeDir)).exists());
}

TEST_F(ResultWindowsTest, LogThatCannotBeWrittenIsReportedAndTheFiguresStay) {
    context_.settings.Log = true;
    // A file where the log folder should be.
    QFile blocker(LogFolderPath(context_.ExeDir));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    finishRun(figuresOf(4, 5));
    ASSERT_EQ(prompts_.shown().size(), 1);
    EXPECT_EQ(prompts_.shown()[0].icon, PromptIcon::Error);
    EXPECT_FALSE(prompts_.shown()[0].text.isEmpty());
    EXPECT_TRUE(result().isVisible());
    // The error prompt does not keep the result window from showing its figures.
    EXPECT_EQ(resultText("cLabelPercent"), QStringLiteral("80 %"));
}

TEST_F(ResultWindowsTest, ALogThatCannotBeWrittenIsReportedOncePerRunOfTheProgram) {
    context_.settings.Log = true;
    QFile blocker(LogFolderPath(context_.ExeDir));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    finishRun(figuresOf(4, 5));
    // The same TRunResults serves both runs, so the second failed write is not reported again.
    finishRun(figuresOf(2, 5));
    EXPECT_EQ(prompts_.shown().size(), 1);
}

// --- Saving ---

TEST_F(ResultWindowsTest, SaveOffersBothFormsUnderTheDefaultName) {
    finishRun(figuresOf(4, 5));
    // No save choice is scripted, so the dialog counts as cancelled.
    click(child(report(), "cImageSave"));
    ASSERT_EQ(prompts_.saveRequests().size(), 1);
    const SaveFileRequest& request = prompts_.saveRequests()[0];
    EXPECT_EQ(request.fileName, QStringLiteral("report_test.htm"));
    ASSERT_EQ(request.filters.size(), 2);
    EXPECT_EQ(request.filters[0].caption, QStringLiteral("Файл HTML (*.htm)"));
    EXPECT_EQ(request.filters[0].extension, QStringLiteral("htm"));
    EXPECT_EQ(request.filters[0].patterns,
              QStringList({QStringLiteral("*.htm"), QStringLiteral("*.html")}));
    EXPECT_EQ(request.filters[1].caption, QStringLiteral("Текстовый файл (*.txt)"));
    EXPECT_EQ(request.filters[1].extension, QStringLiteral("txt"));
    // Cancelled: nothing written, nothing asked.
    EXPECT_TRUE(saved_.entries().isEmpty());
    EXPECT_TRUE(prompts_.shown().isEmpty());
}

struct SaveCase {
    const char* name;
    // typed is the name entered in the dialog, filter the chosen filter index (0 HTML, 1 text),
    // written the file name expected on disk.
    const char16_t* typed;
    int filter;
    const char16_t* written;
};

void PrintTo(const SaveCase& given, std::ostream* out) { *out << given.name; }

class SaveTest : public ResultWindowsTest, public ::testing::WithParamInterface<SaveCase> {};

TEST_P(SaveTest, WritesTheFormOfTheFilterUnderItsExtension) {
    const RunFigures figures = figuresOf(4, 5);
    finishRun(figures);
    const SaveCase& given = GetParam();
    prompts_.scriptSaveChoices(
        {SaveFileChoice{saved_.path(QString::fromUtf16(given.typed)), given.filter}});
    click(child(report(), "cImageSave"));
    const QString written = QString::fromUtf16(given.written);
    EXPECT_EQ(saved_.entries(), QStringList({written}));
    const ReportForm form = given.filter == 0 ? ReportForm::Html : ReportForm::Text;
    EXPECT_EQ(saved_.read(written),
              JoinLinesCrLf(ReportLines(reportOf(figures, kReportShown), form)));
}

INSTANTIATE_TEST_SUITE_P(Names, SaveTest,
                         ::testing::Values(SaveCase{"HtmAsText", u"Отчет.htm", 1, u"Отчет.htm.txt"},
                                           SaveCase{"TxtAsText", u"Отчет.txt", 1, u"Отчет.txt"},
                                           SaveCase{"BareAsText", u"Отчет", 1, u"Отчет.txt"},
                                           SaveCase{"HtmAsHtml", u"Отчет.htm", 0, u"Отчет.htm"},
                                           SaveCase{"UpperHtmAsHtml", u"Отчет.HTM", 0,
                                                    u"Отчет.HTM.htm"},
                                           SaveCase{"BareAsHtml", u"Отчет", 0, u"Отчет.htm"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ResultWindowsTest, SaveOverAnExistingFileAsksFirst) {
    finishRun(figuresOf(4, 5));
    const QString path = saved_.write(QStringLiteral("old.txt"), "old");
    const SaveFileChoice choice{path, 1};

    prompts_.scriptSaveChoices({choice});
    // The first attempt is refused, so the old file must keep its contents.
    prompts_.scriptAnswers({PromptAnswer::No});
    click(child(report(), "cImageSave"));
    ASSERT_EQ(prompts_.shown().size(), 1);
    EXPECT_EQ(prompts_.shown()[0].icon, PromptIcon::Warning);
    EXPECT_EQ(prompts_.shown()[0].buttons, PromptButtons::YesNo);
    EXPECT_EQ(prompts_.shown()[0].text,
              QDir::toNativeSeparators(path) + QStringLiteral(" уже существует.\rЗаменить?"));
    EXPECT_EQ(saved_.read(QStringLiteral("old.txt")), "old");

    prompts_.scriptSaveChoices({choice});
    prompts_.scriptAnswers({PromptAnswer::Yes});
    // The second attempt agrees and the text report replaces the old file.
    click(child(report(), "cImageSave"));
    EXPECT_TRUE(saved_.read(QStringLiteral("old.txt")).startsWith(Cp1251(u"Отчет по тесту:")));
}

TEST_F(ResultWindowsTest, SaveThatFailsIsReported) {
    finishRun(figuresOf(4, 5));
    prompts_.scriptSaveChoices(
        {SaveFileChoice{saved_.path(QStringLiteral("missing/report.htm")), 0}});
    click(child(report(), "cImageSave"));
    ASSERT_EQ(prompts_.shown().size(), 1);
    EXPECT_EQ(prompts_.shown()[0].icon, PromptIcon::Error);
    EXPECT_FALSE(prompts_.shown()[0].text.isEmpty());
}

// The save dialog of the running program, driven as a user would drive it.
TEST(SaveDialogTest, TypedNameFollowsTheChosenFilter) {
    QtPromptService prompts(QStringLiteral("Quilmar 2"));
    QTemporaryDir folder;
    QStringList namesSeen;
    QStringList filtersListed;
    // Whatever happens, the dialog does not stay open.
    QTimer::singleShot(10000, [] {
        if (QWidget* open = QApplication::activeModalWidget()) {
            open->close();
        }
    });
    // A zero-delay timer runs once the modal dialog's event loop is running, which lets the test
    // reach the dialog while chooseSaveFile waits.
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        // Inside the lambda, a failed ASSERT returns only from the lambda; the ten-second timer
        // then closes the dialog.
        ASSERT_NE(dialog, nullptr);
        auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        auto* types = dialog->findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
        ASSERT_NE(name, nullptr);
        ASSERT_NE(types, nullptr);
        for (int index = 0; index < types->count(); ++index) {
            filtersListed.append(types->itemText(index));
        }
        const auto choose = [types](int index) {
            // setCurrentIndex does not emit activated, which Qt sends only for user choices, so
            // both activation signals are emitted by hand to act like the user.
            types->setCurrentIndex(index);
            emit types->activated(index);
            emit types->textActivated(types->itemText(index));
        };
        // The names seen: the default name, its extension switched to txt, the typed bare name
        // given htm, then switched back to txt.
        namesSeen.append(name->text());
        choose(1);
        namesSeen.append(name->text());
        name->setText(QStringLiteral("Отчет"));
        choose(0);
        namesSeen.append(name->text());
        choose(1);
        namesSeen.append(name->text());
        // The directory is set just before accepting, so the chosen path lands in the temporary
        // folder.
        dialog->setDirectory(folder.path());
        // accept is invoked through the meta-object system.
        QMetaObject::invokeMethod(dialog, "accept");
    });
    const std::optional<SaveFileChoice> choice =
        prompts.chooseSaveFile({QStringLiteral("report_test.htm"),
                                {{QStringLiteral("Файл HTML (*.htm)"),
                                  {QStringLiteral("*.htm"), QStringLiteral("*.html")},
                                  QStringLiteral("htm")},
                                 {QStringLiteral("Текстовый файл (*.txt)"),
                                  {QStringLiteral("*.txt")},
                                  QStringLiteral("txt")}}});
    EXPECT_EQ(filtersListed, QStringList({QStringLiteral("Файл HTML (*.htm)"),
                                          QStringLiteral("Текстовый файл (*.txt)")}));
    EXPECT_EQ(namesSeen,
              QStringList({QStringLiteral("report_test.htm"), QStringLiteral("report_test.txt"),
                           QStringLiteral("Отчет.htm"), QStringLiteral("Отчет.txt")}));
    ASSERT_TRUE(choice.has_value());
    EXPECT_EQ(choice->path, QDir(folder.path()).filePath(QStringLiteral("Отчет.txt")));
    EXPECT_EQ(choice->filterIndex, 1);
}

// --- Printing ---

struct WidthCase {
    const char* report;
    const char* shown;
};

class WidthAttributesTest : public ::testing::TestWithParam<WidthCase> {};

TEST_P(WidthAttributesTest, StyleWidthsBecomeAttributes) {
    // The cases show the rule: a width becomes an attribute only when it is the first declaration
    // of a style. Its percent or pixel value is kept without "px", and the rest of the style
    // stays. A width written later, an auto width, or width text outside an attribute is left
    // untouched.
    EXPECT_EQ(WithWidthAttributes(QString::fromLatin1(GetParam().report)),
              QString::fromLatin1(GetParam().shown));
}

INSTANTIATE_TEST_SUITE_P(
    Markup, WidthAttributesTest,
    ::testing::Values(
        WidthCase{"<table style=\"width:100%\"><tr>", "<table width=\"100%\"><tr>"},
        WidthCase{"<td style=\"width:25px\" align=\"right\"></td><td style=\"width:240px\">",
                  "<td width=\"25\" align=\"right\"></td><td width=\"240\">"},
        WidthCase{"<td style=\"width:240px;text-align:right\">",
                  "<td width=\"240\" style=\"text-align:right\">"},
        WidthCase{"<td style=\"text-align:right;width:240px\">",
                  "<td style=\"text-align:right;width:240px\">"},
        WidthCase{"<td style=\"width:auto\">x &quot;width:5px&quot;",
                  "<td style=\"width:auto\">x &quot;width:5px&quot;"}));

class PrintTest : public ResultWindowsTest {
protected:
    // The report printed to a PDF file, page by page.
    QStringList printedPages(const RunFigures& figures) {
        // The run is finished before printing. The print dialog is scripted to write this PDF file
        // instead of going to a printer.
        finishRun(figures);
        const QString pdf = saved_.path(QStringLiteral("report.pdf"));
        prompts_.printToPdf(pdf);
        bool topmostWhilePrinting = true;
        // Records whether the result window's stay-on-top flag was cleared at the moment printing
        // begins. After the print it must be set again.
        QObject::connect(&report(), &TfrmReport::printStarting, &report(), [&] {
            topmostWhilePrinting = result().windowFlags().testFlag(Qt::WindowStaysOnTopHint);
        });
        click(child(report(), "cImagePrint"));
        EXPECT_FALSE(topmostWhilePrinting);
        EXPECT_TRUE(result().windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        EXPECT_TRUE(result().isVisible());
        EXPECT_EQ(prompts_.printDialogs(), 1);
        const QDir screenshots(QString::fromUtf8(QUILMAR_SCREENSHOT_DIR));
        // QFile::copy does not overwrite, so the old copy for inspection is removed first.
        QFile::remove(screenshots.filePath(QStringLiteral("report-printed.pdf")));
        QFile::copy(pdf, screenshots.filePath(QStringLiteral("report-printed.pdf")));
        printedPdf_ = saved_.read(QStringLiteral("report.pdf"));
        return test::PdfPageTexts(printedPdf_);
    }

    QByteArray printedPdf_;

    static QString pageLine(int page, int pageCount) {
        // The line printed on every page: page number, page count and the stamp taken from
        // kReportShown.
        return QStringLiteral("Quilmar v2.35 (стр. %1 из %2) ").arg(page).arg(pageCount) +
               FromCp1251(PrintStamp(kReportShown));
    }
};

TEST_F(PrintTest, OnePageReportHasTheLongHeading) {
    RunFigures figures = figuresOf(2, 3);
    const QString picture =
        QUrl::fromLocalFile(folder_.picturePath(QStringLiteral("mark3.png"))).toString();
    // An entry with a picture is added to check that images are embedded in the print.
    figures.reportHtmlLines.append(ToCp1251(
        QStringLiteral(
            "<table><tr><td><img src=\"%1\" width=\"113\" height=\"89\"></td></tr></table>")
            .arg(picture)));
    const QStringList pages = printedPages(figures);
    ASSERT_EQ(pages.size(), 1);
    const QString& page = pages[0];
    // 2 of 3 shows 67 %, since 66.7 rounds up, with mark 3.
    for (const QString& expected :
         {pageLine(1, 1), QStringLiteral("Отчет по тесту: \"Проверка\""),
          QStringLiteral("Имя тестируемого: Иванов И."), QStringLiteral("Верных ответов: 2"),
          QStringLiteral("Неверных ответов: 1"), QStringLiteral("Процент верных: 67 %"),
          QStringLiteral("Затраченное время: 00:01:05"), QStringLiteral("Оценка: 3"),
          QStringLiteral("Вопрос номер 3")}) {
        EXPECT_TRUE(page.contains(expected)) << expected.toStdString() << "\n"
                                             << page.toStdString();
    }
    // The raw PDF must contain an image object.
    EXPECT_TRUE(printedPdf_.contains("/Subtype /Image"));
}

TEST_F(PrintTest, LongReportRepeatsOnlyThePageLineAndLosesNoEntry) {
    const int questions = 60;
    // Sixty entries need three pages here; the heading and the figures appear only on page 1.
    const QStringList pages = printedPages(figuresOf(30, questions));
    ASSERT_EQ(pages.size(), 3);
    for (int page = 1; page <= 3; ++page) {
        const QString& text = pages[page - 1];
        EXPECT_TRUE(text.contains(pageLine(page, 3))) << text.toStdString();
        EXPECT_EQ(text.contains(QStringLiteral("Отчет по тесту:")), page == 1) << page;
        EXPECT_EQ(text.contains(QStringLiteral("Верных ответов: 30")), page == 1) << page;
    }
    // Every entry once, in order, none cut between two pages.
    const QString all = pages.join(QString());
    qsizetype position = 0;
    for (int question = 1; question <= questions; ++question) {
        // The trailing break keeps entry 1 from matching inside entry 10. It also requires each
        // entry to end its own line, so an entry split across two pages would not match.
        const QString entry = QStringLiteral("Вопрос номер %1\n").arg(question);
        EXPECT_EQ(all.count(entry), 1) << question;
        const qsizetype found = all.indexOf(entry, position);
        // indexOf returns -1 when the entry is missing or comes before the previous one, and this
        // assertion then stops the loop.
        ASSERT_GE(found, position) << question;
        position = found;
    }
}

TEST_F(PrintTest, RunWithoutANameHasNoNameLine) {
    const QStringList pages = printedPages(figuresOf(2, 3, kNoUserName));
    ASSERT_EQ(pages.size(), 1);
    // With no user name, the name line is left out entirely rather than printed empty.
    EXPECT_FALSE(pages[0].contains(QStringLiteral("Имя тестируемого")));
    EXPECT_TRUE(pages[0].contains(QStringLiteral("Отчет по тесту: \"Проверка\"")));
}

TEST_F(ResultWindowsTest, CancelledPrintWritesNothingAndKeepsTheResultOnTop) {
    finishRun(figuresOf(2, 3));
    // No PDF output is scripted, so the print dialog counts as cancelled.
    click(child(report(), "cImagePrint"));
    EXPECT_EQ(prompts_.printDialogs(), 1);
    EXPECT_TRUE(saved_.entries().isEmpty());
    EXPECT_TRUE(result().windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_TRUE(result().isVisible());
}

// --- Copying ---

TEST_F(ResultWindowsTest, CopyPutsTheWholeReportOnTheClipboard) {
    finishRun(figuresOf(2, 3));
    // The clipboard is cleared first so that what is read back can only come from the copy.
    QGuiApplication::clipboard()->clear();
    click(child(report(), "cImageCopy"));
    const QMimeData* copied = QGuiApplication::clipboard()->mimeData();
    ASSERT_NE(copied, nullptr);
    const auto* viewer = child<QTextBrowser>(report(), "cHTMLViewerReport");
    // The plain text on the clipboard equals the viewer's text, and HTML is offered as well.
    EXPECT_EQ(copied->text(), viewer->toPlainText());
    EXPECT_TRUE(copied->text().contains(QStringLiteral("Вопрос номер 1")));
    EXPECT_TRUE(copied->text().contains(QStringLiteral("Верно: ответ 3")));
    EXPECT_TRUE(copied->hasHtml());
    // Copying must not leave a selection behind or make the viewer selectable.
    EXPECT_FALSE(viewer->textCursor().hasSelection());
    EXPECT_EQ(viewer->textInteractionFlags(), Qt::NoTextInteraction);
}

}  // namespace
}  // namespace quilmar
