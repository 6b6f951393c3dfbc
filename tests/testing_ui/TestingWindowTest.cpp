/*
 * Drives the testing window TfrmTest through whole runs using gtest and Qt Test. Most tests write
 * a test file into a temporary program folder, start a run, answer by mouse clicks, typed keys or
 * keyboard navigation, and then check labels, scripted prompts, report lines, monitor messages,
 * logs and run journals. RecordingNavigator stands in for the rest of the program and records
 * every window a run hands over, so a test reads the outcome from its list and counters. The
 * window draws questions through the fixture's replaceable draw_, so tests choose the question
 * order. Timer slots are called by hand instead of waited for. ResumeTest builds a second window
 * over the same context to take a stopped run up again from its journal.
 */
#include "testing/ui/TfrmTest.h"

#include "analysis/ItemAnalysis.h"
#include "analysis/LogCollection.h"
#include "authoring/SlotWriter.h"
#include "base/Cp1251.h"
#include "base/FileIo.h"
#include "content/PackedTest.h"
#include "content/TextTestFile.h"
#include "exchange/GiftFormat.h"
#include "protocol/MonitorMessage.h"
#include "server/StationListener.h"
#include "server/StationTable.h"
#include "settings/AppContext.h"
#include "support/EightKinds.h"
#include "support/RecordingPromptService.h"
#include "support/RunAnswers.h"
#include "support/Screenshots.h"
#include "support/TgaFiles.h"
#include "testing/ReportDocument.h"
#include "testing/RunJournal.h"
#include "testing/ui/TRunResults.h"
#include "testing/ui/TcArrangeFrame.h"
#include "testing/ui/TcFrameText.h"
#include "testing/ui/TcQuestionFrame.h"
#include "widgets/FocusRing.h"
#include "widgets/QtPromptService.h"
#include "widgets/Theme.h"
#include "widgets/ThemeFolder.h"

#include <QAccessible>
#include <QBuffer>
#include <QCloseEvent>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>
#include <QTranslator>
#include <QtEndian>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>

namespace quilmar {
namespace {

using test::kEightKinds;

// One call of showAfterRun as the navigator received it: the window the run asked for, and the
// figures handed over with it.
struct ShownWindow {
    RunWindow window;
    RunFigures figures;
};

// The rest of the program as the testing window sees it, recording every hand-over.
class RecordingNavigator final : public TestRunNavigator {
public:
    // Writes the fallback name only when the settings hold none, so a name a test sets stays. It
    // writes through the settings pointer, which SetUp fills in before any run.
    void ensureUserName() override {
        if (settings->UserName.isEmpty()) {
            settings->UserName = Cp1251(kNoUserName);
        }
    }
    // No loading panel exists here, so the window gets null and finishing the panel does nothing.
    LoadProgress* loadingPanel() override { return nullptr; }
    void finishLoadingPanel() override {}
    // Counts hides so a test can check the start window was hidden once per start; the exam test
    // expects exactly 1 after one StartRun.
    void hideStartWindow() override { ++startWindowHidden; }
    // Records instead of showing. A run with a report and a result appears as two entries, Report
    // first and then Result.
    void showAfterRun(RunWindow window, const RunFigures& figures) override {
        shown.append({window, figures});
    }
    void endProgram() override { ++programEnded; }

    // Null until SetUp points it at the fixture's settings; ensureUserName dereferences it, so no
    // run may start before that.
    AppSettings* settings = nullptr;
    // Every hand-over in call order; some tests clear it between runs so that last() or [0] is the
    // current run's.
    QList<ShownWindow> shown;
    int startWindowHidden = 0;
    // Counts endProgram calls. A run started from the command line makes one when it is aborted or
    // its test cannot be used.
    int programEnded = 0;
};

// A program folder with one test written by each case, the shipped default theme, scripted
// prompts and a question draw that never shuffles.
class TestingWindowTest : public ::testing::Test {
protected:
    // Starts from the fallback settings, then sets an exam with a fixed user name and no report.
    // Tests change these fields afterwards but before StartRun, which is when the window reads
    // them.
    void SetUp() override {
        context_.settings = FallbackSettings();
        context_.settings.TestType = "exam";
        context_.settings.UserName = Cp1251(u"Иванов");
        context_.settings.Report = false;
        // Must be set before any run, because ensureUserName writes through this pointer.
        navigator_.settings = &context_.settings;
        folder_.setActiveTheme(QStringLiteral("Default"));
        // An ASSERT in SetUp stops the test right here if the shipped theme cannot be applied, so
        // no test body runs with an unstyled window.
        ASSERT_TRUE(theme_.ApplyTheme());
    }

    // Encodes each line through Cp1251, enciphers the lines as one text test and writes them
    // atomically as test.qlm in the program folder, then points the context at that file. Calling
    // it again overwrites the same file.
    void writeTest(std::initializer_list<const char16_t*> lines) {
        QByteArrayList markup;
        for (const char16_t* line : lines) {
            markup.append(Cp1251(line));
        }
        const QString path = QDir(programDir_.path()).filePath(QStringLiteral("test.qlm"));
        // An ASSERT inside a void helper only returns from the helper; gtest still records the
        // failure, and the calling test goes on.
        ASSERT_TRUE(WriteFileAtomically(path, EncipherTextTest(markup)));
        context_.CurrentTestPath = path;
        // The test folder is stored with a trailing slash.
        context_.CurrentTestDir = programDir_.path() + u'/';
    }

    QString testFile(const QString& name) const { return QDir(programDir_.path()).filePath(name); }

    // Finds a widget by object name anywhere under the window; it gives null when there is no such
    // child or the child is not of type T.
    template <typename T>
    T* child(const char* name) const {
        return window_.findChild<T*>(QString::fromLatin1(name));
    }

    QLabel* label(const char* name) const { return child<QLabel>(name); }

    // Chooses an option of the frame on screen with a click, as the test taker does.
    void clickOption(const char* frame, int option) {
        // The option's text label is found by its numbered name inside the named frame. The fact
        // frame also has an option numbered 0.
        auto* text =
            child<QWidget>(frame)->findChild<QLabel*>(QStringLiteral("cLabelAnswer%1").arg(option));
        ASSERT_NE(text, nullptr);
        QTest::mouseClick(text, Qt::LeftButton);
    }

    // Fires the accept-data timer slot by hand and then submits, so no test waits for that timer.
    void submit() {
        window_.onTimerAcceptData();
        window_.submitAnswer();
    }

    // Activates the window, then sends the key straight to the window widget and not to the
    // focused child. KeyboardOnlyTest::key instead sends keys to whatever has the focus.
    void press(int key, const QString& text = {}) {
        QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier, text);
        window_.activateWindow();
        QApplication::sendEvent(&window_, &event);
    }

