/*
 * Checks the options menu and the about window, two shell windows built over one shared context,
 * theme folder and theme. Before each test the fixture applies the shipped Default theme.
 * Parameterised suites then pick a window by object name and run the shared checks against both:
 * fixed size, top bar, logo, theme changes, and closing by Escape or by the close picture. Further
 * tests cover the menu's buttons, the about window's links, how the menu and the theme chooser are
 * placed over their owners, and screenshots of both windows.
 */
#include "settings/AppContext.h"
#include "settings/ui/TfrmSkin.h"
#include "shell/ui/TfrmAbout.h"
#include "shell/ui/TfrmOptions.h"
#include "support/RecordingPromptService.h"
#include "widgets/PictureButton.h"
#include "widgets/Theme.h"
#include "widgets/ThemeFolder.h"

#include <QDir>
#include <QImage>
#include <QLabel>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace quilmar {
namespace {

const QString kDarkTheme = QStringLiteral("Тёмная");

// Searches every descendant for a control with the given object name. If none is found, it records
// a failure that names the control but still returns the null pointer, so the test keeps running.
template <typename Control = QWidget>
Control* child(const QWidget& window, const char* name) {
    auto* found = window.findChild<Control*>(QString::fromLatin1(name));
    EXPECT_NE(found, nullptr) << name;
    return found;
}

void click(QWidget* control) {
    // Presses the left button with no modifiers at the centre of the control's own rectangle.
    QTest::mouseClick(control, Qt::LeftButton, {}, control->rect().center());
}

void ExpectCentredOver(const QWidget& window, const QWidget& owner) {
    // Compares frame centres rather than corners, so windows of different sizes can be checked. A
    // Manhattan distance of 1 is allowed for rounding when an odd size difference is halved: an
    // owner 500 wide and a window 337 wide leave a 163-pixel gap, which splits 81 and 82.
    const QPoint offset = window.frameGeometry().center() - owner.frameGeometry().center();
    EXPECT_LE(offset.manhattanLength(), 1) << offset.x() << ", " << offset.y();
}

// Both windows on the shipped Default theme, with the context of a fresh program start.
class ShellWindowsTest : public ::testing::Test {
protected:
    // Runs before each test. If the theme cannot be applied, the test stops and prints every
    // prompt the recording service collected.
    void SetUp() override {
        // The top label and the about window's name are expected to show this version.
        context_.ProgramVersion = QStringLiteral("2.35");
        folder_.setActiveTheme(QStringLiteral("Default"));
        ASSERT_TRUE(theme_.ApplyTheme()) << prompts_.shownTexts().join('\n').toStdString();
    }

    // The options menu's object name picks the menu; any other name falls back to the about
    // window.
    TShellWindow& window(const QString& name) {
        return name == options_.objectName() ? static_cast<TShellWindow&>(options_) : about_;
    }

