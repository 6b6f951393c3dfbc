/*
 * Checks the picture button and picture check controls against a temporary theme in which every
 * state picture is one plain colour whose red channel encodes the state, so a single pixel tells
 * which state is shown. The fixture writes the pictures into the Test theme of a temporary program
 * folder. The helpers send enter, leave and release events straight to a widget, then read the
 * shown state or a colour back from a label's pixmap. The tests cover hover and click states,
 * transparency, theme switching and reloading, picture sharing, and when a hidden control decodes
 * its picture.
 */
#include "widgets/PictureButton.h"
#include "widgets/PictureCheck.h"
#include "widgets/ThemeFolder.h"

#include <QApplication>
#include <QDir>
#include <QEnterEvent>
#include <QImage>
#include <QLabel>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <functional>
#include <utility>

#include <gtest/gtest.h>

namespace quilmar {
namespace {

// A theme whose every state picture is one plain colour, so the colour tells the state.
class PictureControlsTest : public ::testing::Test {
protected:
    // The theme must be active before any picture is written, because writePicture saves into
    // theme_.themeDir().
    void SetUp() override {
        ASSERT_TRUE(QDir(programDir_.path()).mkpath("Skins/Test"));
        theme_.setActiveTheme("Test");
        for (int state = 0; state < 4; ++state) {
            writePicture(QStringLiteral("checkbox%1.png").arg(state), stateColour(state));
            writePicture(QStringLiteral("radio%1.png").arg(state), stateColour(state));
        }
        writePicture("start0.png", stateColour(0));
        writePicture("start1.png", stateColour(1));
        writePicture("logo0.png", qRgb(255, 0, 255));
    }

    // The red channel is 10 times one more than the state: state 0 is red 10 and state 3 is red
    // 40. shownState reverses this, so red 30 gives 30 / 10 - 1 = 2.
    static QRgb stateColour(int state) { return qRgb(10 * (state + 1), 0, 0); }

    // The format is passed separately from the name, so a file can carry another format's bytes
    // under a .png name.
    void writePicture(const QString& name, QRgb colour, const char* format = "PNG") const {
        QImage image(4, 4, QImage::Format_RGB32);
        image.fill(colour);
        ASSERT_TRUE(image.save(QDir(theme_.themeDir()).filePath(name), format));
    }

    // A second theme whose button picture is green.
    void writeOtherTheme() const {
        // Only start0.png exists in Other, which is enough for a button showing state 0.
        ASSERT_TRUE(QDir(programDir_.path()).mkpath("Skins/Other"));
        QImage picture(4, 4, QImage::Format_RGB32);
        picture.fill(qRgb(0, 200, 0));
        ASSERT_TRUE(picture.save(QDir(programDir_.path()).filePath("Skins/Other/start0.png")));
    }

    static int green(const QLabel* label) { return qGreen(label->pixmap().toImage().pixel(0, 0)); }

    // A picture not made by stateColour gives a meaningless number: pure green has red 0 and reads
    // as -1.
    static int shownState(const QLabel* label) {
        const QRgb colour = label->pixmap().toImage().pixel(0, 0);
        return qRed(colour) / 10 - 1;
    }

    static void enter(QWidget* widget) {
        QEnterEvent event(QPointF(1, 1), QPointF(1, 1), QPointF(1, 1));
        QApplication::sendEvent(widget, &event);
    }

    static void leave(QWidget* widget) {
        QEvent event(QEvent::Leave);
        QApplication::sendEvent(widget, &event);
    }

