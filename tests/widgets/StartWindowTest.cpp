/*
 * Exercises the start window against a temporary program folder holding three enciphered tests,
 * two of them in the group "Физика", with the shipped Default theme applied. The fixture members
 * are declared in the order they depend on each other, so the context, theme folder, prompt
 * recorder, theme, update check and page opener all exist before the window that receives them is
 * built. Each test shows the window, lets it scan the library, then drives widgets found by object
 * name. It checks the shared AppContext, the recorded prompts, emitted signals and the files
 * written into the program folder. Prompts are recorded rather than shown, so messages can be
 * compared as text.
 */
#include "shell/ui/TfrmStart.h"

#include "base/Cp1251.h"
#include "base/FileIo.h"
#include "content/TextTestFile.h"
#include "settings/AppContext.h"
#include "settings/SettingsStore.h"
#include "shell/UpdateCheck.h"
#include "support/RecordingPromptService.h"
#include "widgets/PictureCheck.h"
#include "widgets/Theme.h"
#include "widgets/ThemeFolder.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace quilmar {
namespace {

// A program folder whose themes are the shipped ones and whose library holds three tests.
class StartWindowTest : public ::testing::Test {
protected:
    // Lays out the library before anything reads it: one ungrouped test at the library root and
    // two tests in a subfolder whose markup names their group. Settings start from
    // FallbackSettings with the version check turned off. The Default theme is applied here, so a
    // failure stops the test before the window is shown.
    void SetUp() override {
        const QDir program(programDir_.path());
        // mkpath creates Tests and Tests/Физика in one call, so writeTest can write into either.
        ASSERT_TRUE(program.mkpath("Tests/Физика"));
        writeTest("Tests/a.qlm", {u"[Алгебра]"});
        writeTest("Tests/Физика/b.qlm", {u"[Оптика]", u"Group=Физика"});
        writeTest("Tests/Физика/c.qlm", {u"[Механика]", u"Group=Физика"});
        context_.settings = FallbackSettings();
        context_.settings.CheckNewVersion = false;
        folder_.setActiveTheme("Default");
        ASSERT_TRUE(theme_.ApplyTheme());
    }

    // Converts each UTF-16 line to CP1251 bytes, enciphers the joined markup and writes it
    // atomically under the program folder. ASSERT_TRUE in a void helper returns only from the
    // helper, so SetUp goes on after a failed write while the test is marked failed.
    void writeTest(const QString& path, std::initializer_list<const char16_t*> lines) const {
        QByteArrayList markup;
        for (const char16_t* line : lines) {
            markup.append(Cp1251(line));
        }
        ASSERT_TRUE(
            WriteFileAtomically(QDir(programDir_.path()).filePath(path), EncipherTextTest(markup)));
    }

    // Calls scanLibrary right after show so the tree is filled at once, without waiting for the
    // scan that follows the first paint.
    void showWindow() {
        window_.show();
        window_.scanLibrary();
    }

    // findChild searches recursively by object name and returns null when no child has that name.
    template <typename T>
    T* child(const char* name) const {
        return window_.findChild<T*>(name);
    }