    // Members are built in declaration order. The temporary folder exists before context_ takes
    // its path, and window_ comes last because it holds references to every member above it.
    QTemporaryDir programDir_;
    AppContext context_{programDir_.path()};
    // Themes come from the program's own folder, named by a compile-time macro, not from the
    // temporary folder.
    ThemeFolder folder_{QString::fromUtf8(QUILMAR_PROGRAM_DIR)};
    test::RecordingPromptService prompts_;
    TTheme theme_{folder_, prompts_};
    RecordingNavigator navigator_;
    // Questions and options come in file order unless a case draws otherwise.
    std::function<qint64(qint64)> draw_ = [next = qint64{0}](qint64 bound) mutable {
        // One counter is shared by every call: the n-th call returns n mod (bound + 1). Three
        // calls with bound 2 give 0, 1 and 2, and a fourth gives 0.
        return next++ % (bound + 1);
    };
    // The window's draw forwards each call to draw_. A test that assigns draw_ after construction
    // therefore changes every later draw, including one in a restart.
    TfrmTest window_{context_, folder_,    theme_,
                     prompts_, navigator_, [this](qint64 bound) { return draw_(bound); }};
};

// The tests treat option 2 of the first question, options 1 and 3 of the second, and option 1 of
// the fact as the right answers.
constexpr std::initializer_list<const char16_t*> kThreeQuestions = {
    u"[Три вопроса]",
    u"{Q}Сколько будет дважды два?",
    u"Пять",
    u"{A}Четыре",
    u"Три",
    u"{Q=multiple}Какие числа чётные?",
    u"{A}Два",
    u"Три",
    u"{A}Четыре",
    u"{Q=fact}Верно ли?",
    u"{N}Земля круглая",
    u"true"};

// The file checked is registry.reg in the program folder; only construction of the fixture and
// window has happened when it is looked for.
TEST_F(TestingWindowTest, CreatingTheWindowLeavesTheSettingsAlone) {
    // The window is made before the settings are read; writing them then would wipe them.
    EXPECT_FALSE(QFile::exists(QDir(programDir_.path()).filePath(QStringLiteral("registry.reg"))));
}

// Traced: option 2 of the single choice is right; one of the two right options of the multiple
// choice is wrong; option 1 of the fact is right. That gives 2 of 3. With Report on, the report
// window is handed over before the result.
TEST_F(TestingWindowTest, AnExamRunCountsRightAnswersAndHandsOverTheFigures) {
    context_.settings.True = true;
    context_.settings.Report = true;
    writeTest(kThreeQuestions);
    window_.StartRun();
    ASSERT_TRUE(window_.isVisible());
    EXPECT_EQ(navigator_.startWindowHidden, 1);
    // The title joins the mode in brackets, the test's name and the user name.
    EXPECT_EQ(window_.windowTitle(), QStringLiteral("Quilmar 2 (экзамен) - Три вопроса - Иванов"));
    EXPECT_EQ(label("cLabelNumQuestion")->text(), QStringLiteral("1 из 3"));
    EXPECT_EQ(label("cLabelQuestion")->text(), QStringLiteral("Сколько будет дважды два?"));

    clickOption("cFrameSingle", 2);
    submit();
    EXPECT_EQ(label("cLabelNumTrue")->text(), QStringLiteral("1"));
    EXPECT_EQ(label("cLabelNumQuestion")->text(), QStringLiteral("2 из 3"));
    clickOption("cFrameMultiple", 1);  // one of the two right ones only: wrong
    submit();
    EXPECT_EQ(label("cLabelNumTrue")->text(), QStringLiteral("1"));
    // Two submits so far, so the third question is on screen.
    EXPECT_EQ(window_.ShownCount(), 3);
    clickOption("cFrameFact", 1);
    submit();
    EXPECT_TRUE(window_.RunFinished());
    // Finishing the last question hands nothing over yet. The result timer's slot does that, and
    // it is called by hand next.
    EXPECT_TRUE(navigator_.shown.isEmpty());

    window_.onTimerResult();
    ASSERT_EQ(navigator_.shown.size(), 2);
    EXPECT_EQ(navigator_.shown[0].window, RunWindow::Report);
    EXPECT_EQ(navigator_.shown[1].window, RunWindow::Result);
    const RunFigures& figures = navigator_.shown[1].figures;
    EXPECT_EQ(figures.rightCount, 2);
    EXPECT_EQ(figures.questionCount, 3);
    EXPECT_EQ(figures.testName, Cp1251(u"Три вопроса"));
    EXPECT_EQ(figures.reportTextLines, window_.answerChecker().ReportTextLines());
    EXPECT_FALSE(figures.reportTextLines.isEmpty());
    // After the hand-over the window hides. The loaded test stays in slot 0.
    EXPECT_FALSE(window_.isVisible());
    EXPECT_FALSE(context_.testSlots[0].isEmpty()) << "the test stays loaded for another run";
}

// The theme is applied while the window is hidden; each frame decodes its pictures when it is
// first shown.
TEST_F(TestingWindowTest, FramesTakeTheirThemePicturesWhenFirstShown) {
    // Returns the label that holds a frame's first option picture.
    const auto firstOption = [this](const char* frame) {
        return child<QWidget>(frame)->findChild<QLabel*>(QStringLiteral("cImageAnswer1"));
    };
    // Before any run this picture is empty, because pictures wait until their frame is first
    // shown.
    EXPECT_TRUE(firstOption("cFrameSingle")->pixmap().isNull());
    writeTest(kThreeQuestions);
    window_.StartRun();
    ASSERT_TRUE(child<QWidget>("cFrameSingle")->isVisible());
    EXPECT_FALSE(firstOption("cFrameSingle")->pixmap().isNull());
    // The multiple-choice frame has not been shown in this run, so its picture is still empty.
    EXPECT_TRUE(firstOption("cFrameMultiple")->pixmap().isNull());
}

TEST_F(TestingWindowTest, VerificationKeepsAWrongQuestionAndFlashesTheStrip) {
    context_.settings.TestType = "verification";
    context_.settings.Prompt = true;
    context_.settings.True = true;
    writeTest(kThreeQuestions);
    window_.StartRun();
    EXPECT_TRUE(window_.windowTitle().contains(QStringLiteral("(проверка знаний)")));
    clickOption("cFrameSingle", 1);
    submit();
    // In a verification a wrong answer keeps the question, so the count of shown questions stays
    // at 1.
    EXPECT_EQ(window_.ShownCount(), 1) << "the question stays for another attempt";
    auto* strip = child<QWidget>("cPaintBoxWrong");
    QList<bool> flashes;
    // Each wrong-timer step toggles the strip, starting shown. Five steps give on, off, on, off,
    // on.
    for (int step = 0; step < 5; ++step) {
        window_.onTimerWrong();
        flashes.append(strip->isVisibleTo(&window_));
    }
    EXPECT_EQ(flashes, (QList<bool>{true, false, true, false, true}));
    EXPECT_TRUE(child<QWidget>("cImagePrompt")->isVisibleTo(&window_));
    clickOption("cFrameSingle", 2);
    submit();
    EXPECT_EQ(window_.ShownCount(), 2);
    // The right second attempt moves the run on but adds nothing to the right count.
    EXPECT_EQ(window_.answerChecker().RightCount(), 0) << "a second attempt never counts";
    // The strip is gone once the next question is shown.
    EXPECT_FALSE(strip->isVisibleTo(&window_));
}

TEST_F(TestingWindowTest, ThePromptStopsTheFlashWithTheStripShown) {
    context_.settings.TestType = "verification";
    context_.settings.Prompt = true;
    writeTest(kThreeQuestions);
    window_.StartRun();
    clickOption("cFrameSingle", 1);
    submit();
    window_.onTimerWrong();
    window_.onTimerWrong();  // the strip is off at this step
    // After two steps the strip is off. Clicking the prompt picture shows it again and opens the
    // tooltip frame beside it.
    QTest::mouseClick(child<QWidget>("cImagePrompt"), Qt::LeftButton);
    EXPECT_TRUE(child<QWidget>("cPaintBoxWrong")->isVisibleTo(&window_));
    EXPECT_TRUE(child<QWidget>("cFrameToolTip")->isVisibleTo(&window_));
}

TEST_F(TestingWindowTest, SelectAsksFewerQuestionsAtRandom) {
    // Select=2 asks only two of the three questions written.
    writeTest({u"[Выборка]", u"Select=2", u"{Q}Первый", u"{A}a", u"{Q}Второй", u"{A}b",
               u"{Q}Третий", u"{A}c"});
    window_.StartRun();
    EXPECT_EQ(window_.QuestionCount(), 2);
    EXPECT_EQ(label("cLabelNumQuestion")->text(), QStringLiteral("1 из 2"));
}

TEST_F(TestingWindowTest, TheTimeLimitEndsAnExamButNotAVerification) {
    // Time=00:01 is one minute, shown as 00:01:00. Each onTimerTimeTest call counts as one second.
    const std::initializer_list<const char16_t*> test = {
        u"[Время]", u"Time=00:01", u"{Q}Один", u"{A}a", u"b", u"{Q}Два", u"{A}a", u"b"};
    context_.settings.Time = true;
    writeTest(test);
    window_.StartRun();
    EXPECT_EQ(label("cLabelTimeRemain")->text(), QStringLiteral("00:01:00"));
    // After 59 ticks the run is still within its minute: nothing has been handed over, and the
    // elapsed label reads 00:00:59.
    for (int tick = 0; tick < 59; ++tick) {
        window_.onTimerTimeTest();
    }
    EXPECT_TRUE(navigator_.shown.isEmpty());
    EXPECT_EQ(label("cLabelTimeElapsed")->text(), QStringLiteral("00:00:59"));
    // The 60th tick reaches the limit and ends the exam with a result of 0 right out of 2.
    window_.onTimerTimeTest();
    ASSERT_EQ(navigator_.shown.size(), 1);
    EXPECT_EQ(navigator_.shown[0].window, RunWindow::Result);
    EXPECT_EQ(navigator_.shown[0].figures.rightCount, 0);
    EXPECT_EQ(navigator_.shown[0].figures.questionCount, 2);

    context_.settings.TestType = "verification";
    // Slot 0 is emptied before the second start.
    context_.testSlots[0].ClearSlot();
    navigator_.shown.clear();
    window_.StartRun();
    // Twice the limit passes without a verification being ended.
    for (int tick = 0; tick < 120; ++tick) {
        window_.onTimerTimeTest();
    }
    EXPECT_TRUE(navigator_.shown.isEmpty());
}

// With Time on, the clock still reads 00:00:00 on the description screen, and no question is shown
// until a key other than Escape is pressed.
TEST_F(TestingWindowTest, TheDescriptionWaitsForAKeyOtherThanEscape) {
    context_.settings.Time = true;
    writeTest({u"[С описанием]", u"Description=Прочтите внимательно", u"{Q}Один", u"{A}a"});
    window_.StartRun();
    EXPECT_EQ(window_.ShownCount(), 0);
    EXPECT_EQ(label("cLabelTimeElapsed")->text(), QStringLiteral("00:00:00"));
    press(Qt::Key_A, QStringLiteral("a"));
    EXPECT_EQ(window_.ShownCount(), 1);
}

TEST_F(TestingWindowTest, AbortAsksAndReturnsToTheStartWindow) {
    writeTest(kThreeQuestions);
    window_.StartRun();
    // Scripted answers are used in order by the prompts that come next.
    prompts_.scriptAnswers({PromptAnswer::No});
    // Closing the window asks the abort question; No keeps the window shown.
    window_.close();
    EXPECT_TRUE(window_.isVisible());
    EXPECT_EQ(prompts_.shownTexts().last(), QStringLiteral("Прервать тестирование?"));
    prompts_.scriptAnswers({PromptAnswer::Yes});
    // Escape asks the same question. This time Yes ends the run, hands over the start window and
    // empties the slot.
    press(Qt::Key_Escape);
    EXPECT_FALSE(window_.isVisible());
    ASSERT_EQ(navigator_.shown.size(), 1);
    EXPECT_EQ(navigator_.shown[0].window, RunWindow::Start);
    EXPECT_TRUE(context_.testSlots[0].isEmpty());
}

TEST_F(TestingWindowTest, AbortAfterACommandLineStartEndsTheProgram) {
    writeTest(kThreeQuestions);
    // Marks a start from the command line. An abort then ends the program instead of returning to
    // a start window.
    window_.setStartedWithTestFile(true);
    window_.StartRun();
    prompts_.scriptAnswers({PromptAnswer::Yes});
    window_.abortRun();
    EXPECT_EQ(navigator_.programEnded, 1);
}

TEST_F(TestingWindowTest, RestartBeginsAgainWithTheLoadedTest) {
    writeTest(kThreeQuestions);
    window_.StartRun();
    clickOption("cFrameSingle", 2);
    submit();
    prompts_.scriptAnswers({PromptAnswer::Yes});
    // A restart asks first. Yes begins again at question 1 with no right answers and the window
    // still shown.
    window_.restartRun();
    EXPECT_EQ(prompts_.shownTexts().last(), QStringLiteral("Начать тестирование сначала?"));
    EXPECT_EQ(window_.ShownCount(), 1);
    EXPECT_EQ(window_.answerChecker().RightCount(), 0);
    EXPECT_TRUE(window_.isVisible());
}

// With NeedName set and the name empty, the run refuses with one message and the window never
// shows.
TEST_F(TestingWindowTest, ANameIsRequiredWhenTheSettingsSaySo) {
    context_.settings.NeedName = true;
    context_.settings.UserName.clear();
    writeTest(kThreeQuestions);
    window_.StartRun();
    EXPECT_FALSE(window_.isVisible());
    EXPECT_EQ(prompts_.shownTexts(),
              QStringList{QStringLiteral("Перед началом тестирования необходимо указать ваше имя "
                                         "в поле \"Имя тестируемого\".")});
    EXPECT_EQ(navigator_.programEnded, 0) << "the start window is still there to fill the name in";

    // The same refusal after a command-line start ends the program, because there is no start
    // window to return to.
    window_.setStartedWithTestFile(true);
    window_.StartRun();
    EXPECT_EQ(navigator_.programEnded, 1) << "no window is left after a command-line start";
}

// A packed test whose question count promises items the file does not hold.
QByteArray PackedTestCutShort() {
    // Four leading bytes, then the length of the count text as a little-endian 32-bit integer,
    // then the text itself: 4 + 4 + 1 = 9 bytes, with nothing after the count.
    QByteArray bytes("PQM\0", 4);
    const QByteArray count = "1";
    // qToLittleEndian makes the stored bytes little-endian on any host; the value here is 1, the
    // size of "1".
    const qint32 length = qToLittleEndian(static_cast<qint32>(count.size()));
    bytes.append(reinterpret_cast<const char*>(&length), sizeof length);
    return bytes + count;
}

// What the system says when the file is opened for reading.
QString SystemReasonFor(const QString& path) {
    // Opens the path as a reader would. The open is expected to fail, and Qt's error string for
    // that failure is the reason the window must show.
    QFile file(path);
    EXPECT_FALSE(file.open(QIODevice::ReadOnly));
    return file.errorString();
}

// One way a test file can be unusable: its name under the program folder, and a function that
// makes the file bad and returns the message expected.
struct UnusableTestCase {
    const char* name;
    std::function<QString(const QString& folder)> prepare;  // writes the file, says the reason
};

class UnusableTestTest : public TestingWindowTest,
                         public ::testing::WithParamInterface<UnusableTestCase> {};

TEST_P(UnusableTestTest, SaysWhyAndEndsACommandLineRun) {
    // writeTest sets the test folder and writes a test.qlm that holds only a title. The last case
    // runs on exactly that file.
    writeTest({u"[Заглушка]"});
    const QString folder = programDir_.path();
    const QString expected = GetParam().prepare(folder);
    // Points the run at the case's file, replacing the path writeTest set.
    context_.CurrentTestPath = QDir(folder).filePath(QString::fromLatin1(GetParam().name));
    window_.setStartedWithTestFile(true);
    window_.StartRun();
    // Exactly one prompt is shown, with the error icon, and its text is the reason.
    EXPECT_EQ(prompts_.shownTexts(), QStringList{expected});
    ASSERT_EQ(prompts_.shown().size(), 1);
    EXPECT_EQ(prompts_.shown()[0].icon, PromptIcon::Error);
    EXPECT_FALSE(window_.isVisible());
    EXPECT_EQ(navigator_.programEnded, 1);
    EXPECT_TRUE(context_.testSlots[0].isEmpty());
    // After a failed load nothing stays loaded, not even the kind of file.
    EXPECT_EQ(context_.loadedFileKind, LoadedFileKind::None);
}

INSTANTIATE_TEST_SUITE_P(
    Reasons, UnusableTestTest,
    ::testing::Values(
        UnusableTestCase{"absent.qlm",
                         [](const QString& folder) {
                             // Nothing is written here, so the reason is the one the system gives
                             // for a file that is not there.
                             return SystemReasonFor(QDir(folder).filePath("absent.qlm"));
                         }},
        UnusableTestCase{"folder.qlm",
                         [](const QString& folder) {
                             // A folder with a test's name, which cannot be opened as a file.
                             const QString path = QDir(folder).filePath("folder.qlm");
                             EXPECT_TRUE(QDir().mkpath(path));
                             return SystemReasonFor(path);
                         }},
        UnusableTestCase{"damaged.pqm",
                         [](const QString& folder) {
                             // The nine bytes from PackedTestCutShort, written under a packed
                             // test's name.
                             EXPECT_TRUE(WriteFileAtomically(QDir(folder).filePath("damaged.pqm"),
                                                             PackedTestCutShort()));
                             // The text the window is expected to show for the cut-short packed
                             // file.
                             return QStringLiteral("Index Out Of Bounds");
                         }},
        UnusableTestCase{
            "test.qlm",
            [](const QString&) { return QStringLiteral("Ошибка при открытии файла теста."); }}),
    [](const auto& info) {
        // The part of the name before the first dot names the instance: absent.qlm gives "absent",
        // and test.qlm gives "test".
        return QString::fromLatin1(info.param.name).section(u'.', 0, 0).toStdString();
    });

TEST_F(TestingWindowTest, PicturesThatCannotBeShownGetTheirPlaceholders) {
    // A file with a picture's name but plain text as its content.
    ASSERT_TRUE(WriteFileAtomically(testFile(QStringLiteral("broken.jpg")), "not a picture"));
    QImage picture(40, 20, QImage::Format_RGB32);
    picture.fill(Qt::red);
    // A 40 by 20 picture, so a 2:1 panel shows that its proportions were kept.
    ASSERT_TRUE(picture.save(testFile(QStringLiteral("car.png"))));
    writeTest({u"[Картинки]", u"{Q}Нет файла", u"{P}missing.png", u"{A}a", u"b", u"{Q}Испорчен",
               u"{P}broken.jpg", u"{A}a", u"b", u"{Q}Рисунок", u"{P}car.png", u"{A}a", u"b"});
    window_.StartRun();
    auto* placeholder = label("cLabelSupported");
    // First question: the picture file does not exist, so the placeholder text shows while the
    // panel stays visible.
    EXPECT_EQ(placeholder->text(), QStringLiteral("[Изображение не найдено]"));
    EXPECT_TRUE(child<QWidget>("cPanelImage")->isVisibleTo(&window_));
    clickOption("cFrameSingle", 1);
    submit();
    // Second question: the file exists but cannot be decoded, so the placeholder text changes.
    EXPECT_EQ(placeholder->text(), QStringLiteral("[Неподдерживаемый формат изображения]"));
    clickOption("cFrameSingle", 1);
    submit();
    // Third question: a real picture, so the placeholder is hidden.
    EXPECT_FALSE(placeholder->isVisibleTo(&window_));
    const QSize panel = child<QWidget>("cPanelImage")->size();
    EXPECT_NEAR(panel.width(), 2 * panel.height(), 1) << "the picture keeps its proportions";

    // Ending the run puts the panel and the placeholder back to fixed sizes: a 321-wide panel with
    // the placeholder inset 16 on each side, since 16 + 289 + 16 = 321.
    window_.EndRun(RunWindow::None, RunWindow::None, true);
    EXPECT_EQ(child<QWidget>("cPanelImage")->size(), QSize(321, 240));
    EXPECT_EQ(placeholder->geometry(), QRect(16, 16, 289, 209));
}

// As most programs write them: no TGA 2.0 footer, which Qt's reader needs.
TEST_F(TestingWindowTest, TgaPicturesWithoutTheFooterAreShown) {
    QImage picture(40, 20, QImage::Format_ARGB32);
    picture.fill(Qt::blue);
    ASSERT_TRUE(WriteFileAtomically(testFile(QStringLiteral("plain.tga")), test::TgaFile(picture)));
    // The second file is 32-bit with 8 alpha bits and run-length packing; the first uses the
    // helper's defaults.
    ASSERT_TRUE(WriteFileAtomically(
        testFile(QStringLiteral("packed.tga")),
        test::TgaFile(picture, {.pixelBits = 32, .alphaBits = 8, .runLength = true})));
    writeTest({u"[Картинки]", u"{Q}Простой", u"{P}plain.tga", u"{A}a", u"b", u"{Q}Сжатый",
               u"{P}packed.tga", u"{A}a", u"b"});
    window_.StartRun();
    // For each question the panel shows, no placeholder appears, and the panel is 2:1 like the 40
    // by 20 source.
    for (int question = 1; question <= 2; ++question) {
        EXPECT_TRUE(child<QWidget>("cPanelImage")->isVisibleTo(&window_)) << question;
        EXPECT_FALSE(label("cLabelSupported")->isVisibleTo(&window_)) << question;
        const QSize panel = child<QWidget>("cPanelImage")->size();
        EXPECT_NEAR(panel.width(), 2 * panel.height(), 1) << question;
        clickOption("cFrameSingle", 1);
        submit();
    }
}

TEST_F(TestingWindowTest, ALongQuestionIsCutAndOpensWholeOnClick) {
    // Six hundred copies of one letter, which is far past the cut length.
    const QString text(600, QChar(u'ж'));
    // The question line goes through Cp1251 and back, so the text written matches the text the
    // file gives when decoded.
    const QByteArray line = "{Q}" + ToCp1251(text);
    const std::u16string question = FromCp1251(line).toStdU16String();
    writeTest({u"[Длинный]", question.c_str(), u"{A}a", u"b"});
    window_.StartRun();
    const QString shown = label("cLabelQuestion")->text();
    // The label holds the first 350 characters, then "..." and a new line that opens the click
    // hint.
    EXPECT_TRUE(shown.startsWith(text.left(350) + QStringLiteral("...\n[...КЛИКНИТЕ")));
    // Each click on the question toggles between the full text and the cut text.
    QTest::mouseClick(child<QWidget>("cLabelQuestion"), Qt::LeftButton);
    EXPECT_TRUE(window_.QuestionTextShown());
    QTest::mouseClick(child<QWidget>("cLabelQuestion"), Qt::LeftButton);
    EXPECT_FALSE(window_.QuestionTextShown());
}

TEST_F(TestingWindowTest, ADoubleClickOnASingleOptionSubmitsIt) {
    writeTest(kThreeQuestions);
    window_.StartRun();
    auto* option =
        child<QWidget>("cFrameSingle")->findChild<QLabel*>(QStringLiteral("cLabelAnswer2"));
    // A double click chooses option 2 and submits it at once: the second question is shown, and
    // one answer counts as right.
    QTest::mouseDClick(option, Qt::LeftButton);
    EXPECT_EQ(window_.ShownCount(), 2);
    EXPECT_EQ(window_.answerChecker().RightCount(), 1);
}

TEST_F(TestingWindowTest, TheAttachedFileIsHandedToTheSystem) {
    // A minimal RTF file for the {S}file= line to name.
    ASSERT_TRUE(WriteFileAtomically(testFile(QStringLiteral("file.rtf")), "{\\rtf1}"));
    writeTest({u"[Файл]", u"{Q}Вопрос", u"{S}file=file.rtf", u"{A}a", u"b"});
    window_.StartRun();
    // The recording prompt service keeps the URL the window hands to the system instead of opening
    // it.
    window_.OpenAttachedFile();
    ASSERT_EQ(prompts_.opened().size(), 1);
    EXPECT_EQ(prompts_.opened()[0].toLocalFile(), testFile(QStringLiteral("file.rtf")));
}

TEST_F(TestingWindowTest, RandomOrderDrawsEveryQuestionOnce) {
    context_.settings.RandomQuestion = true;
    // Draws from the top down: with bound 2 successive calls give 2, 1, 0, so the last question in
    // the file is asked first.
    draw_ = [next = qint64{0}](qint64 bound) mutable { return bound - next++ % (bound + 1); };
    writeTest(kThreeQuestions);
    window_.StartRun();
    // Index 2 is the third question, the fact, while the label still counts it as question 1 of 3.
    EXPECT_EQ(window_.CurrentQuestionIndex(), 2);
    EXPECT_EQ(label("cLabelNumQuestion")->text(), QStringLiteral("1 из 3"));
    clickOption("cFrameFact", 1);
    submit();
    EXPECT_EQ(window_.CurrentQuestionIndex(), 1);

    // A restart draws afresh: every question is asked again, each once.
    prompts_.scriptAnswers({PromptAnswer::Yes});
    window_.restartRun();
    // Collects the indices asked after the restart. The counter inside draw_ carries on from where
    // the first run left it.
    QList<int> asked{window_.CurrentQuestionIndex()};
    // The drawn question could be of any kind, so option 1 is clicked in each frame, which gives
    // whichever frame holds the question a choice.
    clickOption("cFrameFact", 1);
    clickOption("cFrameMultiple", 1);
    clickOption("cFrameSingle", 1);
    submit();
    asked.append(window_.CurrentQuestionIndex());
    std::sort(asked.begin(), asked.end());
    // After sorting, no two equal neighbours means no question was asked twice.
    EXPECT_EQ(std::adjacent_find(asked.begin(), asked.end()), asked.end());
}

TEST_F(TestingWindowTest, ReportEntriesCarryTheQuestionsNumberInTheFile) {
    context_.settings.RandomQuestion = true;
    // The same top-down draw, so the questions come as 3, 2, 1.
    draw_ = [next = qint64{0}](qint64 bound) mutable { return bound - next++ % (bound + 1); };
    writeTest(kThreeQuestions);
    window_.StartRun();
    // The frames in the order drawn: fact, multiple, single.
    for (const char* frame : {"cFrameFact", "cFrameMultiple", "cFrameSingle"}) {
        clickOption(frame, 1);
        submit();
    }
    // An entry line starts with digits, a dot and a tab, as in "3.\tВерно ли?".
    const QRegularExpression entryStart(QStringLiteral("^\\d+\\.\\t"));
    QStringList entries;
    for (const QByteArray& line : window_.answerChecker().ReportTextLines()) {
        if (entryStart.match(FromCp1251(line)).hasMatch()) {
            entries.append(FromCp1251(line));
        }
    }
    // The numbers are positions in the file, listed in the order asked, not renumbered.
    EXPECT_EQ(entries, (QStringList{QStringLiteral("3.\tВерно ли?"),
                                    QStringLiteral("2.\tКакие числа чётные?"),
                                    QStringLiteral("1.\tСколько будет дважды два?")}));
    const QByteArray html = window_.answerChecker().ReportHtmlLines().join('\n');
    // The HTML report keeps the same order: entry 3 before 2, and 2 before 1.
    EXPECT_LT(html.indexOf("3.</b>"), html.indexOf("2.</b>"));
    EXPECT_LT(html.indexOf("2.</b>"), html.indexOf("1.</b>"));
}

TEST_F(TestingWindowTest, TheQuestionIsShownAsWrittenNotAsMarkup) {
    // The question contains a tag written in the file.
    writeTest({u"[Теги]", u"{Q}Что делает тег <br>? a<br>b<br>c<br>d<br>e<br>f", u"{A}a", u"b"});
    window_.StartRun();
    auto* question = label("cLabelQuestion");
    EXPECT_EQ(question->text(), QStringLiteral("Что делает тег <br>? a<br>b<br>c<br>d<br>e<br>f"));
    // Plain-text format shows <br> as written instead of breaking the line.
    EXPECT_EQ(question->textFormat(), Qt::PlainText);
    // The text must fit within 76 pixels of height at the label's width.
    EXPECT_LE(question->heightForWidth(question->width()), 76)
        << "the fitted font is measured on the text as it is shown";
}

TEST_F(TestingWindowTest, ATabTypedIntoTheEntryBoxIsPartOfTheAnswer) {
    writeTest({u"[Табуляция]", u"{Q=input}Введите a, табуляцию и b", u"a\tb"});
    window_.StartRun();
    press(Qt::Key_A, QStringLiteral("a"));
    // A Tab carrying the text "\t" is typed into the entry box and does not move the focus.
    press(Qt::Key_Tab, QStringLiteral("\t"));
    press(Qt::Key_B, QStringLiteral("b"));
    // The given answer holds the raw bytes, tab included, and matches the expected answer exactly.
    EXPECT_EQ(window_.answerChecker().GivenAnswer(), "a\tb");
    EXPECT_EQ(window_.answerChecker().ExpectedAnswer(), "a\tb");
    window_.onTimerAcceptData();
    // Enter with the text "\r" submits, and the answer counts as right.
    press(Qt::Key_Return, QStringLiteral("\r"));
    EXPECT_EQ(window_.answerChecker().RightCount(), 1);
}

TEST_F(TestingWindowTest, AbortOnTheStartScreenLeavesNothingToStart) {
    writeTest({u"[С описанием]", u"Description=Прочтите", u"{Q}Один", u"{A}a"});
    window_.StartRun();
    prompts_.scriptAnswers({PromptAnswer::Yes});
    // Aborted while the description is still showing.
    window_.abortRun();
    ASSERT_EQ(navigator_.shown.size(), 1);
    EXPECT_EQ(navigator_.shown[0].window, RunWindow::Start);
    // A key afterwards starts nothing, so no question is shown.
    press(Qt::Key_A, QStringLiteral("a"));
    EXPECT_EQ(window_.ShownCount(), 0);
}

// One form of attached text: the parameters after {S}, the object name of the viewer that should
// show it, the text it should contain, and how Escape behaves.
struct AttachedTextCase {
    const char16_t* params;
    const char* viewer;
    const char16_t* expected;
    bool escapeClosesTheText;  // otherwise Escape asks to abort the run
};

class AttachedTextTest : public TestingWindowTest,
                         public ::testing::WithParamInterface<AttachedTextCase> {
protected:
    // Starts a one-question run whose question carries the case's attached text.
    void startRunWithAttachedText() {
        // Two files the cases can name: plain text and an HTML page, both in Cp1251.
        ASSERT_TRUE(
            WriteFileAtomically(testFile(QStringLiteral("notes.txt")), Cp1251(u"Текст из файла")));
        ASSERT_TRUE(WriteFileAtomically(testFile(QStringLiteral("page.htm")),
                                        Cp1251(u"<html><body><b>Страница</b></body></html>")));
        // Puts the case's parameters on a {S} line after the question.
        const std::u16string params = std::u16string(u"{S}") + GetParam().params;
        writeTest({u"[Текст]", u"{Q}Вопрос", params.c_str(), u"{A}a", u"b"});
        window_.StartRun();
    }
};

TEST_P(AttachedTextTest, TheTabShowsTheTextInItsViewer) {
    startRunWithAttachedText();
    window_.ShowAttachedText();
    auto* viewer = child<QWidget>(GetParam().viewer);
    ASSERT_NE(viewer, nullptr);
    EXPECT_TRUE(viewer->isVisibleTo(&window_));
    // The viewer is either a plain text edit or a text browser; the text is read as plain text
    // from either one.
    const QString shown = qobject_cast<QPlainTextEdit*>(viewer) != nullptr
                              ? qobject_cast<QPlainTextEdit*>(viewer)->toPlainText()
                              : qobject_cast<QTextBrowser*>(viewer)->toPlainText();
    // For the page, the markup is gone and only its text remains.
    EXPECT_EQ(shown, QString::fromUtf16(GetParam().expected));
    clickOption("cFrameSingle", 1);
    submit();
    // After the submit the viewer is disabled, so the attached text is closed.
    EXPECT_FALSE(viewer->isEnabled()) << "every submit closes the attached text";
}

TEST_P(AttachedTextTest, EscapeInTheViewerClosesOnlyThePlainText) {
    startRunWithAttachedText();
    window_.activateWindow();
    // QApplication::focusWidget is set only inside the active window, so the test waits until the
    // window is active.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window_));
    window_.ShowAttachedText();
    ASSERT_EQ(QApplication::focusWidget(), child<QWidget>(GetParam().viewer));
    prompts_.scriptAnswers({PromptAnswer::No});
    // Escape goes to the focused viewer, not to the window.
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(QApplication::focusWidget(), &escape);
    // The abort question appears only when the viewer lets Escape through to the window.
    const bool asked = prompts_.shownTexts().contains(QStringLiteral("Прервать тестирование?"));
    EXPECT_EQ(asked, !GetParam().escapeClosesTheText);
    // A closed viewer is disabled; the HTML viewer stays enabled because Escape went on to the
    // abort question.
    EXPECT_EQ(child<QWidget>(GetParam().viewer)->isEnabled(), !GetParam().escapeClosesTheText);
    EXPECT_TRUE(window_.isVisible());
}

// In the first case the source's "\\n" puts a backslash and an n into the file, and the viewer
// shows them as a line break.
INSTANTIATE_TEST_SUITE_P(
    Kinds, AttachedTextTest,
    ::testing::Values(AttachedTextCase{u"text=Первая\\nвторая", "cRichEditText", u"Первая\nвторая",
                                       true},
                      AttachedTextCase{u"text=notes.txt", "cRichEditText", u"Текст из файла", true},
                      AttachedTextCase{u"text=page.htm", "cHTMLViewerText", u"Страница", false}));

// A monitor server on this computer that keeps every byte it receives.
class MonitorServer {
public:
    // Listens on the loopback address, on a port the system picks; port() returns that port.
    MonitorServer() {
        EXPECT_TRUE(server_.listen(QHostAddress::LocalHost));
        // Each time the signal fires, every pending connection is taken, and each connection's
        // bytes are added to one buffer in arrival order.
        QObject::connect(&server_, &QTcpServer::newConnection, [this] {
            while (QTcpSocket* socket = server_.nextPendingConnection()) {
                QObject::connect(socket, &QTcpSocket::readyRead,
                                 [this, socket] { received_ += socket->readAll(); });
            }
        });
    }