    // Members are built in declaration order. The temporary folder must exist before the context
    // takes its path, and the folder, prompts and theme must exist before the two windows that
    // take them.
    QTemporaryDir exeDir_;
    AppContext context_{exeDir_.path()};
    // Themes come from the build's program folder, so these tests see the shipped pictures.
    ThemeFolder folder_{QString::fromUtf8(QUILMAR_PROGRAM_DIR)};
    test::RecordingPromptService prompts_;
    TTheme theme_{folder_, prompts_};
    TfrmOptions options_{context_, folder_, theme_};
    QList<QUrl> opened_;
    // The opener callback only records each address, so the link tests can check it without
    // opening anything.
    TfrmAbout about_{context_, folder_, theme_, [this](const QUrl& url) { opened_.append(url); }};
};

class ShellWindowTest : public ShellWindowsTest, public ::testing::WithParamInterface<QString> {};

TEST_P(ShellWindowTest, HasTheSharedSizeTopBarAndLogo) {
    const TShellWindow& shown = window(GetParam());
    // Minimum and maximum are equal, so the window has one fixed size.
    EXPECT_EQ(shown.minimumSize(), QSize(337, 496));
    EXPECT_EQ(shown.maximumSize(), QSize(337, 496));
    EXPECT_EQ(child(shown, "cPanelTop")->geometry(), QRect(0, 0, 337, 21));
    EXPECT_EQ(child<QLabel>(shown, "cLabelTop1")->text(),
              QStringLiteral("Программа компьютерного тестирования"));
    EXPECT_EQ(child<QLabel>(shown, "cLabelTop2")->text(), QStringLiteral("Версия 2.35"));
    const auto* logo = child<QLabel>(shown, "cImageLogo");
    // The logo sits directly under the 21-pixel top bar and spans the full window width.
    EXPECT_EQ(logo->geometry(), QRect(0, 21, 337, 126));
    const QImage picture = logo->pixmap().toImage();
    ASSERT_EQ(picture.size(), QSize(337, 126));
    // The shipped logo is magenta in its bottom right corner, which must not show.
    EXPECT_EQ(picture.pixelColor(336, 125).alpha(), 0);
}

TEST_P(ShellWindowTest, LogoFollowsTheThemeChange) {
    // The same label must pick up the new theme's picture after the active theme changes and the
    // pictures are reloaded, without the window being rebuilt.
    const auto* logo = child<QLabel>(window(GetParam()), "cImageLogo");
    const QImage before = logo->pixmap().toImage();
    folder_.setActiveTheme(kDarkTheme);
    folder_.reloadPictures();
    EXPECT_NE(logo->pixmap().toImage(), before);
}

TEST_P(ShellWindowTest, EscapeClosesAndTellsTheShell) {
    TShellWindow& shown = window(GetParam());
    shown.show();
    // The spy is attached after show, so it counts only closes caused by the key.
    QSignalSpy closed(&shown, &TShellWindow::closed);
    QTest::keyClick(&shown, Qt::Key_Escape);
    EXPECT_FALSE(shown.isVisible());
    EXPECT_EQ(closed.count(), 1);
}

TEST_P(ShellWindowTest, CloseButtonClosesAndTellsTheShell) {
    TShellWindow& shown = window(GetParam());
    shown.show();
    QSignalSpy closed(&shown, &TShellWindow::closed);
    click(child(shown, "cImageClose"));
    EXPECT_FALSE(shown.isVisible());
    EXPECT_EQ(closed.count(), 1);
}

// The window object names serve both as parameters and as the names of the test instances.
INSTANTIATE_TEST_SUITE_P(Windows, ShellWindowTest,
                         ::testing::Values(QStringLiteral("frmOptions"),
                                           QStringLiteral("frmAbout")),
                         [](const auto& info) { return info.param.toStdString(); });

// Access is granted when the menu is shown, not when it is constructed.
TEST_F(ShellWindowsTest, OptionsMenuGrantsEditorAccessWhenShown) {
    EXPECT_FALSE(context_.EditorAccessGranted);
    options_.show();
    EXPECT_TRUE(context_.EditorAccessGranted);
}

TEST_F(ShellWindowsTest, AboutWindowNamesTheProgramAndVersion) {
    EXPECT_EQ(child<QLabel>(about_, "cLabelName")->text(), QStringLiteral("Quilmar v2.35"));
}

struct LinkCase {
    const char* label;
    const char* url;
};

class AboutLinkTest : public ShellWindowsTest, public ::testing::WithParamInterface<LinkCase> {};

// Each link label, clicked once, passes exactly one address to the opener callback and nothing
// else.
TEST_P(AboutLinkTest, ClickOpensItsAddressThroughTheOpener) {
    click(child(about_, GetParam().label));
    EXPECT_EQ(opened_, QList<QUrl>{QUrl(QString::fromLatin1(GetParam().url))});
}

INSTANTIATE_TEST_SUITE_P(Links, AboutLinkTest,
                         ::testing::Values(LinkCase{"cLabelSite", "https://quilmar.ru/"},
                                           LinkCase{"cLabelMail", "mailto:info@quilmar.ru"}),
                         [](const auto& info) { return std::string(info.param.label); });

using RequestSignal = void (TfrmOptions::*)();

struct OptionCase {
    const char* button;
    RequestSignal request;
};

// Shows the menu first, because each button test then checks that a click hides it.
class OptionButtonTest : public ShellWindowsTest, public ::testing::WithParamInterface<OptionCase> {
protected:
    void SetUp() override {
        ShellWindowsTest::SetUp();
        options_.show();
    }
    TPictureButton* button() const { return child<TPictureButton>(options_, GetParam().button); }
};

// A button emits its own request signal once and hides the menu without emitting closed, so the
// request is not taken for a plain close.
TEST_P(OptionButtonTest, AsksForItsWindowAndHidesTheMenu) {
    EXPECT_TRUE(button()->isEnabled());
    EXPECT_TRUE(button()->toolTip().isEmpty());
    QSignalSpy requested(&options_, GetParam().request);
    QSignalSpy closed(&options_, &TShellWindow::closed);
    click(button());
    EXPECT_EQ(requested.count(), 1);
    EXPECT_FALSE(options_.isVisible());
    EXPECT_EQ(closed.count(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Buttons, OptionButtonTest,
    ::testing::Values(OptionCase{"cImagePreferences", &TfrmOptions::preferencesRequested},
                      OptionCase{"cImagePassword", &TfrmOptions::passwordChangeRequested},
                      OptionCase{"cImageChangeSkin", &TfrmOptions::themeChooserRequested},
                      OptionCase{"cImageEditTestAutomatic", &TfrmOptions::simpleEditorRequested},
                      OptionCase{"cImageSortTest", &TfrmOptions::sorterRequested},
                      OptionCase{"cImageEditTestManual", &TfrmOptions::textEditorRequested}),
    [](const auto& info) { return std::string(info.param.button); });

TEST_F(ShellWindowsTest, ButtonsAreStackedUnderTheLogoWithoutOverlapping) {
    // Starts at the logo's bottom: 21 pixels of top bar plus 126 of logo gives 147.
    int previousBottom = 21 + 126;
    for (const char* name :
         {"cImagePreferences", "cImagePassword", "cImageChangeSkin", "cImageEditTestAutomatic",
          "cImageSortTest", "cImageEditTestManual", "cImageClose"}) {
        const QRect geometry = child(options_, name)->geometry();
        EXPECT_EQ(geometry.size(), QSize(321, 33)) << name;
        EXPECT_EQ(geometry.x(), 8) << name;
        // The check is strictly greater, and QRect::bottom is the last row inside, so each button
        // needs at least one pixel of gap below the previous one.
        EXPECT_GT(geometry.top(), previousBottom) << name;
        previousBottom = geometry.bottom();
    }
    // The last control, the close picture, must end inside the 496-pixel window height.
    EXPECT_LT(previousBottom, 496);
}

TEST_F(ShellWindowsTest, OptionsMenuOpensOverItsOwnerAndTheThemeChooserOverTheMenu) {
    QWidget startWindow;
    // Local windows with explicit parents, so placement is measured against a real owner rather
    // than the fixture's parentless menu.
    TfrmOptions options(context_, folder_, theme_, &startWindow);
    TfrmSkin chooser(theme_, folder_, context_.settings, context_.registry, &options);
    // Every opening follows the owner, wherever it has been moved in between.
    for (const QRect& ownerPlace : {QRect(60, 40, 500, 520), QRect(250, 60, 337, 496)}) {
        startWindow.setGeometry(ownerPlace);
        options.show();
        ExpectCentredOver(options, startWindow);
        options.hide();
    }
    // As in the program: the theme button hides the menu and asks for the chooser.
    QObject::connect(&options, &TfrmOptions::themeChooserRequested, &chooser, &QWidget::show);
    options.show();
    // The menu is moved after being shown, so the chooser must centre over where the menu is now.
    options.move(20, 30);
    click(child(options, "cImageChangeSkin"));
    ASSERT_TRUE(chooser.isVisible());
    ExpectCentredOver(chooser, options);
}

TEST_F(ShellWindowsTest, SavesScreenshotsOfBothWindows) {
    const QDir screenshots(QString::fromUtf8(QUILMAR_SCREENSHOT_DIR));
    // mkpath with "." creates the build's screenshot folder when it is absent and succeeds when it
    // exists.
    ASSERT_TRUE(screenshots.mkpath(QStringLiteral(".")));
    EXPECT_TRUE(options_.grab().save(screenshots.filePath(QStringLiteral("options.png"))));
    EXPECT_TRUE(about_.grab().save(screenshots.filePath(QStringLiteral("about.png"))));
}

}  // namespace
}  // namespace quilmar