    // Declared first because the members below use its path, and members are initialised in
    // declaration order.
    QTemporaryDir programDir_;
    AppContext context_{programDir_.path()};
    // Points at the build's program folder rather than the temporary one, so the shipped themes
    // are used.
    ThemeFolder folder_{QString::fromUtf8(QUILMAR_PROGRAM_DIR)};
    test::RecordingPromptService prompts_;
    TTheme theme_{folder_, prompts_};
    UpdateCheck updateCheck_{MakerUpdateAddresses(), prompts_, [](const QString&) {},
                             [](const QUrl&) {}};
    QList<QUrl> openedPages_;
    // Records each URL instead of opening it, so tests can inspect the pages the window asked for.
    TfrmStart::PageOpener openPage_ = [this](const QUrl& url) { openedPages_.append(url); };
    // Declared last so every object it receives already exists; it is also destroyed first.
    TfrmStart window_{context_, folder_, theme_, updateCheck_, prompts_, openPage_};
};

// Expects the tree view, not the classic list, with two top-level nodes: "<нет группы>" first and
// the Физика group second. Selecting the group node must emit nothing. Selecting its first child
// emits testRunRequested once, stores the test's path and its folder (with a trailing slash) in
// the context, marks the library fresh and writes paths.dat.
TEST_F(StartWindowTest, TreeShowsGroupsAndStartsOnlyTests) {
    showWindow();
    auto* tree = child<QTreeWidget>("cTreeViewTest");
    EXPECT_TRUE(tree->isVisible());
    EXPECT_FALSE(child<QListWidget>("cListBoxTest")->isVisible());
    ASSERT_EQ(tree->topLevelItemCount(), 2);
    EXPECT_EQ(tree->topLevelItem(0)->text(0), QStringLiteral("<нет группы>"));
    // The spy is attached before either start attempt, so it counts both.
    QSignalSpy runs(&window_, &TfrmStart::testRunRequested);
    tree->setCurrentItem(tree->topLevelItem(1));
    window_.startSelectedTest();  // a group starts nothing
    EXPECT_EQ(runs.count(), 0);
    tree->setCurrentItem(tree->topLevelItem(1)->child(0));
    window_.startSelectedTest();
    ASSERT_EQ(runs.count(), 1);
    EXPECT_TRUE(context_.CurrentTestPath.contains(QStringLiteral("/Физика/")));
    EXPECT_TRUE(context_.CurrentTestDir.endsWith(QStringLiteral("/Физика/")));
    EXPECT_TRUE(context_.LibraryFresh);
    EXPECT_TRUE(QFile::exists(QDir(programDir_.path()).filePath("paths.dat")));
}

// The window is on screen before the library is read, so it never waits for a scan.
TEST_F(StartWindowTest, TheLibraryIsScannedOnceTheWindowHasBeenPainted) {
    auto* tree = child<QTreeWidget>("cTreeViewTest");
    // With updates disabled the shown window receives no paint events, so the scan, which waits
    // for the first paint, must not have filled the tree after 20 ms.
    window_.setUpdatesEnabled(false);  // shown, but not painted yet
    window_.show();
    QTest::qWait(20);
    EXPECT_EQ(tree->topLevelItemCount(), 0);
    window_.setUpdatesEnabled(true);
    // Re-enabling updates lets a paint happen; qWaitFor keeps processing events until both
    // top-level nodes appear or its default timeout ends.
    EXPECT_TRUE(QTest::qWaitFor([tree] { return tree->topLevelItemCount() == 2; }));
}

// ListIndex 5 lies past the three tests, so the list falls back to row 0. Return pressed in the
// list starts that test and writes the clamped index 0 back into the settings.
TEST_F(StartWindowTest, ClassicListAndAnOutOfRangeListIndex) {
    context_.settings.ClassicList = true;
    context_.settings.ListIndex = 5;
    showWindow();
    auto* list = child<QListWidget>("cListBoxTest");
    EXPECT_TRUE(list->isVisible());
    EXPECT_EQ(list->count(), 3);
    EXPECT_EQ(list->currentRow(), 0);
    QSignalSpy runs(&window_, &TfrmStart::testRunRequested);
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(list, &enter);
    EXPECT_EQ(runs.count(), 1);
    EXPECT_EQ(context_.settings.ListIndex, 0);
}

// The field shows "<без имени>" while it is empty and unfocused, clears it on focus in and
// restores it on focus out. A typed name reaches the settings as CP1251 without any further step.
TEST_F(StartWindowTest, NameFieldKeepsANameOrTheNoNameText) {
    showWindow();
    auto* name = child<QLineEdit>("cEditUserName");
    EXPECT_EQ(name->text(), QStringLiteral("<без имени>"));
    QFocusEvent focusIn(QEvent::FocusIn);
    QApplication::sendEvent(name, &focusIn);
    EXPECT_TRUE(name->text().isEmpty());
    QFocusEvent focusOut(QEvent::FocusOut);
    QApplication::sendEvent(name, &focusOut);
    EXPECT_EQ(name->text(), QStringLiteral("<без имени>"));
    name->setText(QStringLiteral("Петров"));
    EXPECT_EQ(context_.settings.UserName, Cp1251(u"Петров"));
}

// With verification chosen but disabled, its picture radio is hidden yet still checked. After
// enabling verification, a left-button release alone at (2,2) on the exam picture switches the
// mode to exam and unchecks verification.
TEST_F(StartWindowTest, ModeFollowsTheSettingAndTheRadioButtons) {
    context_.settings.TestType = "verification";
    context_.settings.DisableVerification = true;
    showWindow();
    auto* verification = child<TPictureCheck>("cImageRadioVerification");
    EXPECT_FALSE(verification->isVisible());
    EXPECT_TRUE(verification->isChecked());
    context_.settings.DisableVerification = false;
    // Hiding and showing again runs the show-time setup once more, now with DisableVerification
    // cleared.
    window_.hide();
    showWindow();
    auto* exam = child<TPictureCheck>("cImageRadioExam");
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(2, 2), QPointF(2, 2), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(exam, &release);
    EXPECT_EQ(context_.settings.TestType, QByteArray("exam"));
    EXPECT_FALSE(verification->isChecked());
}

// With SaveName on, clearing the name and closing the window saves "<без имени>" rather than an
// empty name. The saved value is read back through LoadSettings from the registry key.
TEST_F(StartWindowTest, ClosingSavesTheNameAndAScreenshotIsKept) {
    context_.settings.SaveName = true;
    showWindow();
    const QString screenshots = QString::fromUtf8(QUILMAR_SCREENSHOT_DIR);
    ASSERT_TRUE(QDir().mkpath(screenshots));
    // Waiting twice the linger time lets the loading panel go before the screenshot is taken.
    QTest::qWait(2 * kLibraryPanelLingerMs);  // the loading panel lingers a moment
    EXPECT_TRUE(window_.grab().save(QDir(screenshots).filePath("start-window.png")));
    child<QLineEdit>("cEditUserName")->setText(QString());
    window_.close();
    test::RecordingPromptService loadPrompts;
    EXPECT_EQ(LoadSettings(context_.registry.readKey(), loadPrompts).settings.UserName,
              Cp1251(u"<без имени>"));
}

// close() on the start window returns false while a registered window is showing. It hides each of
// those windows, leaves the start window visible and emits no closed. A second close, with nothing
// left showing, succeeds and emits closed once.
TEST_F(StartWindowTest, ClosingIsRefusedWhileABlockingWindowShowsWhichIsAskedToClose) {
    // Named one at a time, as they are built.
    QWidget testingWindow;
    QWidget editor;
    window_.keepOpenWhileShowing(&testingWindow);
    window_.keepOpenWhileShowing(&editor);
    showWindow();
    testingWindow.show();
    editor.show();
    QSignalSpy closed(&window_, &TfrmStart::closed);
    EXPECT_FALSE(window_.close());
    EXPECT_TRUE(window_.isVisible());
    EXPECT_EQ(closed.count(), 0);
    EXPECT_FALSE(testingWindow.isVisible());
    EXPECT_FALSE(editor.isVisible());
    // Once it has gone, the start window closes as usual.
    EXPECT_TRUE(window_.close());
    EXPECT_EQ(closed.count(), 1);
}

// A missing Tests folder is recreated on show with no prompt.
TEST_F(StartWindowTest, MissingTestsFolderIsCreatedAndOneThatCannotBeIsReported) {
    const QString tests = QDir(programDir_.path()).filePath("Tests");
    ASSERT_TRUE(QDir(tests).removeRecursively());
    window_.show();
    EXPECT_TRUE(QFileInfo(tests).isDir());
    EXPECT_TRUE(prompts_.shown().isEmpty());

    window_.hide();
    ASSERT_TRUE(QDir(tests).removeRecursively());
    // A plain file at the folder's path makes creating the folder fail. The error prompt must
    // start with the native folder path and CRLF, and must carry more text after them.
    ASSERT_TRUE(WriteFileAtomically(tests, "a file where the folder belongs"));
    window_.show();
    ASSERT_EQ(prompts_.shown().size(), 1);
    EXPECT_EQ(prompts_.shown()[0].icon, PromptIcon::Error);
    // The folder, then the system's own reason.
    const QString folderLine = QDir::toNativeSeparators(tests) + QStringLiteral("\r\n");
    EXPECT_TRUE(prompts_.shown()[0].text.startsWith(folderLine));
    EXPECT_GT(prompts_.shown()[0].text.size(), folderLine.size());
}

// A program folder closed for writing: the list is still complete, and the cache that
// cannot be saved is reported once, not at every scan.
TEST_F(StartWindowTest, ACacheThatCannotBeSavedIsReportedOnceAndTheListStays) {
    // A folder where the cache file belongs fails the save even for an administrator.
    ASSERT_TRUE(QDir(programDir_.path()).mkdir("names.dat"));
    // A directory named names.dat makes the cache save fail, so exactly one warning names that
    // path. The tree still holds both group nodes and the library counts as fresh.
    showWindow();
    ASSERT_EQ(prompts_.shown().size(), 1);
    EXPECT_EQ(prompts_.shown()[0].icon, PromptIcon::Warning);
    EXPECT_TRUE(prompts_.shown()[0].text.contains(
        QDir::toNativeSeparators(QDir(programDir_.path()).filePath("names.dat"))));
    EXPECT_EQ(child<QTreeWidget>("cTreeViewTest")->topLevelItemCount(), 2);
    EXPECT_TRUE(context_.LibraryFresh);

    // A second scan hits the same failure, but the prompt count stays at one.
    window_.scanLibrary();
    EXPECT_EQ(prompts_.shown().size(), 1);
}

// For each theme the loading panel is shown with the bar half filled, and the bar's centre pixel
// must equal the theme's NoImageBackgroundColor as WindowQColor converts it. Comparing name()
// compares #rrggbb only, ignoring alpha.
TEST_F(StartWindowTest, LoadingBarHasTheThemeColourOfMissingPictures) {
    showWindow();
    LoadProgress* panel = window_.loadingPanel();
    auto* bar = child<QWidget>("cPanelProgress");
    for (const QString& theme : {QStringLiteral("Default"), QStringLiteral("Тёмная")}) {
        folder_.setActiveTheme(theme);
        ASSERT_TRUE(theme_.ApplyTheme());
        panel->showPanel(QStringLiteral("Загрузка..."));
        panel->setBar(kLoadBarWidth / 2, QStringLiteral("50 %"));
        const QImage shown = bar->grab().toImage();
        EXPECT_EQ(shown.pixelColor(shown.rect().center()).name(),
                  WindowQColor(theme_.values().Colors.NoImageBackgroundColor).name())
            << theme.toStdString();
    }
    // The screenshot shows the last theme of the loop, Тёмная, with the loading panel still up.
    const QDir screenshots(QString::fromUtf8(QUILMAR_SCREENSHOT_DIR));
    ASSERT_TRUE(screenshots.mkpath(QStringLiteral(".")));
    EXPECT_TRUE(window_.grab().save(screenshots.filePath("start-window-loading.png")));
}

}  // namespace
}  // namespace quilmar