    int port() const { return server_.serverPort(); }

    // The value of a field in each message received, waiting for `count` messages.
    QByteArrayList fields(const QByteArray& name, int count) {
        // Waits up to five seconds while processing events so the window's sends arrive. The test
        // fails if fewer than count messages came.
        EXPECT_TRUE(QTest::qWaitFor([&] { return messages().size() >= count; }, 5000));
        QByteArrayList values;
        for (const QByteArray& message : messages()) {
            // One value per message, in the order the messages were received.
            values.append(GetField(message, name));
        }
        return values;
    }

private:
    // Splits the buffer at each occurrence of the header. Bytes before the first header are
    // dropped, and the last message runs to the end. With H as the header, "xHaHb" gives "Ha" and
    // "Hb".
    QByteArrayList messages() const {
        QByteArrayList found;
        const QByteArray header = "\x03id\x04=";
        for (qsizetype start = received_.indexOf(header); start >= 0;) {
            // Searching from start + 1 skips the header that sits at start.
            const qsizetype next = received_.indexOf(header, start + 1);
            found.append(received_.mid(start, next < 0 ? -1 : next - start));
            start = next;
        }
        return found;
    }

    QTcpServer server_;
    QByteArray received_;
};

TEST_F(TestingWindowTest, TheMonitorHearsTheStartEachAnswerAndTheFinish) {
    MonitorServer server;
    context_.settings.UseNetMon = true;
    context_.settings.NetMonServer = "127.0.0.1";
    context_.settings.NetMonPort = server.port();
    writeTest(kThreeQuestions);
    window_.StartRun();
    // Starting the run sends one message, with qnum 0, before any answer.
    EXPECT_EQ(server.fields("qnum", 1), QByteArrayList{"0"});
    clickOption("cFrameSingle", 2);
    submit();
    clickOption("cFrameMultiple", 1);
    submit();
    clickOption("cFrameFact", 1);
    submit();
    // After the start message come three more, one per answer, for four in all.
    EXPECT_EQ(server.fields("qnum", 4), (QByteArrayList{"0", "1", "2", "3"}));
    // The start message gives an empty finish value; only the last answer's message says true.
    EXPECT_EQ(server.fields("finish", 4), (QByteArrayList{"", "false", "false", "true"}));
    // The right count after each message: the answers right, wrong, right give 0, 1, 1, 2.
    EXPECT_EQ(server.fields("truenum", 4), (QByteArrayList{"0", "1", "1", "2"}));
    // The name is sent as the Cp1251 bytes held in the settings.
    EXPECT_EQ(server.fields("name", 4).first(), Cp1251(u"Иванов"));
}

TEST_F(TestingWindowTest, AnAbortOnTheStartScreenTellsTheMonitorNoQuestionWasAnswered) {
    MonitorServer server;
    context_.settings.UseNetMon = true;
    context_.settings.NetMonServer = "127.0.0.1";
    context_.settings.NetMonPort = server.port();
    writeTest({u"[С описанием]", u"Description=Прочтите", u"{Q}Один", u"{A}a"});
    window_.StartRun();
    ASSERT_EQ(server.fields("qnum", 1).size(), 1);
    prompts_.scriptAnswers({PromptAnswer::Yes});
    window_.abortRun();
    // The abort sends a second message that is still at qnum 0 and marked finished.
    EXPECT_EQ(server.fields("qnum", 2), (QByteArrayList{"0", "0"}));
    EXPECT_EQ(server.fields("finish", 2), (QByteArrayList{"", "true"}));
}

TEST_F(TestingWindowTest, AMonitorThatIsDownChangesNothing) {
    // Takes a free port and closes it, so nothing listens there.
    QTcpServer closed;
    ASSERT_TRUE(closed.listen(QHostAddress::LocalHost));
    const quint16 port = closed.serverPort();
    closed.close();
    context_.settings.UseNetMon = true;
    context_.settings.NetMonServer = "127.0.0.1";
    context_.settings.NetMonPort = port;
    writeTest(kThreeQuestions);
    window_.StartRun();
    // Gives the connection attempt time to fail. The run must then go on with no prompt shown.
    QTest::qWait(50);
    clickOption("cFrameSingle", 2);
    submit();
    EXPECT_EQ(window_.ShownCount(), 2);
    EXPECT_TRUE(prompts_.shown().isEmpty());
}

// The window in the states a test taker meets, at design size and enlarged, for a look.
TEST_F(TestingWindowTest, SavesScreenshotsOfTheRun) {
    // Screenshots go to a folder named by a compile-time macro, which is created if it does not
    // exist.
    const QDir screenshots(QString::fromUtf8(QUILMAR_SCREENSHOT_DIR));
    ASSERT_TRUE(screenshots.mkpath(QStringLiteral(".")));
    QImage picture(320, 200, QImage::Format_RGB32);
    picture.fill(QColor(90, 140, 200));
    ASSERT_TRUE(picture.save(testFile(QStringLiteral("car.png"))));
    context_.settings.TestType = "verification";
    context_.settings.Prompt = true;
    context_.settings.Progress = true;
    writeTest({u"[Снимки]", u"Description=Тест из трёх вопросов.\\nУдачи!", u"{Q}Что на рисунке?",
               u"{P}car.png", u"{S}text=Подсказка к вопросу", u"Поезд", u"{A}Автомобиль",
               u"Корабль", u"{Q=multiple}Какие числа чётные?", u"{A}Два", u"Три", u"{A}Четыре",
               u"{Q=fact}Верно ли?", u"{N}Земля круглая; Вода мокрая", u"true"});
    const auto save = [&](const char* name) {
        EXPECT_TRUE(window_.grab().save(screenshots.filePath(QString::fromLatin1(name))));
    };
    window_.StartRun();
    save("test-description.png");
    // Space leaves the description screen for the first question.
    press(Qt::Key_Space, QStringLiteral(" "));
    save("test-single-picture.png");
    window_.ShowAttachedText();
    save("test-attached-text.png");
    // Option 1 is wrong, and the verification keeps the question.
    clickOption("cFrameSingle", 1);
    submit();
    // Five steps end with the strip shown, so the screenshot has it.
    for (int step = 0; step < 5; ++step) {
        window_.onTimerWrong();
    }
    QTest::mouseClick(child<QWidget>("cImagePrompt"), Qt::LeftButton);
    save("test-wrong-and-prompt.png");
    // The window enlarged for the large screenshot and the overlap check below.
    window_.resize(1280, 960);
    save("test-single-picture-large.png");
    // The grown picture never covers the "ТЕКСТ" tab below it.
    const QRect panel = child<QWidget>("cPanelImage")->geometry();
    auto* tab =
        child<QWidget>("cFrameSingle")->findChild<QWidget*>(QStringLiteral("cImageLinkText"));
    EXPECT_GT(tab->y() + 84, panel.bottom());
    // Back to the earlier size, then the right option moves the run on.
    window_.resize(857, 602);
    clickOption("cFrameSingle", 2);
    submit();
    save("test-multiple.png");
    clickOption("cFrameMultiple", 1);
    clickOption("cFrameMultiple", 3);
    submit();
    save("test-fact.png");
}

class EightKindsTest : public TestingWindowTest {
protected:
    // Types into the entry frame on screen and submits with Enter, as the keyboard does.
    void typeAndEnter(const QString& text) {
        // Types the text, fires the accept-data slot, then sends Enter with no text.
        type(text);
        window_.onTimerAcceptData();
        press(Qt::Key_Return);
    }

