/*
 * Drives ProgramWindows through its windows as a user would: it clicks and types into controls
 * found by object name among the application's top-level widgets. It then checks which windows
 * show, which have been built, what the recorded prompts said and how often the end-of-program
 * callback ran. The fixture gives each test settings with the password and update check off, the
 * default theme and a fresh temporary program folder. ProgramWindows::open picks the first window
 * from a start target. Plain tests cover lazy building, the way back between windows and password
 * prompts; the round-trip tests make, save, reopen and take tests in the simple editor and the
 * sorter.
 */
#include "shell/ui/ProgramWindows.h"

#include "analysis/ClassLogs.h"
#include "analysis_ui/FinishedReading.h"
#include "authoring/EditorFiles.h"
#include "authoring/ui/TEditorMemo.h"
#include "authoring/ui/TfrmEditAutomatic.h"
#include "authoring/ui/TfrmEditSorting.h"
#include "base/Cp1251.h"
#include "base/FileIo.h"
#include "content/TextTestFile.h"
#include "settings/AppContext.h"
#include "support/Controls.h"
#include "support/EightKinds.h"
#include "support/ModalDialogs.h"
#include "support/RecordingPromptService.h"
#include "support/RunAnswers.h"
#include "support/TempFolder.h"
#include "testing/QuestionPicture.h"
#include "testing/ReportDocument.h"
#include "testing/ui/TcArrangeFrame.h"
#include "testing/ui/TfrmTest.h"
#include "widgets/PictureButton.h"
#include "widgets/Theme.h"
#include "widgets/ThemeFolder.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace quilmar {
namespace {

using test::click;
using test::typeText;

// Every window of the program on the default theme, with no password, no update check and
// a program folder of the test's own; ending the program is counted.
class ProgramWindowsTest : public ::testing::Test {
protected:
    // Fallback settings keep a test from reading any stored settings. The password-off marker lets
    // the editor and results open without a prompt unless a test sets a password, and turning the
    // update check off keeps the start window from making network requests.
    void SetUp() override {
        context_.settings = FallbackSettings();
        context_.settings.Password = kPasswordOffMarker;
        context_.settings.CheckNewVersion = false;
        folder_.setActiveTheme(QStringLiteral("Default"));
        // The theme must apply before any window is built, because windows built later take the
        // theme current at the time.
        ASSERT_TRUE(theme_.ApplyTheme());
    }

    // Runs before the fixture's members are destroyed, so no window is left showing once
    // ProgramWindows and the objects it refers to go away.
    void TearDown() override {
        for (QWidget* window : QApplication::topLevelWidgets()) {
            window->hide();
        }
    }

    // Returns the first top-level widget with the name, shown or hidden. A wrong Window type gives
    // null through qobject_cast, and a missing name records a failure and also gives null.
    template <typename Window = QWidget>
    static Window* window(const char* name) {
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (window->objectName() == QLatin1String(name)) {
                return qobject_cast<Window*>(window);
            }
        }
        ADD_FAILURE() << "no window " << name;
        return nullptr;
    }

    // Windows are built when first needed: one never asked for has none of that name.
    static int builtCount(const char* name) {
        const QWidgetList windows = QApplication::topLevelWidgets();
        return static_cast<int>(std::count_if(
            windows.cbegin(), windows.cend(),
            [name](QWidget* window) { return window->objectName() == QLatin1String(name); }));
    }

    // Unlike window(), a missing window is not a failure here; it simply is not showing.
    static bool showing(const char* name) {
        const QWidgetList windows = QApplication::topLevelWidgets();
        return std::any_of(windows.cbegin(), windows.cend(), [name](QWidget* window) {
            return window->objectName() == QLatin1String(name) && window->isVisible();
        });
    }