    // Only a release is sent, with no press before it, and the tests show the controls act on the
    // release alone.
    static void click(QWidget* widget) {
        QMouseEvent release(QEvent::MouseButtonRelease, QPointF(1, 1), QPointF(1, 1),
                            Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(widget, &release);
    }

    QTemporaryDir programDir_;
    ThemeFolder theme_{programDir_.path()};
};

TEST_F(PictureControlsTest, ButtonShowsItsHoverPictureUnderTheMouse) {
    TPictureButton button(theme_, "start");
    QSignalSpy clicks(&button, &TPictureButton::clicked);
    button.resize(4, 4);
    EXPECT_EQ(shownState(&button), 0);
    enter(&button);
    EXPECT_EQ(shownState(&button), 1);
    leave(&button);
    EXPECT_EQ(shownState(&button), 0);
    click(&button);
    EXPECT_EQ(clicks.count(), 1);
    // A disabled button ignores the release, so the count stays at 1.
    button.setEnabled(false);
    click(&button);
    EXPECT_EQ(clicks.count(), 1);
}

TEST_F(PictureControlsTest, AButtonSizedBeforeTheThemeFitsItsPictureOnceItArrives) {
    ThemeFolder notYetApplied(programDir_.path());
    QWidget window;
    // fitToPicture runs while the folder has no active theme; the 4 by 4 size after show proves
    // the fit waits until the picture arrives.
    TPictureButton button(notYetApplied, QStringLiteral("start"), &window);
    button.fitToPicture();
    notYetApplied.setActiveTheme(QStringLiteral("Test"));
    notYetApplied.reloadPictures();
    window.show();
    EXPECT_EQ(button.size(), QSize(4, 4));
}

TEST_F(PictureControlsTest, MagentaBecomesSeeThrough) {
    // The fourth argument makes magenta pixels transparent: alpha 0 with it, 255 without it.
    TPictureButton logo(theme_, "logo", nullptr, true);
    EXPECT_EQ(qAlpha(logo.pixmap().toImage().pixel(0, 0)), 0);
    TPictureButton opaque(theme_, "logo");
    EXPECT_EQ(qAlpha(opaque.pixmap().toImage().pixel(0, 0)), 255);
}

TEST_F(PictureControlsTest, CheckBoxTogglesItsTagAndFollowsTheFourStates) {
    TPictureCheck check(theme_, "checkbox", TPictureCheck::Kind::CheckBox, "Option");
    check.resize(200, 20);
    check.show();
    QSignalSpy clicks(&check, &TPictureCheck::clicked);
    EXPECT_EQ(check.tag(), 0);
    // Hovering an unchecked box shows state 2. A click checks it and shows 3, leaving shows 1, and
    // a click on the caption unchecks it and, still hovered, shows 2.
    enter(&check);
    EXPECT_EQ(shownState(check.pictureLabel()), 2);
    click(&check);
    EXPECT_EQ(check.tag(), TPictureCheck::kCheckedTag);
    EXPECT_EQ(check.stateFile(check.shownState()), QString("checkbox3.png"));
    EXPECT_EQ(shownState(check.pictureLabel()), 3);
    leave(&check);
    EXPECT_EQ(shownState(check.pictureLabel()), 1);
    click(check.captionLabel());  // the caption acts like the picture
    EXPECT_EQ(check.tag(), 0);
    EXPECT_EQ(shownState(check.pictureLabel()), 2);
    EXPECT_EQ(clicks.count(), 2);
}

TEST_F(PictureControlsTest, UnavailableOptionShowsStateTwoAndIgnoresClicks) {
    TPictureCheck check(theme_, "checkbox", TPictureCheck::Kind::CheckBox, "Option");
    check.resize(200, 20);
    // Checked and disabled shows state 2, the not-available picture; enabling it again shows the
    // checked state 1.
    check.setChecked(true);
    check.setEnabled(false);
    EXPECT_EQ(shownState(check.pictureLabel()), 2);
    click(&check);
    EXPECT_TRUE(check.isChecked());
    check.setEnabled(true);
    EXPECT_EQ(shownState(check.pictureLabel()), 1);
}

TEST_F(PictureControlsTest, AnOwnerDrivenControlKeepsItsOwnersStateThroughAThemeChange) {
    TPictureCheck check(theme_, "checkbox", TPictureCheck::Kind::CheckBox, "Option");
    check.resize(200, 20);
    // An owner-driven control keeps the state its owner set through showState, here 2, even after
    // the theme reloads.
    check.setOwnerDriven(true);
    check.show();
    check.showState(2);  // enabled, but shown as not available
    theme_.setActiveTheme("Test");
    EXPECT_EQ(shownState(check.pictureLabel()), 2);
}

TEST_F(PictureControlsTest, RadioButtonClickOnlySelects) {
    TPictureCheck radio(theme_, "radio", TPictureCheck::Kind::RadioButton, "Choice");
    radio.resize(200, 20);
    click(&radio);
    // A second click on a selected radio button leaves it selected.
    click(&radio);
    EXPECT_TRUE(radio.isChecked());
}

TEST_F(PictureControlsTest, ControlsReloadWhenTheThemeChanges) {
    TPictureButton button(theme_, "start");
    button.show();
    writeOtherTheme();
    theme_.setActiveTheme("Other");
    EXPECT_EQ(green(&button), 200);
}

TEST_F(PictureControlsTest, APictureIsDecodedOnceAndSharedUntilTheThemeIsMadeCurrentAgain) {
    TPictureButton first(theme_, "start");
    // The file is overwritten after the first button decoded it. The second button still gets the
    // same pixmap, by cache key, and shows the old red state 0.
    writePicture("start0.png", qRgb(0, 200, 0));  // changed on disk after its first use
    TPictureButton second(theme_, "start");
    EXPECT_EQ(second.pixmap().cacheKey(), first.pixmap().cacheKey());
    EXPECT_EQ(shownState(&second), 0);
    // Making the same theme current again drops the shared pictures, so the shown button reads the
    // green file.
    theme_.setActiveTheme("Test");  // the same theme again reads its files afresh
    second.show();
    EXPECT_EQ(green(&second), 200);
}

TEST_F(PictureControlsTest, NoFileIsReadBeforeAThemeIsChosen) {
    QImage image(4, 4, QImage::Format_RGB32);
    image.fill(Qt::red);
    // The file sits in Skins itself, outside any theme folder, and nothing is read while no theme
    // is active.
    ASSERT_TRUE(image.save(QDir(programDir_.path()).filePath("Skins/start0.png")));
    ThemeFolder noThemeYet(programDir_.path());
    TPictureButton button(noThemeYet, "start");
    EXPECT_TRUE(button.pixmap().isNull());
}

TEST_F(PictureControlsTest, APictureInAnotherFormatIsReadByItsContent) {
    // BMP bytes under a .png name are still read, giving blue 200 at the first pixel.
    writePicture("start0.png", qRgb(0, 0, 200), "BMP");
    TPictureButton button(theme_, "start");
    EXPECT_EQ(qBlue(button.pixmap().toImage().pixel(0, 0)), 200);
}

// A hidden button keeps its picture through a theme change until it is shown or painted, so
// windows that are not on screen decode nothing.
TEST_F(PictureControlsTest, AHiddenButtonTakesTheNewThemeWhenItIsShownOrPainted) {
    writeOtherTheme();
    const std::pair<const char*, std::function<void(QWidget&)>> reveals[] = {
        {"shown", [](QWidget& window) { window.show(); }},
        {"painted", [](QWidget& window) { window.grab(); }},
    };
    for (const auto& [name, reveal] : reveals) {
        // Each pass starts from Test so that the switch to Other is a real change; the window owns
        // the button and deletes it.
        theme_.setActiveTheme("Test");
        QWidget window;
        auto* button = new TPictureButton(theme_, "start", &window);
        button->resize(4, 4);
        theme_.setActiveTheme("Other");
        // While hidden, the button still shows red 10, which is state 0.
        EXPECT_EQ(shownState(button), 0) << name;
        reveal(window);
        EXPECT_EQ(green(button), 200) << name;
    }
}

}  // namespace
}  // namespace quilmar