    void type(const QString& text) {
        for (const QChar character : text) {
            // Tabs go as Key_Tab; every other character goes as Key_A with that character as its
            // text, and the text is what gets typed.
            press(character == u'\t' ? int(Qt::Key_Tab) : int(Qt::Key_A), QString(character));
        }
    }

    // Answers the eight questions right or wrong, in the file's order.
    void answerAll(bool right) {
        // Same value for all eight questions.
        answerEach({right, right, right, right, right, right, right, right});
    }

    void answerEach(const std::array<bool, 8>& right) {
        // Option 2 when right, option 1 when wrong.
        chooseOption("cFrameSingle", right[0] ? 2 : 1);
        answerChosen();
        // Option 1 alone is wrong; adding option 3 makes the answer right.
        chooseOption("cFrameMultiple", 1);
        if (right[1]) {
            chooseOption("cFrameMultiple", 3);
        }
        answerChosen();
        // Three entry questions: a word, two numbers separated by a tab, and a number with a
        // decimal comma.
        typeAndEnter(right[2] ? QStringLiteral("ответ") : QStringLiteral("нет"));
        typeAndEnter(right[3] ? QStringLiteral("5\t10") : QStringLiteral("5\t11"));
        typeAndEnter(right[4] ? QStringLiteral("7,5") : QStringLiteral("-2,5"));
        // Order and match are arranged to the wanted outcome, then submitted.
        arrange("cFrameOrder", right[5]);
        answerChosen();
        arrange("cFrameMatch", right[6]);
        answerChosen();
        // Fact: option 1 when right, option 0 when wrong.
        chooseOption("cFrameFact", right[7] ? 1 : 0);
        answerChosen();
    }

