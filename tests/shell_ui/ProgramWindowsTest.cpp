#include "shell/ui/ProgramWindows.h"

#include "authoring/EditorFiles.h"
#include "authoring/ui/TEditorMemo.h"
#include "base/Cp1251.h"
#include "settings/AppContext.h"
#include "support/RecordingPromptService.h"
#include "support/TempFolder.h"
#include "widgets/PictureButton.h"
#include "widgets/Theme.h"
#include "widgets/ThemeFolder.h"

#include <QApplication>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace quilmar {
namespace {

void click(QWidget* control) {
    ASSERT_NE(control, nullptr);
    QTest::mouseClick(control, Qt::LeftButton, {}, control->rect().center());
}

// Every window of the program on the default theme, with no password, no update check and
// a program folder of the test's own; ending the program is counted.
class ProgramWindowsTest : public ::testing::Test {
protected:
    void SetUp() override {
        context_.settings = FallbackSettings();
        context_.settings.Password = kPasswordOffMarker;
        context_.settings.CheckNewVersion = false;
        folder_.setActiveTheme(QStringLiteral("Default"));
        ASSERT_TRUE(theme_.ApplyTheme());
    }

    void TearDown() override {
        for (QWidget* window : QApplication::topLevelWidgets()) {
            window->hide();
        }
    }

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

    template <typename Control = QWidget>
    static Control* control(const char* windowName, const char* name) {
        auto* found = window(windowName)->findChild<Control*>(QString::fromLatin1(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }

    static TfrmEditManual* editor() { return window<TfrmEditManual>("frmEditManual"); }

    // From the start window through the options menu into the editor.
    void openEditorThroughTheOptions() {
        windows_.open({});
        click(control("frmStart", "cImageOptions"));
        ASSERT_TRUE(window("frmOptions")->isVisible());
        click(control("frmOptions", "cImageEditTestManual"));
        ASSERT_TRUE(editor()->isVisible());
    }

    QTemporaryDir exeDir_;
    AppContext context_{exeDir_.path()};
    ThemeFolder folder_{QString::fromUtf8(QUILMAR_PROGRAM_DIR)};
    test::RecordingPromptService prompts_;
    TTheme theme_{folder_, prompts_};
    int programEnds_ = 0;
    ProgramWindows windows_{context_, folder_, theme_, prompts_, [this] { ++programEnds_; }};
};

TEST_F(ProgramWindowsTest, TheTextEditorSwitchOpensTheEditorAndItsCloseEndsTheProgram) {
    windows_.open({StartTarget::TextEditor, {}, {}});
    EXPECT_TRUE(editor()->isVisible());
    EXPECT_TRUE(editor()->guideShown());
    EXPECT_FALSE(window("frmStart")->isVisible());
    editor()->close();
    EXPECT_EQ(programEnds_, 1);
    EXPECT_FALSE(window("frmOptions")->isVisible());
}

TEST_F(ProgramWindowsTest, TheOptionsMenuOpensTheEditorAndGetsItBack) {
    openEditorThroughTheOptions();
    EXPECT_FALSE(window("frmOptions")->isVisible());
    EXPECT_TRUE(context_.EditorAccessGranted);
    click(control("frmEditManual", "cImageClose"));
    EXPECT_FALSE(editor()->isVisible());
    EXPECT_TRUE(window("frmOptions")->isVisible());
    EXPECT_EQ(programEnds_, 0);
}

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

}  // namespace
}  // namespace quilmar