    // Searches the whole child tree of the named window. A missing control records a failure
    // naming it and returns null.
    template <typename Control = QWidget>
    static Control* control(const char* windowName, const char* name) {
        auto* found = window(windowName)->findChild<Control*>(QString::fromLatin1(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }

    static TfrmEditManual* editor() { return window<TfrmEditManual>("frmEditManual"); }
    static TfrmEditAutomatic* simpleEditor() {
        return window<TfrmEditAutomatic>("frmEditAutomatic");
    }

    // From the start window through the options menu into the editor.
    void openEditorThroughTheOptions() {
        windows_.open({});
        click(control("frmStart", "cImageOptions"));
        ASSERT_TRUE(window("frmOptions")->isVisible());
        click(control("frmOptions", "cImageEditTestManual"));
        ASSERT_TRUE(editor()->isVisible());
    }

    // Members are built in declaration order. The temporary folder must exist before the context
    // takes its path, the theme folder and prompts before the theme, and all of them plus
    // programEnds_ before ProgramWindows, which keeps references to them.
    QTemporaryDir exeDir_;
    AppContext context_{exeDir_.path()};
    // QUILMAR_PROGRAM_DIR is a compile-time definition naming the program folder that holds the
    // themes and sample tests.
    ThemeFolder folder_{QString::fromUtf8(QUILMAR_PROGRAM_DIR)};
    test::RecordingPromptService prompts_;
    TTheme theme_{folder_, prompts_};
    int programEnds_ = 0;
    // Every call of the end-of-program callback is counted, so tests can tell a closed window that
    // ends the program from one that returns to another.
    ProgramWindows windows_{context_, folder_, theme_, prompts_, [this] { ++programEnds_; }};
};

// Started by the text-editor target, the editor has no window to go back to, so closing it ends
// the program once and shows no options window.
TEST_F(ProgramWindowsTest, TheTextEditorSwitchOpensTheEditorAndItsCloseEndsTheProgram) {
    windows_.open({StartTarget::TextEditor, {}, {}});
    EXPECT_TRUE(editor()->isVisible());
    EXPECT_TRUE(editor()->guideShown());
    EXPECT_FALSE(window("frmStart")->isVisible());
    editor()->close();
    EXPECT_EQ(programEnds_, 1);
    EXPECT_FALSE(showing("frmOptions"));
}

// The default target builds only the start window; every other window name must have no top-level
// widget at all.
TEST_F(ProgramWindowsTest, TheStartWindowIsTheOnlyWindowBuiltToShowIt) {
    windows_.open({});
    EXPECT_TRUE(window("frmStart")->isVisible());
    for (const char* name :
         {"frmTest", "frmEditManual", "frmEditAutomatic", "frmEditSorting", "frmSettingsTest",
          "frmSettingsQuest", "frmChangePassword", "frmOptions", "frmAccess", "frmAbout",
          "frmPreference", "frmResult", "frmReport", "frmSkin", "frmSetupPass", "frmAccessEditor",
          "frmAnalysis", "frmAccessResults"}) {
        EXPECT_EQ(builtCount(name), 0) << name;
    }
}

// Two full trips from the start window into the editor and back: the count of one per window
// proves the second trip reused the windows built on the first, and each close went back a step
// instead of ending the program.
TEST_F(ProgramWindowsTest, AWindowIsBuiltOnceAndKeepsItsWayBackAtEveryOpening) {
    windows_.open({});
    for (int opening = 0; opening < 2; ++opening) {
        click(control("frmStart", "cImageOptions"));
        ASSERT_TRUE(window("frmOptions")->isVisible());
        click(control("frmOptions", "cImageEditTestManual"));
        ASSERT_TRUE(editor()->isVisible());
        click(control("frmEditManual", "cImageClose"));
        ASSERT_TRUE(window("frmOptions")->isVisible()) << "the editor returns to the options";
        window("frmOptions")->close();
        ASSERT_TRUE(window("frmStart")->isVisible()) << "the options return to the start";
    }
    EXPECT_EQ(builtCount("frmOptions"), 1);
    EXPECT_EQ(builtCount("frmEditManual"), 1);
    EXPECT_EQ(programEnds_, 0);
}

// The dark theme is applied before the options and preference windows exist, so both must take its
// background. The disabled base colour of the preference field shows a window's own colours follow
// too. Switching back afterwards checks that an already built window follows a later change.
TEST_F(ProgramWindowsTest, AWindowBuiltAfterAThemeChangeTakesThatTheme) {
    const auto windowColour = [](QWidget* widget) {
        return widget->palette().color(QPalette::Window);
    };
    folder_.setActiveTheme(QStringLiteral("Тёмная"));
    ASSERT_TRUE(theme_.ApplyTheme());
    const QColor dark = WindowQColor(theme_.values().Colors.BackgroundColor);
    windows_.open({});
    click(control("frmStart", "cImageOptions"));
    EXPECT_EQ(windowColour(window("frmOptions")), dark);
    click(control("frmOptions", "cImagePreferences"));
    auto* field = window("frmPreference")->findChild<QLineEdit*>();
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(windowColour(window("frmPreference")), dark);
    EXPECT_EQ(field->palette().color(QPalette::Disabled, QPalette::Base), dark)
        << "the window's own colours followed the theme too";

    folder_.setActiveTheme(QStringLiteral("Default"));
    ASSERT_TRUE(theme_.ApplyTheme());
    EXPECT_NE(windowColour(window("frmOptions")), dark) << "a built window follows a change";
}

// With the password off, going through the options grants editor access without a prompt; closing
// the editor goes back to the options.
TEST_F(ProgramWindowsTest, TheOptionsMenuOpensTheEditorAndGetsItBack) {
    openEditorThroughTheOptions();
    EXPECT_FALSE(window("frmOptions")->isVisible());
    EXPECT_TRUE(context_.EditorAccessGranted);
    click(control("frmEditManual", "cImageClose"));
    EXPECT_FALSE(editor()->isVisible());
    EXPECT_TRUE(window("frmOptions")->isVisible());
    EXPECT_EQ(programEnds_, 0);
}

// A Return key press makes a change in the new test, so closing the start window has to ask the
// editor to close. A Cancel answer keeps the editor and the program. A No answer closes the editor
// but does not end the program, and only a second close of the start window ends it.
TEST_F(ProgramWindowsTest, TheStartWindowStaysWhileTheEditorShowsAndAsksItToClose) {
    openEditorThroughTheOptions();
    editor()->NewTestText();
    QTest::keyClick(control<TEditorMemo>("frmEditManual", "cMemoMain"), Qt::Key_Return);

    prompts_.scriptAnswers({PromptAnswer::Cancel});
    window("frmStart")->close();
    EXPECT_EQ(prompts_.shownTexts(), QStringList{"Сохранить изменения в текущем тесте?"});
    EXPECT_TRUE(editor()->isVisible());
    EXPECT_EQ(programEnds_, 0);

    prompts_.scriptAnswers({PromptAnswer::No});
    window("frmStart")->close();
    EXPECT_FALSE(editor()->isVisible());
    EXPECT_EQ(programEnds_, 0) << "the request came while the editor was showing";
    window("frmStart")->close();
    EXPECT_EQ(programEnds_, 1);
}

// With a password set, a start file makes the editor show the access prompt as its child. The
// guide stays shown and nothing loads until the right password is given, then the file opens and
// the memo shows its line decoded from Windows-1251.
TEST_F(ProgramWindowsTest, AStartTestBehindAPasswordOpensOnceItIsGiven) {
    context_.settings.Password = "Secret";
    test::TempFolder folder;
    const QString path = folder.path(QStringLiteral("тест.qlm"));
    ASSERT_TRUE(WriteTextTestLines(path, {Cp1251(u"[Тест]")}, {}, nullptr));
    windows_.open({StartTarget::TextEditor, path, {}});
    auto* prompt = window<TfrmAccessEditor>("frmAccessEditor");
    ASSERT_TRUE(prompt->isVisible());
    EXPECT_EQ(prompt->parentWidget(), editor()) << "the prompt stays above the editor";
    EXPECT_TRUE(editor()->guideShown());
    prompt->findChild<QLineEdit*>(QStringLiteral("cEditPassword"))->setText("Secret");
    prompt->done();
    EXPECT_TRUE(context_.EditorAccessGranted);
    EXPECT_FALSE(editor()->guideShown());
    EXPECT_EQ(editor()->session().editorFile(), path);
    EXPECT_EQ(control<TEditorMemo>("frmEditManual", "cMemoMain")->lines(), QStringList{"[Тест]"});
}

// The logs are copied into the Logs folder of the fixture's program folder. The results target
// must read them from there without any log folder in the start target, and it must not show the
// start window. FinishReading waits for the reading to end before the runs are counted.
TEST_F(ProgramWindowsTest, TheResultsSwitchReadsTheProgramsLogsAndItsCloseEndsTheProgram) {
    QDir(exeDir_.path()).mkpath(QStringLiteral("Logs"));
    test::TempFolder unused;
    test::WriteClassLogs(unused);
    for (const QString& name : QDir(unused.path(QString())).entryList(QDir::Files)) {
        QFile::copy(unused.path(name), QDir(LogFolderPath(exeDir_.path())).filePath(name));
    }
    windows_.open({StartTarget::Results, {}, {}});
    auto* analysis = window<TfrmAnalysis>("frmAnalysis");
    ASSERT_TRUE(analysis->isVisible());
    EXPECT_FALSE(showing("frmStart"));
    test::FinishReading(*analysis);
    ASSERT_EQ(analysis->tests().size(), 1);
    EXPECT_EQ(analysis->tests()[0].runs.size(), 5);
    analysis->close();
    EXPECT_EQ(programEnds_, 1);
}

// messages are the prompt texts expected in order, and programEnds is the expected count of
// program ends.
struct ResultsPasswordCase {
    const char* name;
    QByteArray storedPassword;
    std::optional<QString> typed;  // none: the prompt is cancelled
    bool analysisShown;
    QStringList messages;
    int programEnds;
};

class ResultsPasswordTest : public ProgramWindowsTest,
                            public ::testing::WithParamInterface<ResultsPasswordCase> {};

// Here the log folder is passed as the fourth part of the start target. A prompt is expected
// whenever a password is typed or the analysis must not show, so the Cancelled case sees the
// prompt too. The Off and NeverChosen markers let the analysis open without one.
TEST_P(ResultsPasswordTest, TheAnalysisOpensBehindTheOptionsPassword) {
    const ResultsPasswordCase& given = GetParam();
    context_.settings.Password = given.storedPassword;
    test::TempFolder logs;
    test::WriteClassLogs(logs);
    windows_.open({StartTarget::Results, {}, {}, {logs.path(QString())}});
    // A case with no typed password and a shown analysis never sees the prompt, so it is skipped.
    if (given.typed || !given.analysisShown) {
        auto* prompt = window<TfrmAccess>("frmAccessResults");
        ASSERT_TRUE(prompt->isVisible());
        EXPECT_EQ(prompt->findChild<QLabel*>(QStringLiteral("cLabelTop"))->text(),
                  QStringLiteral("Для доступа к результатам введите пароль:"));
        if (given.typed) {
            prompt->findChild<QLineEdit*>(QStringLiteral("cEditPassword"))->setText(*given.typed);
            prompt->done();
        } else {
            prompt->cancel();
        }
    }
    EXPECT_EQ(showing("frmAnalysis"), given.analysisShown);
    // A refused or cancelled password must leave the analysis unbuilt, so no log was read.
    if (!given.analysisShown) {
        EXPECT_EQ(builtCount("frmAnalysis"), 0) << "nothing of the logs was read";
    }
    EXPECT_EQ(prompts_.shownTexts(), given.messages);
    EXPECT_EQ(programEnds_, given.programEnds);
}

// A wrong password is case sensitive, shows its message and leaves the program running. Cancelling
// the prompt ends the program once, because the results target has no window to go back to.
INSTANTIATE_TEST_SUITE_P(
    Passwords, ResultsPasswordTest,
    ::testing::Values(ResultsPasswordCase{"Right", "Secret", QStringLiteral("Secret"), true, {}, 0},
                      ResultsPasswordCase{"Wrong",
                                          "Secret",
                                          QStringLiteral("secret"),
                                          false,
                                          {QStringLiteral("Пароль неверен! Повторите ввод.")},
                                          0},
                      ResultsPasswordCase{"Cancelled", "Secret", std::nullopt, false, {}, 1},
                      ResultsPasswordCase{"Off", kPasswordOffMarker, std::nullopt, true, {}, 0},
                      ResultsPasswordCase{
                          "NeverChosen", kFirstRunMarker, std::nullopt, true, {}, 0}),
    [](const ::testing::TestParamInfo<ResultsPasswordCase>& info) { return info.param.name; });

// The editor target opens the simple editor with its new-question panel, ready to start a
// question.
TEST_F(ProgramWindowsTest, TheEditorSwitchOpensTheSimpleEditorAndItsCloseEndsTheProgram) {
    windows_.open({StartTarget::Editor, {}, {}});
    ASSERT_TRUE(simpleEditor()->isVisible());
    EXPECT_TRUE(control("frmEditAutomatic", "cPanelNewQuestion")->isVisible());
    EXPECT_FALSE(window("frmStart")->isVisible());
    simpleEditor()->close();
    EXPECT_EQ(programEnds_, 1);
}

// An enabled button with no tooltip shows the simple editor is offered from the options. Closing
// the start window then closes the editor and returns to the options instead of ending the
// program.
TEST_F(ProgramWindowsTest, TheOptionsMenuOpensTheSimpleEditorAndTheStartWindowWaitsForIt) {
    windows_.open({});
    click(control("frmStart", "cImageOptions"));
    auto* button = control("frmOptions", "cImageEditTestAutomatic");
    EXPECT_TRUE(button->isEnabled());
    EXPECT_TRUE(button->toolTip().isEmpty());
    click(button);
    ASSERT_TRUE(simpleEditor()->isVisible());
    EXPECT_FALSE(window("frmOptions")->isVisible());

    window("frmStart")->close();
    EXPECT_FALSE(simpleEditor()->isVisible()) << "the start window asks the editor to close";
    EXPECT_EQ(programEnds_, 0);
    EXPECT_TRUE(window("frmOptions")->isVisible()) << "the closed editor returns to the options";
}

// The access prompt is a child of the simple editor. The file is not opened until the password is
// given; afterwards its one question is loaded.
TEST_F(ProgramWindowsTest, TheSimpleEditorOpensItsStartTestBehindThePasswordAboveItself) {
    context_.settings.Password = "Secret";
    test::TempFolder folder;
    const QString path = folder.path(QStringLiteral("тест.qlm"));
    ASSERT_TRUE(WriteTextTestLines(
        path, {Cp1251(u"[Тест]"), {}, Cp1251(u"{Q}Вопрос"), Cp1251(u"{A}да")}, {}, nullptr));
    windows_.open({StartTarget::Editor, path, {}});
    auto* prompt = window<TfrmAccessEditor>("frmAccessEditor");
    ASSERT_TRUE(prompt->isVisible());
    EXPECT_EQ(prompt->parentWidget(), simpleEditor()) << "the prompt stays above the editor";
    EXPECT_TRUE(simpleEditor()->session().editorFile().isEmpty());
    prompt->findChild<QLineEdit*>(QStringLiteral("cEditPassword"))->setText("Secret");
    prompt->done();
    EXPECT_EQ(simpleEditor()->session().editorFile(), path);
    EXPECT_EQ(simpleEditor()->session().questionCount(), 1);
}

// The whole way of a test made in the simple editor: one question of each kind, saved,
// reopened in both editors unchanged and taken with every question answered right.
class SimpleEditorRoundTripTest : public ProgramWindowsTest {
protected:
    // Controls of the simple editor window, by object name.
    QWidget* editorControl(const char* name) { return control("frmEditAutomatic", name); }

    // Finds a named control inside one of the editor's frames; a missing one records a failure
    // naming both the frame and the control.
    template <typename Control = QWidget>
    Control* inFrame(const char* frame, const QString& name) {
        auto* found = editorControl(frame)->findChild<Control*>(name);
        EXPECT_NE(found, nullptr) << frame << " " << name.toStdString();
        return found;
    }

    // A hidden new-question panel means a question is still open for editing, so Clear brings back
    // the kind tiles before the next tile is clicked.
    void startQuestion(const char* tile, const QString& question) {
        if (!editorControl("cPanelNewQuestion")->isVisible()) {
            click(editorControl("cImageClear"));
        }
        click(editorControl(tile));
        typeText(editorControl("cMemoQuestion"), question);
    }

    // Fields are numbered from 1. For example, field cEditAnswer with texts {"a","b"} fills
    // cEditAnswer1 with "a" and cEditAnswer2 with "b".
    void fill(const char* frame, const QString& field, const QStringList& texts) {
        for (qsizetype index = 0; index < texts.size(); ++index) {
            typeText(inFrame(frame, field + QString::number(index + 1)), texts[index]);
        }
    }

    // Adding a question must raise no prompt; any prompt texts are joined with | into the failure
    // message.
    void store() {
        click(editorControl("cImageAdd"));
        EXPECT_TRUE(prompts_.shownTexts().isEmpty())
            << prompts_.shownTexts().join(u'|').toStdString();
    }

    // Makes eight questions, one of each kind. Single marks answer 2 right, and multiple marks
    // answers 1 and 3. Input, range and belong share the cFrameEditInput frame and differ only by
    // tile and answer text. Match pairs answers with variants by number, so A goes with 1 and B
    // with 2.
    void makeEveryKind() {
        startQuestion("cImageNewSingle", QStringLiteral("Один выбор"));
        fill("cFrameEditSingle", QStringLiteral("cEditAnswer"), {"a", "b"});
        click(inFrame("cFrameEditSingle", QStringLiteral("cImageRadioAnswer2")));
        store();
        startQuestion("cImageNewMultiple", QStringLiteral("Несколько"));
        fill("cFrameEditMultiple", QStringLiteral("cEditAnswer"), {"a", "b", "c"});
        click(inFrame("cFrameEditMultiple", QStringLiteral("cImageCheckAnswer1")));
        click(inFrame("cFrameEditMultiple", QStringLiteral("cImageCheckAnswer3")));
        store();
        struct Typed {
            const char* tile;
            const char16_t* question;
            const char16_t* answer;
        };
        for (const Typed& typed : {Typed{"cImageNewInput", u"Ввод", u"Ответ"},
                                   Typed{"cImageNewRange", u"Диапазон", u"5<>10"},
                                   Typed{"cImageNewBelong", u"Интервал", u"5<>10"}}) {
            startQuestion(typed.tile, QString::fromUtf16(typed.question));
            typeText(inFrame("cFrameEditInput", QStringLiteral("cMemoAnswer")),
                     QString::fromUtf16(typed.answer));
            store();
        }
        startQuestion("cImageNewOrder", QStringLiteral("Порядок"));
        fill("cFrameEditOrder", QStringLiteral("cEditAnswer"), {"Первый", "Второй", "Третий"});
        store();
        startQuestion("cImageNewMatch", QStringLiteral("Пары"));
        fill("cFrameEditMatch", QStringLiteral("cEditAnswer"), {"A", "B"});
        fill("cFrameEditMatch", QStringLiteral("cEditVariant"), {"1", "2"});
        store();
        startQuestion("cImageNewFact", QStringLiteral("Утверждение"));
        click(inFrame("cFrameEditFact", QStringLiteral("cImageRadioAnswerTrue")));
        store();
    }

    // Runs the steps while the editor's dialog of that name shows; clicking the button opens
    // it, and the steps close it. The dialog is looked up among the editor's own: the sorter
    // has dialogs of the same names.
    void throughDialog(QWidget* button, const char* dialogName,
                       const std::function<void(QDialog&)>& steps) {
        // The dialog is looked up before the click and exists already, and the steps are
        // registered before the click so they are in place when the click shows it.
        auto* dialog = simpleEditor()->findChild<QDialog*>(QString::fromLatin1(dialogName));
        ASSERT_NE(dialog, nullptr);
        test::whileShown(*dialog, [dialog, steps] { steps(*dialog); });
        click(button);
    }

    // Finds a named control inside a dialog; a missing one records a failure and returns null.
    template <typename Control = QWidget>
    static Control* inDialog(const QDialog& dialog, const char* name) {
        auto* found = dialog.findChild<Control*>(QString::fromLatin1(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }

    // The file picker of the question parameters takes the file from its start folder.
    void attachFile(const QDialog& parameters, const char* browse, const QString& file) {
        throughDialog(inDialog(parameters, browse), "frmBrowseFile", [&file](QDialog& picker) {
            test::clickListEntry(*inDialog<QListView>(picker, "cListFile"), file);
            click(inDialog(picker, "cImageDone"));
        });
    }

    // The display text of every row of the question list, so a reopened test can be compared with
    // the one made.
    QStringList listEntries() {
        auto* list = control<QListView>("frmEditAutomatic", "cListQuestion");
        QStringList entries;
        for (int row = 0; row < list->model()->rowCount(); ++row) {
            entries.append(list->model()->index(row, 0).data().toString());
        }
        return entries;
    }

    // The testing window's frames, answered as a test taker does.
    TfrmTest* testWindow() { return window<TfrmTest>("frmTest"); }

    // Clicks the answer label numbered option inside the named frame of the testing window; for
    // example, option 2 clicks cLabelAnswer2.
    void clickOption(const char* frame, int option) {
        auto* text = testWindow()
                         ->findChild<QWidget*>(QString::fromLatin1(frame))
                         ->findChild<QLabel*>(QStringLiteral("cLabelAnswer%1").arg(option));
        ASSERT_NE(text, nullptr);
        QTest::mouseClick(text, Qt::LeftButton);
    }

    // Calls onTimerAcceptData directly instead of waiting for a timer, then submits the current
    // answer.
    void submit() {
        testWindow()->onTimerAcceptData();
        testWindow()->submitAnswer();
    }

    // Each character is sent with its own text. A tab goes as Key_Tab and every other character as
    // Key_A carrying that character, so "5\t10" sends 5, Tab, 1 and 0. The data is then taken in
    // and Return is pressed.
    void typeAndEnter(const QString& text) {
        for (const QChar character : text) {
            pressInTest(character == u'\t' ? int(Qt::Key_Tab) : int(Qt::Key_A), QString(character));
        }
        testWindow()->onTimerAcceptData();
        pressInTest(Qt::Key_Return);
    }

    // The event is sent straight to the testing window and handled before this returns, so no
    // event loop is needed.
    void pressInTest(int key, const QString& text = {}) {
        QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier, text);
        testWindow()->activateWindow();
        QApplication::sendEvent(testWindow(), &event);
    }

    // The rows come shuffled; exchanging the first two puts two or three rows right when the
    // shuffle left them wrong in that one place, so keep trying.
    void arrangeRight(const char* frameName) {
        const TAnswerChecker& checker = testWindow()->answerChecker();
        auto* frame = testWindow()->findChild<TcArrangeFrame*>(QString::fromLatin1(frameName));
        testWindow()->onTimerAcceptData();
        for (int attempt = 0; attempt < 6 && checker.GivenAnswer() != checker.ExpectedAnswer();
             ++attempt) {
            QTest::mouseClick(
                frame->findChild<QLabel*>(QStringLiteral("cLabelOrder%1").arg(attempt % 2 + 1)),
                Qt::LeftButton);
            QTest::mouseClick(frame->findChild<QWidget*>(QStringLiteral("cImageDown")),
                              Qt::LeftButton);
            while (frame->exchangeRunning()) {
                frame->advanceExchange();
            }
            testWindow()->onTimerAcceptData();
        }
        submit();
    }
};

// Questions and answers are kept in order so that the fixed answers below meet the questions they
// were made for.
TEST_F(SimpleEditorRoundTripTest, ATestOfEveryKindIsSavedReopenedAndTakenRight) {
    context_.settings.RandomQuestion = false;
    context_.settings.RandomAnswer = false;
    context_.settings.UserName = Cp1251(u"Иванов");
    windows_.open({StartTarget::Editor, {}, {}});
    ASSERT_TRUE(simpleEditor()->isVisible());
    makeEveryKind();
    typeText(editorControl("cEditNameTest"), QStringLiteral("Все виды"));
    test::TempFolder folder;
    const QString path = folder.path(QStringLiteral("все виды.qlm"));
    prompts_.scriptSaveChoices({SaveFileChoice{path, 0}});
    click(editorControl("cImageSave"));
    ASSERT_TRUE(simpleEditor()->session().editorSaved());
    // A copy of the made questions and the list rows, to compare with the test reopened from the
    // file.
    const QList<QuestionRow> made = context_.testSlots[0].Questions;
    const QStringList entries = listEntries();
    ASSERT_EQ(entries.size(), 8);
    simpleEditor()->close();
    EXPECT_EQ(programEnds_, 1) << "the editor was started by its switch";

    // The text editor shows the saved file, which must read exactly as the expected lines. The
    // single and multiple questions mark their right answers with {A}, and a match question writes
    // each pair as A=1.
    windows_.open({StartTarget::TextEditor, path, {}});
    const QStringList expected = {"[Все виды]",
                                  "",
                                  "Version=2.35",
                                  "",
                                  "{Q}Один выбор",
                                  "a",
                                  "{A}b",
                                  "",
                                  "{Q=multiple}Несколько",
                                  "{A}a",
                                  "b",
                                  "{A}c",
                                  "",
                                  "{Q=input}Ввод",
                                  "Ответ",
                                  "",
                                  "{Q=range}Диапазон",
                                  "5<>10",
                                  "",
                                  "{Q=belong}Интервал",
                                  "5<>10",
                                  "",
                                  "{Q=order}Порядок",
                                  "Первый",
                                  "Второй",
                                  "Третий",
                                  "",
                                  "{Q=match}Пары",
                                  "A=1",
                                  "B=2",
                                  "",
                                  "{Q=fact}Утверждение",
                                  "true"};
    EXPECT_EQ(control<TEditorMemo>("frmEditManual", "cMemoMain")->lines(), expected);

    // Reopening the saved file in the simple editor must give back the same questions, list rows
    // and title without any prompt.
    simpleEditor()->show();
    simpleEditor()->OpenTestFile(path);
    EXPECT_EQ(context_.testSlots[0].Questions, made);
    EXPECT_EQ(listEntries(), entries);
    EXPECT_EQ(control<QLineEdit>("frmEditAutomatic", "cEditNameTest")->text(),
              QStringLiteral("Все виды"));
    simpleEditor()->close();
    EXPECT_TRUE(prompts_.shownTexts().isEmpty()) << prompts_.shownTexts().join(u'|').toStdString();

    const QFileInfo test(path);
    // The test file target takes the file and its folder with a trailing slash.
    windows_.open({StartTarget::TestFile, test.absoluteFilePath(), test.absolutePath() + u'/'});
    ASSERT_TRUE(testWindow()->isVisible());
    // Answers in question order: option 2 for single; options 1 and 3 for multiple; the input
    // answer in lower case; the range as two numbers split by a tab; 7,5 inside the interval with
    // a comma decimal; the order and match rows arranged. Option 1 answers the fact. All eight
    // must count as right.
    clickOption("cFrameSingle", 2);
    submit();
    clickOption("cFrameMultiple", 1);
    clickOption("cFrameMultiple", 3);
    submit();
    typeAndEnter(QStringLiteral("ответ"));
    typeAndEnter(QStringLiteral("5\t10"));
    typeAndEnter(QStringLiteral("7,5"));
    arrangeRight("cFrameOrder");
    arrangeRight("cFrameMatch");
    clickOption("cFrameFact", 1);
    submit();
    EXPECT_TRUE(testWindow()->RunFinished());
    EXPECT_EQ(testWindow()->answerChecker().RightCount(), 8);
}

TEST_F(SimpleEditorRoundTripTest, WhatTheDialogsSetIsSavedAndShownByTheTestingWindow) {
    // Answers keep their order so answer 2 stays the right one shown as cLabelAnswer2.
    context_.settings.RandomAnswer = false;
    context_.settings.UserName = Cp1251(u"Иванов");
    test::TempFolder folder;
    const QString pictures = folder.path(QStringLiteral("рисунки"));
    ASSERT_TRUE(QDir().mkpath(pictures));
    // A 400 by 100 picture, wider than tall, so the expected panel size depends on fitting its
    // shape into the box.
    QImage picture(400, 100, QImage::Format_RGB32);
    picture.fill(QColor(200, 60, 40));
    ASSERT_TRUE(picture.save(QDir(pictures).filePath(QStringLiteral("поезд.png"))));
    folder.write(QStringLiteral("справка.txt"), Cp1251(u"Расписание поездов"));
    folder.write(QStringLiteral("билет.pdf"), "%PDF-1.4");
    windows_.open({StartTarget::Editor, {}, {}});
    ASSERT_TRUE(simpleEditor()->isVisible());

    // The title and the test's parameters; a first save gives the test its folder, so that
    // the pickers store names relative to it.
    typeText(editorControl("cEditNameTest"), QStringLiteral("Поезда"));
    click(editorControl("cImageNewQuestionClose"));
    throughDialog(editorControl("cImageSettingsTest"), "frmSettingsTest", [](QDialog& dialog) {
        inDialog<QLineEdit>(dialog, "cEditHour")->setText(QStringLiteral("01"));
        inDialog<QLineEdit>(dialog, "cEditMin")->setText(QStringLiteral("30"));
        inDialog<QLineEdit>(dialog, "cEditEnlarge")->setText(QStringLiteral("50"));
        inDialog<QLineEdit>(dialog, "cEditSelect")->setText(QStringLiteral("1"));
        click(inDialog(dialog, "cImageDone"));
    });
    const QString path = folder.path(QStringLiteral("поезда.qlm"));
    // The same path is scripted for both saves of this test, the first one here and the one after
    // the questions are made.
    prompts_.scriptSaveChoices({SaveFileChoice{path, 0}, SaveFileChoice{path, 0}});
    click(editorControl("cImageSave"));
    ASSERT_EQ(simpleEditor()->session().editorFile(), path);

    // Two questions alike, so that whichever of them the selection of one asks shows it all.
    const QString rightAnswer = QStringLiteral("Поезд, ") + QString(250, u'ж');
    for (const char16_t* question : {u"Что на рисунке?", u"Что везёт пассажиров?"}) {
        startQuestion("cImageNewSingle", QString::fromUtf16(question));
        fill("cFrameEditSingle", QStringLiteral("cEditAnswer"), {"Самолёт", "Поезд"});
        throughDialog(inFrame("cFrameEditSingle", QStringLiteral("cImageBrowseAnswer2")),
                      "frmBrowseAnswer", [&rightAnswer](QDialog& dialog) {
                          // The dialog starts with the field's "Поезд", so typing everything after
                          // the first five characters makes the whole right answer.
                          typeText(inDialog(dialog, "cMemoAnswer"), rightAnswer.mid(5));
                          click(inDialog(dialog, "cImageDone"));
                      });
        click(inFrame("cFrameEditSingle", QStringLiteral("cImageRadioAnswer2")));
        // The image picker's own browse button asks for a folder, and the scripted choice points
        // it at the pictures folder.
        prompts_.scriptFolderChoices({pictures});
        throughDialog(editorControl("cImageBrowse"), "frmBrowseImage", [](QDialog& picker) {
            click(inDialog(picker, "cImageBrowse"));
            test::clickListEntry(*inDialog<QListView>(picker, "cListImage"),
                                 QStringLiteral("поезд.png"));
            click(inDialog(picker, "cImageDone"));
        });
        throughDialog(
            editorControl("cImageSettingsQuest"), "frmSettingsQuest", [this](QDialog& parameters) {
                attachFile(parameters, "cImageBrowseFileOther", QStringLiteral("билет.pdf"));
                attachFile(parameters, "cImageBrowseFileText", QStringLiteral("справка.txt"));
                click(inDialog(parameters, "cImageDone"));
            });
        store();
    }
    click(editorControl("cImageSave"));
    ASSERT_TRUE(simpleEditor()->session().editorSaved());
    simpleEditor()->close();

    windows_.open({StartTarget::TextEditor, path, {}});
    const QStringList written = control<TEditorMemo>("frmEditManual", "cMemoMain")->lines();
    // Lines starting with { belong to a question and appear once for each of the two questions.
    // The time, enlarge and select lines belong to the test and appear once. The picture path is
    // relative to the test's folder, with native separators.
    for (const QString& line :
         {QStringLiteral("Time=01:30"), QStringLiteral("Enlarge=50"), QStringLiteral("Select=1"),
          QStringLiteral("{P}") + QDir::toNativeSeparators(QStringLiteral("рисунки/поезд.png")),
          QStringLiteral("{S}file=билет.pdf;text=справка.txt;"),
          QStringLiteral("{A}") + rightAnswer}) {
        EXPECT_EQ(written.count(line), line.startsWith(u'{') ? 2 : 1) << line.toStdString();
    }
    editor()->close();

    const QFileInfo test(path);
    windows_.open({StartTarget::TestFile, test.absoluteFilePath(), test.absolutePath() + u'/'});
    ASSERT_TRUE(testWindow()->isVisible());
    // Select=1 asks one of the two questions, and the time limit shows as 01:30:00.
    EXPECT_EQ(testWindow()->QuestionCount(), 1);
    EXPECT_EQ(testWindow()->findChild<QLabel*>(QStringLiteral("cLabelTimeRemain"))->text(),
              QStringLiteral("01:30:00"));
    auto* frame = testWindow()->findChild<QWidget*>(QStringLiteral("cFrameSingle"));
    EXPECT_EQ(frame->findChild<QLabel*>(QStringLiteral("cLabelAnswer2"))->text(), rightAnswer);
    auto* panel = testWindow()->findChild<QWidget*>(QStringLiteral("cPanelImage"));
    EXPECT_TRUE(panel->isVisibleTo(testWindow()));
    EXPECT_FALSE(testWindow()
                     ->findChild<QWidget*>(QStringLiteral("cLabelSupported"))
                     ->isVisibleTo(testWindow()))
        << "the picture itself shows";
    // The panel must have the picture's size fitted into the box that the window size and
    // Enlarge=50 give.
    EXPECT_EQ(panel->size(), FitIntoBox(picture.size(), PicturePanelBox(testWindow()->size(), 50)))
        << "enlarged as the test says";
    for (const char* link : {"cImageLinkText", "cImageLinkFile"}) {
        EXPECT_TRUE(
            frame->findChild<QWidget*>(QString::fromLatin1(link))->isVisibleTo(testWindow()))
            << link;
    }
    // The attached text is shown decoded from Windows-1251. Opening the attached file goes through
    // the prompt service, which records a local URL beside the test file.
    testWindow()->ShowAttachedText();
    EXPECT_EQ(
        testWindow()->findChild<QPlainTextEdit*>(QStringLiteral("cRichEditText"))->toPlainText(),
        QStringLiteral("Расписание поездов"));
    testWindow()->OpenAttachedFile();
    ASSERT_FALSE(prompts_.opened().isEmpty());
    EXPECT_EQ(prompts_.opened().last().toLocalFile(),
              test.absolutePath() + QStringLiteral("/билет.pdf"));
    EXPECT_TRUE(prompts_.shownTexts().isEmpty()) << prompts_.shownTexts().join(u'|').toStdString();
}

// Two sample tests side by side in the sorter: a question moved from the left test to the
// right one, both saved, and the right test taken with the moved question answered right.
using SorterRoundTripTest = SimpleEditorRoundTripTest;

// The sample tests are copied into a temporary folder so the saves do not change the program's own
// files.
TEST_F(SorterRoundTripTest, AMovedQuestionIsSavedAndTakenRight) {
    context_.settings.RandomQuestion = false;
    context_.settings.RandomAnswer = false;
    context_.settings.UserName = Cp1251(u"Иванов");
    const QDir samples(QString::fromUtf8(QUILMAR_PROGRAM_DIR) +
                       QStringLiteral("/Tests/Пример теста"));
    test::TempFolder folder;
    const QString leftPath = folder.path(QStringLiteral("Пример теста.qlm"));
    const QString rightPath = folder.path(QStringLiteral("Простой тест.qlm"));
    ASSERT_TRUE(QFile::copy(samples.filePath(QStringLiteral("Пример теста.qlm")), leftPath));
    ASSERT_TRUE(QFile::copy(samples.filePath(QStringLiteral("Простой тест.qlm")), rightPath));

    windows_.open({});
    click(control("frmStart", "cImageOptions"));
    click(control("frmOptions", "cImageSortTest"));
    auto* sorter = window<TfrmEditSorting>("frmEditSorting");
    ASSERT_TRUE(sorter->isVisible());
    EXPECT_FALSE(window("frmOptions")->isVisible());
    // The two scripted open choices go to the two open buttons in turn: left first, right second.
    prompts_.scriptOpenChoices({leftPath, rightPath});
    click(control("frmEditSorting", "cImageOpen1"));
    click(control("frmEditSorting", "cImageOpen2"));
    auto* left = control<QListView>("frmEditSorting", "cListQuestion1");
    left->setFocus();
    // Clicking the centre of row 0's rectangle selects the first question of the left test before
    // it is moved.
    QTest::mouseClick(left->viewport(), Qt::LeftButton, {},
                      left->visualRect(left->model()->index(0, 0)).center());
    click(control("frmEditSorting", "cImageAhead"));
    // Saves go to the copies by scripted choice; after closing, the sorter must return to the
    // options without any prompt.
    prompts_.scriptSaveChoices({SaveFileChoice{leftPath, 0}, SaveFileChoice{rightPath, 0}});
    click(control("frmEditSorting", "cImageSave1"));
    click(control("frmEditSorting", "cImageSave2"));
    click(control("frmEditSorting", "cImageClose"));
    EXPECT_TRUE(prompts_.shownTexts().isEmpty()) << prompts_.shownTexts().join(u'|').toStdString();
    EXPECT_FALSE(sorter->isVisible());
    EXPECT_TRUE(window("frmOptions")->isVisible()) << "the closed sorter returns to the options";

    TestSlot left1;
    RecordContainer container;
    // Reading the left file back shows it now holds seven questions after the move.
    ASSERT_EQ(LoadTest(leftPath, left1, container).questionCount, 7);
    window("frmOptions")->hide();
    const QFileInfo test(rightPath);
    windows_.open({StartTarget::TestFile, test.absoluteFilePath(), test.absolutePath() + u'/'});
    ASSERT_TRUE(testWindow()->isVisible());
    // The right test is taken in order, and these four options must answer all four of its
    // questions right.
    for (const int option : {3, 1, 3, 2}) {
        clickOption("cFrameSingle", option);
        submit();
    }
    EXPECT_TRUE(testWindow()->RunFinished());
    EXPECT_EQ(testWindow()->answerChecker().RightCount(), 4);
}

// A run started from the library and stopped goes on when the same test taker starts the same
// test from the library again.
TEST_F(ProgramWindowsTest, ARunStoppedIsTakenUpWhenStartedFromTheLibraryAgain) {
    // The eight-kinds markup is enciphered and written into the Tests folder of the fixture's
    // program folder, where the library scan finds it.
    QByteArrayList markup;
    for (const char16_t* line : test::kEightKinds) {
        markup.append(Cp1251(line));
    }
    const QDir tests(QDir(exeDir_.path()).filePath(QStringLiteral("Tests")));
    ASSERT_TRUE(tests.mkpath(QStringLiteral(".")));
    ASSERT_TRUE(
        WriteFileAtomically(tests.filePath(QStringLiteral("test.qlm")), EncipherTextTest(markup)));
    context_.settings.ClassicList = true;
    // Random question order means the same index after resuming shows the run kept its own order
    // instead of drawing a new one.
    context_.settings.RandomQuestion = true;
    windows_.open({});
    auto* start = window<TfrmStart>("frmStart");
    // Each start rescans the library and gives the same user name, so the second start finds the
    // same test and the same test taker.
    const auto startFromTheLibrary = [&] {
        start->scanLibrary();
        control<QLineEdit>("frmStart", "cEditUserName")->setText(QStringLiteral("Сидоров"));
        start->startSelectedTest();
    };
    startFromTheLibrary();
    TfrmTest* run = window<TfrmTest>("frmTest");
    ASSERT_TRUE(run->isVisible());
    // One right answer and one wrong answer leave the run on its third question with one right.
    test::RunAnswerer(*run).answer(true);
    test::RunAnswerer(*run).answer(false);
    const int index = run->CurrentQuestionIndex();
    // The program stops: the test leaves memory, nothing ends the run.
    run->EndRun(RunWindow::Start, RunWindow::None, true);

    // The resume prompt names the test and the question the run stopped on. A Yes answer must
    // resume at the same question with three questions shown and the one right answer kept.
    prompts_.scriptAnswers({PromptAnswer::Yes});
    startFromTheLibrary();
    ASSERT_TRUE(run->isVisible());
    ASSERT_FALSE(prompts_.shownTexts().isEmpty());
    EXPECT_TRUE(prompts_.shownTexts().last().startsWith(
        QStringLiteral("Тестирование по тесту \"Все виды\" было прервано на вопросе 3 из 8")));
    EXPECT_EQ(run->ShownCount(), 3);
    EXPECT_EQ(run->CurrentQuestionIndex(), index);
    EXPECT_EQ(run->answerChecker().RightCount(), 1);
}

// Closing the start window while the sorter shows closes the sorter and returns to the options
// instead of ending the program.
TEST_F(ProgramWindowsTest, TheStartWindowWaitsForTheSorter) {
    windows_.open({});
    click(control("frmStart", "cImageOptions"));
    click(control("frmOptions", "cImageSortTest"));
    ASSERT_TRUE(window("frmEditSorting")->isVisible());
    window("frmStart")->close();
    EXPECT_FALSE(window("frmEditSorting")->isVisible()) << "the start window asks it to close";
    EXPECT_EQ(programEnds_, 0);
    EXPECT_TRUE(window("frmOptions")->isVisible());
}

}  // namespace
}  // namespace quilmar