    // How the test taker chooses (option N is cLabelAnswerN), exchanges the first two rows
    // and submits: with the mouse here.
    virtual void chooseOption(const char* frame, int option) { clickOption(frame, option); }
    virtual void answerChosen() { submit(); }

    // The rows come shuffled; one exchange of the first two turns a two- or three-row answer
    // from right to wrong, or a two-row answer from wrong to right.
    void arrange(const char* frameName, bool right) {
        const TAnswerChecker& checker = window_.answerChecker();
        if ((checker.GivenAnswer() == checker.ExpectedAnswer()) != right) {
            swapFirstRows(frameName);
        }
    }

    // With the mouse: click the first row's text, then the down button, then drive the exchange to
    // its end.
    virtual void swapFirstRows(const char* frameName) {
        auto* frame = child<TcArrangeFrame>(frameName);
        QTest::mouseClick(frame->findChild<QLabel*>(QStringLiteral("cLabelOrder1")),
                          Qt::LeftButton);
        QTest::mouseClick(frame->findChild<QWidget*>(QStringLiteral("cImageDown")), Qt::LeftButton);
        // The exchange advances only when called, so the loop runs it until it stops.
        while (frame->exchangeRunning()) {
            frame->advanceExchange();
        }
    }
};

TEST_F(EightKindsTest, EveryKindCanBeAnsweredRight) {
    writeTest(kEightKinds);
    window_.StartRun();
    answerAll(true);
    EXPECT_TRUE(window_.RunFinished());
    // All eight right.
    EXPECT_EQ(window_.answerChecker().RightCount(), 8);
}

TEST_F(EightKindsTest, EveryKindCanBeAnsweredWrong) {
    writeTest(kEightKinds);
    window_.StartRun();
    answerAll(false);
    EXPECT_TRUE(window_.RunFinished());
    EXPECT_EQ(window_.answerChecker().RightCount(), 0);
    // The test expects eight report lines containing "Неверно", one for each question.
    const QByteArrayList& lines = window_.answerChecker().ReportTextLines();
    EXPECT_EQ(
        std::count_if(lines.begin(), lines.end(),
                      [](const QByteArray& line) { return line.contains(Cp1251(u"Неверно")); }),
        8);
}

// Runs taken through this window and finished by the result window, which writes their logs,
// give every question its facility when the logs are analysed.
TEST_F(EightKindsTest, TheLogsOfItsRunsGiveEachQuestionsFacility) {
    writeTest(kEightKinds);
    // With Log on, the result window writes a log for each run.
    context_.settings.Log = true;
    QDateTime now(QDate(2026, 3, 2), QTime(9, 0));
    // The result window reads the time through this lambda, which returns the current value of
    // now.
    TRunResults results{context_, folder_, theme_, prompts_, [&now] { return now; }};
    // Four runs; a question's facility is the share of runs that answered it right. Question 2 is
    // right in the first three runs and wrong in the fourth: 3/4 = 0.75.
    const std::array<std::array<bool, 8>, 4> runs = {{
        {true, true, true, true, true, true, true, true},
        {true, true, true, true, false, false, false, false},
        {true, true, false, false, true, true, false, false},
        {true, false, true, false, true, false, true, false},
    }};
    for (const std::array<bool, 8>& run : runs) {
        // The draw is reset for each run so that every run asks in the same order.
        draw_ = [next = qint64{0}](qint64 bound) mutable { return next++ % (bound + 1); };
        window_.StartRun();
        answerEach(run);
        ASSERT_TRUE(window_.RunFinished());
        ASSERT_EQ(window_.answerChecker().RightCount(), std::ranges::count(run, true));
        window_.onTimerResult();
        ASSERT_FALSE(navigator_.shown.isEmpty());
        // The result window receives the figures the run handed over and writes that run's log.
        results.show(RunWindow::Result, navigator_.shown.last().figures);
        results.resultWindow().hide();
        // Each run is stamped one minute after the one before.
        now = now.addSecs(60);
    }

    const LogCollection logs = CollectLogs({LogFolderPath(context_.ExeDir)});
    // On failure, prints the reason the first skipped log was skipped.
    EXPECT_TRUE(logs.skipped.isEmpty()) << logs.skipped.value(0).reason.toStdString();
    const QList<TestAnalysis> tests = AnalyseLogs(logs.logs);
    ASSERT_EQ(tests.size(), 1);
    EXPECT_EQ(tests[0].summary.runs, 4);
    const std::array<double, 8> facility = {1, 0.75, 0.75, 0.5, 0.75, 0.5, 0.5, 0.25};
    // The analysis reports the third question, an entry question, as Single.
    const std::array<AnswerKind, 8> kinds = {
        AnswerKind::Single, AnswerKind::Multiple, AnswerKind::Single, AnswerKind::Range,
        AnswerKind::Belong, AnswerKind::Order,    AnswerKind::Match,  AnswerKind::Fact};
    ASSERT_EQ(tests[0].questions.size(), 8);
    for (int i = 0; i < 8; ++i) {
        // Question numbers start at 1, in file order.
        EXPECT_EQ(tests[0].questions[i].number, i + 1);
        EXPECT_DOUBLE_EQ(tests[0].questions[i].facility, facility[i]) << i + 1;
        EXPECT_EQ(tests[0].questions[i].kind, kinds[i]) << i + 1;
    }
}

// One question of each GIFT kind the test holds, and an essay the import leaves out.
constexpr char kEveryGiftKind[] =
    "$CATEGORY: $course$/top/Все виды\n\n"
    "::Один::Один выбор {~a =b}\n\n"
    "Несколько {~%50%a ~%-100%b ~%50%c}\n\n"
    "Ввод {=Ответ}\n\n"
    "Интервал {#7.5:2.5}\n\n"
    "Пары {=A -> 1 =B -> 2}\n\n"
    "Утверждение {T}\n\n"
    "Эссе {}\n";

TEST_F(EightKindsTest, AnImportedGiftBankOfEveryKindCanBeAnsweredRight) {
    // Parses the GIFT text; on failure, its error text becomes the message.
    BankRead read = ReadGift(kEveryGiftKind);
    ASSERT_TRUE(read.bank) << read.error.toStdString();
    // Converts the bank into a slot; the report lists what the import left out.
    const TestSlot imported = BankToSlot(*read.bank, read.report);
    // One report entry: the essay.
    EXPECT_EQ(read.report.size(), 1);
    const QString path = testFile(QStringLiteral("imported.qlm"));
    // Writes the slot as a test file named "Все виды", which is then run like any other test.
    ASSERT_TRUE(WriteSlotAsTest(imported, "Все виды", path, {}, nullptr));
    context_.CurrentTestPath = path;
    context_.CurrentTestDir = programDir_.path() + u'/';
    window_.StartRun();
    clickOption("cFrameSingle", 2);
    submit();
    clickOption("cFrameMultiple", 1);
    clickOption("cFrameMultiple", 3);
    submit();
    // "ответ" for the "=Ответ" entry.
    typeAndEnter(QStringLiteral("ответ"));
    // 7.5 with 2.5 either side covers 5 to 10, so 9,5, written with a decimal comma, is inside the
    // range.
    typeAndEnter(QStringLiteral("9,5"));
    // Pairs: two rows, where one exchange turns the answer either way.
    arrange("cFrameMatch", true);
    submit();
    clickOption("cFrameFact", 1);
    submit();
    EXPECT_TRUE(window_.RunFinished());
    // Six questions once the essay is excluded, all answered right.
    EXPECT_EQ(window_.answerChecker().RightCount(), 6);
}

// Counts the mouse's events reaching the testing window, which a keyboard run must not send.
class MouseEventCounter final : public QObject {
public:
    // Filters the events of every object in the application for as long as it lives.
    explicit MouseEventCounter(const QWidget& window) : window_(window) {
        qApp->installEventFilter(this);
    }
    // Removed on destruction, so no later test keeps counting.
    ~MouseEventCounter() override { qApp->removeEventFilter(this); }

    int count = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        switch (event->type()) {
            case QEvent::MouseButtonPress:
            case QEvent::MouseButtonRelease:
            case QEvent::MouseButtonDblClick:
                // Counts only widgets whose top-level window is the watched one.
                if (watched->isWidgetType() &&
                    static_cast<QWidget*>(watched)->window() == &window_) {
                    ++count;
                }
                break;
            default:
                break;
        }
        // Never consumes an event, so counting does not change what the window receives.
        return QObject::eventFilter(watched, event);
    }

private:
    const QWidget& window_;
};

// The same answers given with the mouse or, once `keyboard_` is set, with the keyboard alone:
// Tab to a control, the arrow keys between options, Space to choose or to pick a row and an
// arrow key to move it, Enter to submit.
class KeyboardOnlyTest : public EightKindsTest {
protected:
    void chooseOption(const char* frameName, int option) override {
        if (!keyboard_) {
            EightKindsTest::chooseOption(frameName, option);
            return;
        }
        auto* frame = child<QWidget>(frameName);
        // An option is a focused widget inside this frame whose name starts with cImageAnswer.
        const auto isOption = [frame](const QWidget* focused) {
            return focused != nullptr && frame->isAncestorOf(focused) &&
                   focused->objectName().startsWith(QStringLiteral("cImageAnswer"));
        };
        // Tabs until an option of the frame has the focus, then presses Down, at most five times,
        // to reach the target.
        tabUntil(isOption);
        const QString target = QStringLiteral("cImageAnswer%1").arg(option);
        for (int step = 0; step < 5 && focusedName() != target; ++step) {
            key(Qt::Key_Down);
        }
        ASSERT_EQ(focusedName(), target);
        // Space chooses the focused option.
        key(Qt::Key_Space);
    }

    void answerChosen() override {
        if (!keyboard_) {
            EightKindsTest::answerChosen();
            return;
        }
        // The same accept-data slot as submit(), then Enter to the focused widget.
        window_.onTimerAcceptData();
        key(Qt::Key_Return);
    }

    void swapFirstRows(const char* frameName) override {
        if (!keyboard_) {
            EightKindsTest::swapFirstRows(frameName);
            return;
        }
        auto* frame = child<TcArrangeFrame>(frameName);
        auto* firstRow = frame->findChild<QWidget*>(QStringLiteral("cPanelOrder1"));
        // Tabs until the first row itself has the focus.
        tabUntil([firstRow](const QWidget* focused) { return focused == firstRow; });
        // Space picks the row, and Down moves it one place.
        key(Qt::Key_Space);
        key(Qt::Key_Down);
        while (frame->exchangeRunning()) {
            frame->advanceExchange();
        }
    }

    // Starts the run and gives the window the keyboard; false when it cannot have it.
    bool startWithTheKeyboard() {
        window_.StartRun();
        // Hidden and shown again between runs, the window takes a few tries to be active.
        return QTest::qWaitFor([this] {
            window_.activateWindow();
            return window_.isActiveWindow();
        });
    }

    // Sends the key to the focused widget, or to the window when nothing has the focus.
    void key(int key) {
        QWidget* focused = QApplication::focusWidget();
        QTest::keyClick(focused != nullptr ? focused : &window_, Qt::Key(key));
    }

    QString focusedName() const {
        const QWidget* focused = QApplication::focusWidget();
        return focused != nullptr ? focused->objectName() : QString();
    }

    void tabUntil(const std::function<bool(const QWidget*)>& reached) {
        // Presses Tab at most 40 times, then fails with the name of whatever has the focus.
        for (int step = 0; step < 40 && !reached(QApplication::focusWidget()); ++step) {
            key(Qt::Key_Tab);
        }
        ASSERT_TRUE(reached(QApplication::focusWidget())) << focusedName().toStdString();
    }

    // Runs the test to its end, `answer` giving the answers, and returns the log it writes.
    QByteArray logOfRun(const std::function<void()>& answer) {
        context_.settings.Log = true;
        // Both runs use the same fixed time, so their logs can match byte for byte.
        const QDateTime now(QDate(2026, 3, 2), QTime(9, 0));
        TRunResults results{context_, folder_, theme_, prompts_, [&now] { return now; }};
        draw_ = [next = qint64{0}](qint64 bound) mutable { return next++ % (bound + 1); };
        // Cleared so that last() is this run's hand-over.
        navigator_.shown.clear();
        EXPECT_TRUE(startWithTheKeyboard());
        answer();
        EXPECT_TRUE(window_.RunFinished());
        window_.onTimerResult();
        if (navigator_.shown.isEmpty()) {
            ADD_FAILURE() << "the run handed over no window";
            return {};
        }
        results.show(RunWindow::Result, navigator_.shown.last().figures);
        results.resultWindow().hide();
        const QDir logs(LogFolderPath(context_.ExeDir));
        const QStringList files = logs.entryList(QDir::Files);
        // One log per run, because the folder is removed after each read.
        EXPECT_EQ(files.size(), 1);
        QFile log(logs.filePath(files.value(0)));
        EXPECT_TRUE(log.open(QIODevice::ReadOnly));
        const QByteArray bytes = log.readAll();
        log.close();
        // Removed so the next call finds only its own log.
        QDir(LogFolderPath(context_.ExeDir)).removeRecursively();
        return bytes;
    }

    bool keyboard_ = false;
};

struct KeyboardRunCase {
    const char* mode;
    // Whether each of the eight questions is answered right; a verification run first
    // answers the single choice wrong, then goes on with these.
    std::array<bool, 8> right;
};

class KeyboardRunTest : public KeyboardOnlyTest,
                        public ::testing::WithParamInterface<KeyboardRunCase> {};

TEST_P(KeyboardRunTest, WritesTheSameLogAsTheMouse) {
    writeTest(kEightKinds);
    context_.settings.TestType = GetParam().mode;
    // A verification starts with one wrong answer to the single choice, which keeps that question
    // for the answers that follow.
    const bool verification = context_.settings.TestType == "verification";
    const auto answer = [this, verification] {
        if (verification) {
            chooseOption("cFrameSingle", 1);
            answerChosen();
        }
        answerEach(GetParam().right);
    };
    // The mouse run comes first, then the keyboard run with the counter watching.
    const QByteArray byMouse = logOfRun(answer);
    keyboard_ = true;
    // The counter exists only for the keyboard run.
    MouseEventCounter mouse(window_);
    const QByteArray byKeyboard = logOfRun(answer);
    EXPECT_FALSE(byMouse.isEmpty());
    // The two logs must be identical, byte for byte.
    EXPECT_EQ(byKeyboard, byMouse);
    // No mouse event reached the window during the keyboard run.
    EXPECT_EQ(mouse.count, 0);
}

// Two exam patterns that are each other's inverse, and a verification answered all right after one
// wrong first try.
INSTANTIATE_TEST_SUITE_P(
    ExamAndVerification, KeyboardRunTest,
    ::testing::Values(KeyboardRunCase{"exam", {true, false, true, false, true, false, true, false}},
                      KeyboardRunCase{"exam", {false, true, false, true, false, true, false, true}},
                      KeyboardRunCase{"verification",
                                      {true, true, true, true, true, true, true, true}}));

// The ring around the focused control in every frame, in the default theme and in the
// high-contrast one, for the eye to judge.
TEST_F(KeyboardOnlyTest, SavesScreenshotsOfTheFocusRingInEveryFrame) {
    const QDir screenshots(QString::fromUtf8(QUILMAR_SCREENSHOT_DIR));
    ASSERT_TRUE(screenshots.mkpath(QStringLiteral(".")));
    writeTest(kEightKinds);
    const std::array<QuestionKind, 8> kinds = {
        QuestionKind::Single, QuestionKind::Multiple, QuestionKind::Input, QuestionKind::Range,
        QuestionKind::Belong, QuestionKind::Order,    QuestionKind::Match, QuestionKind::Fact};
    const char* kindNames[] = {"single", "multiple", "input", "range",
                               "belong", "order",    "match", "fact"};
    // Each theme comes with the stem used in its screenshot names.
    for (const auto& [theme, stem] :
         {std::pair{u"Default", "default"}, std::pair{u"Контрастная", "contrast"}}) {
        folder_.setActiveTheme(QString::fromUtf16(theme));
        ASSERT_TRUE(theme_.ApplyTheme());
        // The draw is reset per theme, so both themes show the questions in the same order.
        draw_ = [next = qint64{0}](qint64 bound) mutable { return next++ % (bound + 1); };
        ASSERT_TRUE(startWithTheKeyboard());
        for (std::size_t question = 0; question < kinds.size(); ++question) {
            const QWidget* frame = window_.frameOf(kinds[question]);
            // On the first question one Tab is pressed anyway, so a key has moved the focus even
            // if tabUntil would press none.
            if (question == 0) {
                key(Qt::Key_Tab);
            }
            tabUntil([frame](const QWidget* focused) {
                return focused != nullptr && frame->isAncestorOf(focused);
            });
            // Lets queued events be handled before the ring is looked at.
            QCoreApplication::processEvents();
            auto* ring = child<QWidget>("focusRing");
            ASSERT_NE(ring, nullptr);
            EXPECT_TRUE(ring->isVisible()) << kindNames[question];
            const QString name =
                QStringLiteral("focus-%1-%2.png")
                    .arg(QString::fromLatin1(stem), QString::fromLatin1(kindNames[question]));
            EXPECT_TRUE(window_.grab().save(screenshots.filePath(name)));
            // Moves on without answering.
            window_.ShowNextQuestion();
        }
        // Ends the run so the next theme starts anew.
        window_.EndRun(RunWindow::None, RunWindow::None, true);
    }
}

class KeyboardControlsTest : public KeyboardOnlyTest {
protected:
    void startWithKeyboard(std::initializer_list<const char16_t*> test) {
        writeTest(test);
        keyboard_ = true;
        ASSERT_TRUE(startWithTheKeyboard());
    }

    // Tabs until exactly that control inside the frame has the focus.
    void tabTo(const char* frame, const char* control) {
        QWidget* target = child<QWidget>(frame)->findChild<QWidget*>(QString::fromLatin1(control));
        tabUntil([target](const QWidget* focused) { return focused == target; });
    }

    // Qt's accessibility interface for the widget, the same one a screen reader queries.
    static QAccessibleInterface* accessible(QWidget* widget) {
        return QAccessible::queryAccessibleInterface(widget);
    }
};

TEST_F(KeyboardControlsTest, TheOptionsAndTheOutcomeAreSpokenAsTheyStand) {
    context_.settings.Result = true;
    startWithKeyboard({u"[Счёт]", u"{Q}Сколько дней в неделе?", u"Пять", u"{A}Семь"});
    tabTo("cFrameSingle", "cImageAnswer1");
    key(Qt::Key_Down);
    QWidget* seven = QApplication::focusWidget();
    ASSERT_NE(seven, nullptr);
    // The name joins "Вариант", the option number and the option's text.
    EXPECT_EQ(accessible(seven)->text(QAccessible::Name), QStringLiteral("Вариант 2: Семь"));
    EXPECT_EQ(accessible(seven)->role(), QAccessible::RadioButton);
    EXPECT_FALSE(accessible(seven)->state().checked);
    key(Qt::Key_Space);
    EXPECT_TRUE(accessible(seven)->state().checked);
    // The given answer is the option number, "2".
    EXPECT_EQ(window_.answerChecker().GivenAnswer(), "2");
    answerChosen();
    EXPECT_EQ(accessible(child<QWidget>("cImageResult"))->text(QAccessible::Name),
              QStringLiteral("Верно"));
    EXPECT_EQ(accessible(child<QWidget>("cLabelNumQuestion"))->text(QAccessible::Name),
              QStringLiteral("Вопрос: 1 из 1"));
}

// The two statements are drawn as check boxes, but choosing one leaves the other: a screen
// reader must hear two radio buttons, not two boxes that could both be ticked.
TEST_F(KeyboardControlsTest, TheStatementsAreSpokenAsRadioButtons) {
    startWithKeyboard({u"[Факт]", u"{Q=fact}Верно ли?", u"{N}Земля круглая; Вода мокрая", u"true"});
    for (const char* statement : {"cImageAnswer0", "cImageAnswer1"}) {
        QWidget* picture = child<QWidget>("cFrameFact")->findChild<QWidget*>(statement);
        ASSERT_NE(picture, nullptr) << statement;
        EXPECT_EQ(accessible(picture)->role(), QAccessible::RadioButton) << statement;
    }
}

// Enter keeps submitting, except on a focused button or tab, which it presses.
TEST_F(KeyboardControlsTest, EnterOnAFocusedTabOpensItInsteadOfSubmitting) {
    startWithKeyboard(
        {u"[Текст]", u"{Q}Прочтите текст", u"{S}text=Прикреплённые строки", u"{A}Да", u"Нет"});
    tabTo("cFrameSingle", "cImageAnswer1");
    key(Qt::Key_Space);
    tabTo("cFrameSingle", "cImageLinkText");
    window_.onTimerAcceptData();
    // Enter on the focused tab opens the text frame and submits nothing.
    key(Qt::Key_Return);
    EXPECT_TRUE(child<TcFrameText>("cFrameText")->isOpen());
    EXPECT_FALSE(window_.RunFinished()) << "the answer was not submitted";
    tabTo("cFrameSingle", "cImageAnswer1");
    // Enter on an option submits; the chosen first option is the right one.
    key(Qt::Key_Return);
    EXPECT_TRUE(window_.RunFinished());
    EXPECT_EQ(window_.answerChecker().RightCount(), 1);
}

// A mouse user may have a tab focused without knowing (the window gave it the focus); Enter
// submits then, as it always did.
TEST_F(KeyboardControlsTest, EnterSubmitsForAMouseUserWhateverHasTheFocus) {
    startWithKeyboard(
        {u"[Текст]", u"{Q}Прочтите текст", u"{S}text=Прикреплённые строки", u"{A}Да", u"Нет"});
    clickOption("cFrameSingle", 1);
    // The focus is given with the active-window reason, not by a Tab press.
    child<QWidget>("cFrameSingle")
        ->findChild<QWidget*>(QStringLiteral("cImageLinkText"))
        ->setFocus(Qt::ActiveWindowFocusReason);
    window_.onTimerAcceptData();
    key(Qt::Key_Return);
    EXPECT_FALSE(child<TcFrameText>("cFrameText")->isOpen());
    EXPECT_TRUE(window_.RunFinished());
}

// The next question hides the frame that held the focus, and the focus moves on by itself: a
// mouse user must not take that for the keyboard, see the ring, or have Enter press a button.
TEST_F(KeyboardControlsTest, TheFocusMovingOnToTheNextQuestionLeavesAMouseUserAsHeWas) {
    startWithKeyboard({u"[Мышь]", u"{Q}Первый?", u"{A}Да", u"Нет", u"{Q=input}Второй?", u"слово"});
    clickOption("cFrameSingle", 1);
    submit();
    EXPECT_FALSE(KeyboardInUse(window_));
    EXPECT_FALSE(child<QWidget>("focusRing")->isVisible());
    window_.onTimerAcceptData();
    // Enter on the input question then shows no prompt.
    key(Qt::Key_Return);
    EXPECT_TRUE(prompts_.shownTexts().isEmpty()) << prompts_.shownTexts().join(u'|').toStdString();
}

TEST_F(KeyboardControlsTest, CtrlArrowsPickAndMoveARowAsTheArrowButtonsDo) {
    startWithKeyboard({u"[Порядок]", u"{Q=order}Порядок", u"Первый", u"Второй", u"Третий"});
    auto* frame = child<TcArrangeFrame>("cFrameOrder");
    const auto rowText = [frame](int row) {
        return frame->findChild<QLabel*>(QStringLiteral("cLabelOrder%1").arg(row))->text();
    };
    const QString first = rowText(1);
    const QString second = rowText(2);
    tabTo("cFrameOrder", "cPanelOrder1");
    // Ctrl+Down on the first row.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down, Qt::ControlModifier);
    while (frame->exchangeRunning()) {
        frame->advanceExchange();
    }
    EXPECT_EQ(rowText(1), second);
    EXPECT_EQ(rowText(2), first);
    QWidget* moved = frame->findChild<QWidget*>(QStringLiteral("cPanelOrder2"));
    EXPECT_EQ(QApplication::focusWidget(), moved) << "the keyboard stays with the moved text";
    EXPECT_TRUE(accessible(moved)->state().selected);
    EXPECT_EQ(accessible(moved)->text(QAccessible::Name), QStringLiteral("Строка 2: ") + first);
    // The picked row goes on with the plain arrow keys.
    key(Qt::Key_Up);
    // The exchange runs only when advanced by hand.
    while (frame->exchangeRunning()) {
        frame->advanceExchange();
    }
    EXPECT_EQ(rowText(1), first);
}

TEST_F(KeyboardControlsTest, AMatchRowIsSpokenWithThePartItStandsBeside) {
    startWithKeyboard({u"[Пары]", u"{Q=match}Пары", u"весна=март", u"лето=июль"});
    auto* frame = child<QWidget>("cFrameMatch");
    QWidget* firstRow = frame->findChild<QWidget*>(QStringLiteral("cPanelOrder1"));
    const QString shown = frame->findChild<QLabel*>(QStringLiteral("cLabelOrder1"))->text();
    EXPECT_EQ(accessible(firstRow)->text(QAccessible::Name),
              QStringLiteral("Строка 1: ") + shown + QStringLiteral(" = март"));
}

TEST_F(KeyboardControlsTest, CtrlTabLeavesAnEntryBoxWhereTabIsTyped) {
    startWithKeyboard({u"[Ввод]", u"{Q=input}Введите", u"ответ"});
    tabTo("cFrameInput", "cPanelInput");
    // Ctrl+Tab from the entry box.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ControlModifier);
    const QWidget* focused = QApplication::focusWidget();
    ASSERT_NE(focused, nullptr);
    EXPECT_FALSE(child<QWidget>("cFrameInput")->isAncestorOf(focused));
    // The given answer stays empty.
    EXPECT_EQ(window_.answerChecker().GivenAnswer(), "") << "Ctrl+Tab types nothing";
}

}  // namespace
}  // namespace quilmar

namespace quilmar {
namespace {

// Runs stopped without warning and taken up again by the program started anew.
class ResumeTest : public TestingWindowTest {
protected:
    // Random questions and answers are on, and True is on as well; the run stays an exam, as the
    // base SetUp set it.
    void SetUp() override {
        TestingWindowTest::SetUp();
        context_.settings.RandomQuestion = true;
        context_.settings.RandomAnswer = true;
        context_.settings.True = true;
    }

    // The program started again after the first one stopped: nothing loaded, windows of its
    // own, and a draw that would give another order than the first one's.
    TfrmTest& restarted() {
        // Forgets everything the first window loaded, as a new program would.
        context_.container.close();
        context_.loadedFileKind = LoadedFileKind::None;
        context_.testSlots[0].ClearSlot();
        // The new window's draw starts at 1: with bound 2 it gives 1, 2, 0, where window_'s draw
        // gave 0, 1, 2.
        restarted_ = std::make_unique<TfrmTest>(
            context_, folder_, theme_, prompts_, navigator_,
            [next = qint64{1}](qint64 bound) mutable { return next++ % (bound + 1); });
        return *restarted_;
    }

    QString journalPath() const {
        // The journal path comes from the test's path and the user name.
        return RunJournalPath(context_.CurrentTestPath, context_.settings.UserName);
    }

    // Empty when the journal is absent or cannot be read.
    std::optional<RunJournal> journal() const { return LoadRunJournal(journalPath()).journal; }

    static void answerAll(TfrmTest& window, bool right) {
        // The answerer works on whatever question the given window shows.
        test::RunAnswerer answerer(window);
        while (!window.RunFinished()) {
            answerer.answer(right);
        }
    }

    std::unique_ptr<TfrmTest> restarted_;
};

struct ResumeCase {
    const char* name;
    const char* mode;
    bool description;
};

class ResumeModesTest : public ResumeTest, public ::testing::WithParamInterface<ResumeCase> {};

// Yes takes the run up at the question on screen with everything it had: the order, the
// arrangement of its answers, the counts and report entries, the attempts and the clock; the
// run then ends with the figures the answers give and says it was interrupted.
TEST_P(ResumeModesTest, YesGoesOnWhereTheRunStopped) {
    const ResumeCase& c = GetParam();
    context_.settings.TestType = c.mode;
    std::vector<const char16_t*> lines(kEightKinds);
    if (c.description) {
        // The description goes in as the second line.
        lines.insert(lines.begin() + 1, u"Description=Прочтите");
    }
    QByteArrayList markup;
    for (const char16_t* line : lines) {
        markup.append(Cp1251(line));
    }
    const QString path = testFile(QStringLiteral("test.qlm"));
    // Written here directly, because writeTest takes only a literal list.
    ASSERT_TRUE(WriteFileAtomically(path, EncipherTextTest(markup)));
    context_.CurrentTestPath = path;
    context_.CurrentTestDir = programDir_.path() + u'/';
    window_.StartRun();
    if (c.description) {
        // No journal exists while the description is showing.
        EXPECT_FALSE(journal()) << "the start screen is no question to go on from";
        press(Qt::Key_A, QStringLiteral("a"));
    }
    test::RunAnswerer answerer(window_);
    // One right and one wrong. With the rest answered right, the run ends at 7 of 8 in either
    // mode.
    answerer.answer(true);
    answerer.answer(false);  // an exam moves on, a verification keeps the question
    // Twelve ticks; the journal keeps 10, the last multiple of ten.
    for (int tick = 0; tick < 12; ++tick) {
        window_.onTimerTimeTest();
    }
    const int index = window_.CurrentQuestionIndex();
    const int shown = window_.ShownCount();
    // The state captured here must come back whole after the restart.
    const CheckingState checking = window_.answerChecker().checkingState();
    const QByteArrayList answers = window_.answerChecker().displayedAnswers();
    const std::optional<RunJournal> stopped = journal();
    ASSERT_TRUE(stopped);
    EXPECT_EQ(stopped->ElapsedSeconds, 10) << "the clock is saved every ten seconds";

    TfrmTest& again = restarted();
    prompts_.scriptAnswers({PromptAnswer::Yes});
    const qsizetype promptsBefore = prompts_.shown().size();
    again.StartRun();
    // Exactly one new prompt, the resume question, answered by the scripted Yes.
    ASSERT_EQ(prompts_.shown().size(), promptsBefore + 1);
    const test::RecordedPrompt& question = prompts_.shown().last();
    const QDateTime saved = QDateTime::fromMSecsSinceEpoch(stopped->SavedAtMsecs);
    // The message names the number of the question shown, and the date and time of the last save.
    EXPECT_EQ(question.text, QStringLiteral("Тестирование по тесту \"Все виды\" было прервано на "
                                            "вопросе %1 из 8 (%2, %3). Продолжить с того же места?")
                                 .arg(shown)
                                 .arg(saved.toString(u"dd.MM.yyyy"), saved.toString(u"hh:mm:ss")));
    EXPECT_EQ(question.icon, PromptIcon::Warning);
    EXPECT_EQ(question.buttons, PromptButtons::YesNo);

    // Although its draw would give another order, the resumed window shows the same question.
    EXPECT_EQ(again.CurrentQuestionIndex(), index);
    EXPECT_EQ(again.ShownCount(), shown);
    EXPECT_EQ(again.answerChecker().checkingState(), checking);
    EXPECT_EQ(again.answerChecker().displayedAnswers(), answers);
    // The two seconds after the last save are lost.
    EXPECT_EQ(again.ElapsedSeconds(), 10);
    EXPECT_EQ(again.findChild<QLabel*>(QStringLiteral("cLabelNumQuestion"))->text(),
              QStringLiteral("%1 из 8").arg(shown));
    EXPECT_EQ(again.findChild<QLabel*>(QStringLiteral("cLabelNumTrue"))->text(),
              QString::number(checking.RightCount));

    answerAll(again, true);
    again.onTimerResult();
    ASSERT_FALSE(navigator_.shown.isEmpty());
    const RunFigures& figures = navigator_.shown.last().figures;
    // The wrong answer counts in an exam; in a verification its question counts for nothing.
    EXPECT_EQ(figures.rightCount, 7);
    // Counted once, for the single stop.
    EXPECT_EQ(figures.interruptions, 1);
    // The report lines from before the stop come first, unchanged.
    EXPECT_EQ(figures.reportTextLines.mid(0, checking.ReportTextLines.size()),
              checking.ReportTextLines);
    EXPECT_FALSE(QFile::exists(journalPath())) << "the result window ends the journal";
}

INSTANTIATE_TEST_SUITE_P(Modes, ResumeModesTest,
                         ::testing::Values(ResumeCase{"exam", "exam", false},
                                           ResumeCase{"verification", "verification", false},
                                           ResumeCase{"examWithDescription", "exam", true}),
                         [](const auto& info) { return std::string(info.param.name); });

// The rows of an order question are shuffled whatever the settings: the question taken up
// again shows them as they were, not as a new draw would.
TEST_F(ResumeTest, TheQuestionOnScreenKeepsItsArrangement) {
    writeTest({u"[Порядок]", u"{Q=order}Первый", u"1", u"2", u"3", u"4", u"5", u"{Q=order}Второй",
               u"a", u"b", u"c", u"d", u"e"});
    window_.StartRun();
    // One order question answered; the second one stays on screen with its rows shuffled.
    test::RunAnswerer(window_).answer(true);
    const QByteArrayList shown = window_.answerChecker().displayedAnswers();
    TfrmTest& again = restarted();
    prompts_.scriptAnswers({PromptAnswer::Yes});
    again.StartRun();
    EXPECT_EQ(again.answerChecker().displayedAnswers(), shown);
    // The given answer, taken from the row order, is the same as well.
    EXPECT_EQ(again.answerChecker().GivenAnswer(), window_.answerChecker().GivenAnswer());
}

TEST_F(ResumeTest, NoStartsAfreshWithoutTheOldJournal) {
    writeTest(kEightKinds);
    window_.StartRun();
    test::RunAnswerer(window_).answer(true);
    TfrmTest& again = restarted();
    prompts_.scriptAnswers({PromptAnswer::No});
    again.StartRun();
    // No starts a fresh run at question 1.
    EXPECT_EQ(again.ShownCount(), 1);
    EXPECT_EQ(again.answerChecker().RightCount(), 0);
    const std::optional<RunJournal> fresh = journal();
    ASSERT_TRUE(fresh);
    // The journal is rewritten for the fresh run, with nothing finished and no interruptions.
    EXPECT_EQ(fresh->FinishedQuestions, 0);
    EXPECT_EQ(fresh->Interruptions, 0);
}

// A journal that cannot continue the run being started goes, with a word to the test taker
// where there is something to tell, and the run starts afresh.
TEST_F(ResumeTest, AJournalThatCannotContinueTheRunIsRemoved) {
    // Four changes and the prompt each one should bring; no icon means no prompt at all.
    const struct {
        const char* what;
        std::function<void()> change;
        std::optional<PromptIcon> icon;
        QString text;
    } cases[] = {
        {"the test was edited",
         [this] {
             writeTest({u"[Все виды]", u"{Q}Другой вопрос", u"{A}a", u"b"});
         },
         PromptIcon::Information,
         QStringLiteral("Тест \"Все виды\" изменён после того, как тестирование по нему было "
                        "прервано. Прерванное тестирование нельзя продолжить, оно начнётся "
                        "сначала.")},
        {"the journal was edited",
         [this] {
             QFile file(journalPath());
             ASSERT_TRUE(file.open(QIODevice::ReadWrite));
             // Overwrites the last three bytes of the journal.
             file.seek(file.size() - 3);
             file.write("AAA");
         },
         PromptIcon::Warning,
         QStringLiteral("Журнал тестирования повреждён или изменён. Прерванное тестирование "
                        "нельзя продолжить, оно начнётся сначала.")},
        {"the journal was cut short", [this] { ASSERT_TRUE(QFile::resize(journalPath(), 90)); },
         PromptIcon::Warning,
         QStringLiteral("Журнал тестирования повреждён или изменён. Прерванное тестирование "
                        "нельзя продолжить, оно начнётся сначала.")},
        {"the run was in the other mode", [this] { context_.settings.TestType = "verification"; },
         std::nullopt, QString()},
    };
    for (const auto& c : cases) {
        // Each case starts from an exam and a freshly written test file.
        context_.settings.TestType = "exam";
        writeTest(kEightKinds);
        window_.StartRun();
        test::RunAnswerer(window_).answer(true);
        ASSERT_TRUE(journal()) << c.what;
        c.change();
        TfrmTest& again = restarted();
        prompts_.scriptAnswers({PromptAnswer::Yes});
        const qsizetype promptsBefore = prompts_.shown().size();
        again.StartRun();
        // One more prompt only when the case has an icon.
        ASSERT_EQ(prompts_.shown().size(), promptsBefore + (c.icon ? 1 : 0)) << c.what;
        if (c.icon) {
            EXPECT_EQ(prompts_.shown().last().icon, *c.icon) << c.what;
            EXPECT_EQ(prompts_.shown().last().text, c.text) << c.what;
        }
        EXPECT_EQ(again.ShownCount(), 1) << c.what;
        EXPECT_EQ(again.answerChecker().RightCount(), 0) << c.what;
        ASSERT_TRUE(journal()) << c.what;
        // The fresh journal records no interruptions.
        EXPECT_EQ(journal()->Interruptions, 0) << c.what;
        // Ends the run so the next case begins clean.
        again.EndRun(RunWindow::None, RunWindow::None, true);
    }
}

// The journal lasts from the first question to the result; a deliberate abort or a restart
// is no interruption.
TEST_F(ResumeTest, TheResultAnAbortAndARestartEndTheJournal) {
    writeTest(kEightKinds);
    window_.StartRun();
    // The journal exists from the first question.
    EXPECT_TRUE(QFile::exists(journalPath()));
    answerAll(window_, true);
    // Counted: all eight questions are finished.
    EXPECT_TRUE(journal()) << "stopped before the result window, the run ends on its return";
    EXPECT_EQ(journal()->FinishedQuestions, 8);
    window_.onTimerResult();
    EXPECT_FALSE(QFile::exists(journalPath()));

    // No journal is left, so the scripted Yes answers the restart's question.
    prompts_.scriptAnswers({PromptAnswer::Yes});
    window_.StartRun();
    test::RunAnswerer(window_).answer(true);
    window_.restartRun();
    ASSERT_TRUE(journal());
    EXPECT_EQ(journal()->FinishedQuestions, 0) << "the restarted run is not offered to go on";
    EXPECT_EQ(prompts_.shownTexts().last(), QStringLiteral("Начать тестирование сначала?"));

    prompts_.scriptAnswers({PromptAnswer::Yes});
    window_.abortRun();
    EXPECT_FALSE(QFile::exists(journalPath()));
}

TEST_F(ResumeTest, WithResumingOffNoJournalIsWrittenOrOffered) {
    writeTest(kEightKinds);
    window_.StartRun();
    test::RunAnswerer(window_).answer(true);
    // Reads up to 1 << 20 bytes, that is 1 MiB; gives empty bytes when the file cannot be read.
    const QByteArray kept = ReadWholeFile(journalPath(), 1 << 20).bytes.value_or("");
    context_.settings.ResumeRun = false;
    TfrmTest& again = restarted();
    const qsizetype promptsBefore = prompts_.shown().size();
    again.StartRun();
    EXPECT_EQ(prompts_.shown().size(), promptsBefore);
    EXPECT_EQ(again.ShownCount(), 1);
    // Answering with resuming off leaves the old journal exactly as it was.
    test::RunAnswerer(again).answer(true);
    EXPECT_EQ(ReadWholeFile(journalPath(), 1 << 20).bytes.value_or(""), kept);
    // Once the journal is removed, answering writes none.
    QFile::remove(journalPath());
    test::RunAnswerer(again).answer(true);
    EXPECT_FALSE(QFile::exists(journalPath()));
}

// A journal of a test that no longer exists can never be taken up: the next run of any test
// removes it, and leaves those of tests that are still there.
TEST_F(ResumeTest, JournalsOfTestsThatNoLongerExistAreRemoved) {
    QStringList journals;
    for (const char* name : {"gone.qlm", "kept.qlm"}) {
        writeTest(kEightKinds);
        const QString path = testFile(QString::fromLatin1(name));
        // Each pass writes test.qlm and renames it, so both names end up with a journal.
        ASSERT_TRUE(QFile::rename(context_.CurrentTestPath, path));
        context_.CurrentTestPath = path;
        // Emptied so the renamed file is loaded anew.
        context_.testSlots[0].ClearSlot();
        window_.StartRun();
        test::RunAnswerer(window_).answer(true);
        journals.append(journalPath());
        // Ends each run before the next test is set up.
        window_.EndRun(RunWindow::None, RunWindow::None, true);
    }
    ASSERT_TRUE(QFile::remove(testFile(QStringLiteral("gone.qlm"))));
    writeTest(kEightKinds);
    // A new run of any test sweeps the journals.
    window_.StartRun();
    EXPECT_FALSE(QFile::exists(journals[0]));
    EXPECT_TRUE(QFile::exists(journals[1]));
    // It writes its own journal too.
    EXPECT_TRUE(QFile::exists(journalPath()));
}

// A full disk or a data folder that cannot be written: one warning, and the run goes on.
TEST_F(ResumeTest, AJournalThatCannotBeWrittenIsReportedOnceAndTheRunGoesOn) {
    writeTest(kEightKinds);
    const QString dataFolder = QFileInfo(journalPath()).absolutePath();
    QDir().mkpath(QFileInfo(dataFolder).absolutePath());
    QDir(dataFolder).removeRecursively();
    // A plain file where the data folder should be makes every journal write fail.
    ASSERT_TRUE(WriteFileAtomically(dataFolder, "a file where the folder would be"));
    window_.StartRun();
    answerAll(window_, true);
    window_.onTimerResult();
    // The blocking file is removed after the run.
    QFile::remove(dataFolder);
    // One warning over the whole run.
    ASSERT_EQ(prompts_.shown().size(), 1) << prompts_.shownTexts().join('\n').toStdString();
    EXPECT_EQ(prompts_.shown()[0].icon, PromptIcon::Warning);
    EXPECT_TRUE(prompts_.shown()[0].text.startsWith(
        QStringLiteral("Не удалось сохранить журнал тестирования: ")));
    ASSERT_FALSE(navigator_.shown.isEmpty());
    EXPECT_EQ(navigator_.shown.last().figures.rightCount, 8);
}

// The question as the running program asks it, with its buttons in Russian.
TEST_F(ResumeTest, TheResumeQuestionIsAskedInAMessageBox) {
    writeTest(kEightKinds);
    window_.StartRun();
    test::RunAnswerer(window_).answer(true);
    test::RunAnswerer(window_).answer(true);
    restarted();
    QTranslator translator;
    InstallDialogTranslation(*qobject_cast<QApplication*>(QCoreApplication::instance()),
                             translator);
    // The real message-box service, titled with the program title.
    QtPromptService programPrompts(context_.ProgramTitle);
    TfrmTest again(context_, folder_, theme_, programPrompts, navigator_);
    QString shownText;
    // The box is modal, so StartRun waits inside its event loop. A zero-delay timer runs within
    // that loop, inspects the box and clicks Yes.
    QTimer::singleShot(0, [&shownText] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        shownText = box->text();
        EXPECT_EQ(box->windowTitle(), QStringLiteral("Quilmar 2"));
        EXPECT_EQ(box->icon(), QMessageBox::Warning);
        EXPECT_EQ(box->button(QMessageBox::Yes)->text(), QStringLiteral("&Да"));
        test::SaveScreenshot(*box, QStringLiteral("resume-question.png"));
        box->button(QMessageBox::Yes)->click();
    });
    again.StartRun();
    // The translation is removed so later tests see no translated dialogs.
    QCoreApplication::removeTranslator(&translator);
    EXPECT_TRUE(shownText.startsWith(
        QStringLiteral("Тестирование по тесту \"Все виды\" было прервано на вопросе 3 из 8 (")))
        << shownText.toStdString();
    // Two answers in an exam: the third question is on screen, and two are right.
    EXPECT_EQ(again.ShownCount(), 3);
    EXPECT_EQ(again.answerChecker().RightCount(), 2);
}

// The monitor server sees a resumed run as one run: the station's row, taken over again by
// the new connection, shows the progress so far at once and ends with the final figures.
TEST_F(ResumeTest, TheMonitorRowEndsAsIfTheRunNeverStopped) {
    StationTable table;
    TStationListener listener;
    QObject::connect(&listener, &TStationListener::messageReceived,
                     [&table](const QByteArray& message) { table.apply(message); });
    // Port 0 lets the system choose a port.
    ASSERT_TRUE(listener.listen(0));
    context_.settings.UseNetMon = true;
    context_.settings.NetMonServer = "127.0.0.1";
    context_.settings.NetMonPort = listener.port();
    // Waits up to five seconds for a single row with these answered and right cells.
    const auto rowShows = [&table](int answered, int right) {
        return QTest::qWaitFor(
            [&] {
                return table.rows().size() == 1 &&
                       table.rows().front().cells[kColumnAnswered] ==
                           QByteArray::number(answered) &&
                       table.rows().front().cells[kColumnRight] == QByteArray::number(right);
            },
            5000);
    };
    writeTest(kEightKinds);
    window_.StartRun();
    test::RunAnswerer answerer(window_);
    for (bool right : {true, false, true}) {
        answerer.answer(right);
    }
    // Three answers, two of them right.
    ASSERT_TRUE(rowShows(3, 2));
    // The program stops: its connection goes with it.
    window_.EndRun(RunWindow::None, RunWindow::None, false);

    TfrmTest& again = restarted();
    prompts_.scriptAnswers({PromptAnswer::Yes});
    again.StartRun();
    // Three answered, so the fourth question is shown.
    ASSERT_EQ(again.ShownCount(), 4);
    EXPECT_TRUE(rowShows(3, 2)) << "the new connection reports the progress so far";
    answerAll(again, true);
    ASSERT_TRUE(rowShows(8, 7));
    StationTable uninterrupted;
    // A table fed one final progress message: the row that a run which never stopped would end
    // with.
    uninterrupted.apply(ProgressMessage({StationId(), context_.settings.UserName,
                                         Cp1251(u"Все виды"), again.ElapsedSeconds(), 8, 8, 7}));
    ASSERT_EQ(table.rows().size(), 1);
    EXPECT_EQ(table.rows().front().cells, uninterrupted.rows().front().cells);
    EXPECT_TRUE(table.rows().front().finished);
}

// Attachments of a packed test live in the temporary folder, which every start empties: the
// question taken up again has its picture extracted anew.
TEST_F(ResumeTest, APackedTestsQuestionGetsItsPictureAgain) {
    QImage picture(40, 20, QImage::Format_RGB32);
    picture.fill(Qt::red);
    QByteArray png;
    QBuffer buffer(&png);
    ASSERT_TRUE(buffer.open(QIODevice::WriteOnly));
    ASSERT_TRUE(picture.save(&buffer, "PNG"));
    QList<PackedQuestion> questions;
    // Each question carries the same PNG bytes as its pic.png.
    for (const char* name : {"Один", "Два", "Три"}) {
        questions.append(
            {{"{Q}" + ToCp1251(QString::fromUtf8(name)), "{P}pic.png", "{A}a", "b"}, png});
    }
    // Packed into one file with the title and no further lines.
    const std::optional<QByteArray> file = WritePackedTest(Cp1251(u"[Упакованный]"), {}, questions);
    ASSERT_TRUE(file);
    const QString path = testFile(QStringLiteral("packed.pqm"));
    ASSERT_TRUE(WriteFileAtomically(path, *file));
    context_.CurrentTestPath = path;
    context_.CurrentTestDir = programDir_.path() + u'/';
    window_.StartRun();
    test::RunAnswerer(window_).answer(true);
    const int index = window_.CurrentQuestionIndex();

    TfrmTest& again = restarted();
    prompts_.scriptAnswers({PromptAnswer::Yes});
    again.StartRun();
    EXPECT_EQ(again.CurrentQuestionIndex(), index);
    // Shown so the frame takes its picture and lays the panel out, as frames do when first shown.
    again.show();
    auto* panel = again.findChild<QWidget*>(QStringLiteral("cPanelImage"));
    EXPECT_TRUE(panel->isVisibleTo(&again));
    EXPECT_FALSE(again.findChild<QLabel*>(QStringLiteral("cLabelSupported"))->isVisibleTo(&again));
    // The 40 by 20 picture gives a 2:1 panel.
    EXPECT_NEAR(panel->width(), 2 * panel->height(), 1);
}

}  // namespace
}  // namespace quilmar
