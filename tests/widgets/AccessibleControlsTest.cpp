/*
 * Checks how the picture-based controls appear to Qt's accessibility layer: their role, spoken
 * name, checkable and checked state, and the default action, which must act like a click. It also
 * checks that Space works a control as a click does. The focus ring should appear around the
 * focused control only after keyboard navigation, and hide on a mouse press or while typing into a
 * text box. Controls are created with new as children of window_, which owns them, while folder_
 * and theme_ come from the default theme fixture.
 */
#include "settings/ThemePictures.h"
#include "support/DefaultThemeFixture.h"
#include "widgets/AccessibleControl.h"
#include "widgets/FocusRing.h"
#include "widgets/PictureButton.h"
#include "widgets/PictureButtonNames.h"
#include "widgets/PictureCheck.h"

#include <QAccessible>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace quilmar {
namespace {

// Returns the interface Qt builds or looks up for the object.
QAccessibleInterface* Accessible(QObject* object) {
    return QAccessible::queryAccessibleInterface(object);
}

// Reads the Name text, which is what a screen reader speaks.
QString NameOf(QObject* object) { return Accessible(object)->text(QAccessible::Name); }

// Runs the first action the control lists, standing in for a screen reader's activate command. A
// failed assertion returns only from this helper, so the calling test goes on.
void DoDefaultAction(QObject* object) {
    QAccessibleActionInterface* actions = Accessible(object)->actionInterface();
    ASSERT_NE(actions, nullptr);
    ASSERT_FALSE(actions->actionNames().isEmpty());
    actions->doAction(actions->actionNames().first());
}

class AccessibleControlsTest : public test::DefaultThemeFixture {
protected:
    QWidget window_;
};

TEST_F(AccessibleControlsTest, PictureButtonsAreNamedByWhatTheirPictureShows) {
    struct Case {
        const char* picture;
        QString toolTip;
        QString ownName;
        QString spoken;
    };
    // Only the last two cases set both a hint and an own name. An own name wins over the picture's
    // caption, and the hint is used only when the picture has no caption.
    const Case cases[] = {
        {"answer", {}, {}, QStringLiteral("Ответить")},
        {"break", {}, {}, QStringLiteral("Прервать")},
        {"reportprint_s", {}, {}, QStringLiteral("Печать отчета")},
        {"prompt", QStringLiteral("Подсказка"), {}, QStringLiteral("Подсказка")},
        // The owner knows better than the picture.
        {"cross", QStringLiteral("Очистить"), QStringLiteral("Очистить имя"),
         QStringLiteral("Очистить имя")},
        // A picture without a caption of its own is named by its hint.
        {"logo", QStringLiteral("Логотип"), {}, QStringLiteral("Логотип")},
    };
    for (const Case& each : cases) {
        auto* button = new TPictureButton(folder_, QString::fromLatin1(each.picture), &window_);
        button->setToolTip(each.toolTip);
        button->setAccessibleName(each.ownName);
        QAccessibleInterface* accessible = Accessible(button);
        EXPECT_EQ(accessible->role(), QAccessible::Button) << each.picture;
        EXPECT_EQ(NameOf(button), each.spoken) << each.picture;
        // Focusable, so a keyboard or screen reader user can reach the button.
        EXPECT_TRUE(accessible->state().focusable) << each.picture;
    }
}

// Every family of pictures with a resting and a pointer picture is a button that says in
// words what it does, except the families named by their owners (markers and move arrows),
// the frame parts, the outcome and mark pictures, and two that are drawn but never shown.
TEST_F(AccessibleControlsTest, EveryButtonPictureFamilyHasAName) {
    // Anchored at both ends, so only whole family names are excluded, not names that merely
    // contain one of these words.
    const QRegularExpression notButtons(QStringLiteral(
        "^(check|radio|checkbox|radiobutton|(up|down|upsingle|downsingle)_s|(edit|label)\\dn|"
        "result|mark\\d*|testnew|testdel)$"));
    const QStringList& pictures = RequiredThemePictures();
    int families = 0;
    for (const QString& picture : pictures) {
        // Drops the five characters of "0.png", so "answer0.png" gives the family "answer". A name
        // without that ending gives a meaningless family, but the next check skips it.
        const QString family = picture.chopped(QStringLiteral("0.png").size());
        // A family counts only if both its resting picture (0) and its pointer picture (1) are
        // required.
        if (!picture.endsWith(QStringLiteral("0.png")) ||
            !pictures.contains(family + QStringLiteral("1.png")) ||
            notButtons.match(family).hasMatch()) {
            continue;
        }
        ++families;
        EXPECT_FALSE(PictureButtonName(family).isEmpty()) << family.toStdString();
    }
    // More than 50 families must be checked. This catches an empty picture list or a pattern that
    // excludes everything, either of which would pass the loop trivially.
    EXPECT_GT(families, 50);
}

TEST_F(AccessibleControlsTest, ChecksAndRadioButtonsTellTheirStateAndChangeByTheirAction) {
    struct Case {
        TPictureCheck::Kind kind;
        int actions;
        bool checked;
        QAccessible::Role role;
    };
    // One action checks a check box and a second unchecks it, while a radio button stays checked
    // after a second action. Every action emits clicked, so the click count equals the action
    // count.
    const Case cases[] = {
        {TPictureCheck::Kind::CheckBox, 1, true, QAccessible::CheckBox},
        {TPictureCheck::Kind::CheckBox, 2, false, QAccessible::CheckBox},
        {TPictureCheck::Kind::RadioButton, 2, true, QAccessible::RadioButton},
    };
    for (const Case& each : cases) {
        auto* check = new TPictureCheck(folder_, QStringLiteral("checkbox"), each.kind,
                                        QStringLiteral("Режим экзамена"), &window_);
        QSignalSpy clicked(check, &TPictureCheck::clicked);
        for (int action = 0; action < each.actions; ++action) {
            DoDefaultAction(check);
        }
        QAccessibleInterface* accessible = Accessible(check);
        EXPECT_EQ(accessible->role(), each.role);
        EXPECT_EQ(NameOf(check), QStringLiteral("Режим экзамена"));
        EXPECT_TRUE(accessible->state().checkable);
        EXPECT_EQ(accessible->state().checked, each.checked);
        EXPECT_EQ(check->isChecked(), each.checked);
        EXPECT_EQ(clicked.count(), each.actions);
    }
}

TEST_F(AccessibleControlsTest, SpaceWorksAControlAsAClickDoes) {
    auto* button = new TPictureButton(folder_, QStringLiteral("answer"), &window_);
    auto* check =
        new TPictureCheck(folder_, QStringLiteral("checkbox"), TPictureCheck::Kind::CheckBox,
                          QStringLiteral("Флажок"), &window_);
    QSignalSpy pressed(button, &TPictureButton::clicked);
    // Space presses the button once and ticks the check box.
    QTest::keyClick(button, Qt::Key_Space);
    QTest::keyClick(check, Qt::Key_Space);
    EXPECT_EQ(pressed.count(), 1);
    EXPECT_TRUE(check->isChecked());

    // Once disabled, neither Space nor the accessibility action may press the button, so the count
    // stays at 1.
    button->setEnabled(false);
    QTest::keyClick(button, Qt::Key_Space);
    DoDefaultAction(button);
    EXPECT_EQ(pressed.count(), 1) << "a disabled button is not pressed";
}

TEST_F(AccessibleControlsTest, AFigureIsSpokenWithItsCaption) {
    QLabel figure(QStringLiteral("00:12:30"));
    // Asked for before it has a caption, as a label made with its text is while accessibility
    // is on.
    EXPECT_EQ(NameOf(&figure), QStringLiteral("00:12:30"));
    // After a caption is set, the name is the caption and the text joined by ": ".
    SetSpokenCaption(&figure, QStringLiteral("Осталось времени"));
    EXPECT_EQ(NameOf(&figure), QStringLiteral("Осталось времени: 00:12:30"));
    EXPECT_EQ(Accessible(&figure)->role(), QAccessible::StaticText);
    // The name follows later text changes, so the caption does not freeze the first value.
    figure.setText(QStringLiteral("00:12:29"));
    EXPECT_EQ(NameOf(&figure), QStringLiteral("Осталось времени: 00:12:29"));
}

class FocusRingTest : public AccessibleControlsTest {
protected:
    void SetUp() override {
        AccessibleControlsTest::SetUp();
        // Two buttons stacked in one column, far enough apart that the ring around one does not
        // overlap the other.
        window_.resize(300, 200);
        first_ = new TPictureButton(folder_, QStringLiteral("answer"), &window_);
        first_->setGeometry(20, 20, 100, 30);
        second_ = new TPictureButton(folder_, QStringLiteral("break"), &window_);
        second_->setGeometry(20, 100, 100, 30);
        // Registering the window with the theme is what adds the child named "focusRing" that
        // findChild looks up below.
        theme_.registerWindow(&window_);
        window_.show();
        // Keyboard focus needs an active window, so activation is retried until the window system
        // grants it.
        ASSERT_TRUE(QTest::qWaitFor([this] {
            window_.activateWindow();
            return window_.isActiveWindow();
        }));
        ring_ = window_.findChild<QWidget*>(QStringLiteral("focusRing"));
        ASSERT_NE(ring_, nullptr);
    }

    TPictureButton* first_ = nullptr;
    TPictureButton* second_ = nullptr;
    QWidget* ring_ = nullptr;
};

TEST_F(FocusRingTest, ShowsAroundTheFocusedControlOnlyWhileTheKeyboardIsInUse) {
    // Focus set by code, with no key pressed, must leave the ring hidden.
    first_->setFocus(Qt::ActiveWindowFocusReason);
    QCoreApplication::processEvents();
    EXPECT_FALSE(ring_->isVisible()) << "the focus alone does not show the ring";

    // Tab moves focus along the default chain, which follows creation order, from first_ to
    // second_.
    QTest::keyClick(first_, Qt::Key_Tab);
    QCoreApplication::processEvents();
    ASSERT_TRUE(second_->hasFocus());
    ASSERT_TRUE(ring_->isVisible());
    // The ring wraps the control with its thickness plus a gap on each side, so its geometry is
    // the control's grown by that margin.
    const int margin = TFocusRing::kThickness + TFocusRing::kGap;
    EXPECT_EQ(ring_->geometry(), second_->geometry().adjusted(-margin, -margin, margin, margin));
    const QImage shown = window_.grab().toImage();
    const QColor ringColour = WindowQColor(theme_.values().Colors.ActiveFontColor);
    // Samples every pixel across the ring's left edge, 10 pixels down, and expects the theme's
    // active font colour.
    for (int across = 0; across < TFocusRing::kThickness; ++across) {
        EXPECT_EQ(shown.pixelColor(ring_->x() + across, ring_->y() + 10), ringColour) << across;
    }

    QTest::mousePress(second_, Qt::LeftButton);
    EXPECT_FALSE(ring_->isVisible()) << "a mouse press puts the ring away";
    // The button is released so that no mouse button stays held after the test.
    QTest::mouseRelease(second_, Qt::LeftButton);
}

// A name typed with a space, or its caret moved with the arrows, is typing, not working the
// window with the keyboard; Ctrl+Tab, which leaves the box, is.
TEST_F(FocusRingTest, TypingIntoATextBoxLeavesTheRingAway) {
    auto* box = new QLineEdit(&window_);
    box->setGeometry(150, 20, 100, 30);
    box->show();
    // Mouse focus, so the box starts without the ring.
    box->setFocus(Qt::MouseFocusReason);
    QTest::keyClicks(box, QStringLiteral("Ivanov Ivan"));
    QTest::keyClick(box, Qt::Key_Left);
    QTest::keyClick(box, Qt::Key_Right);
    QCoreApplication::processEvents();
    // The unchanged text shows that the keys went into the box and were typed, not used to move
    // focus.
    EXPECT_EQ(box->text(), QStringLiteral("Ivanov Ivan"));
    EXPECT_FALSE(ring_->isVisible());

    QTest::keyClick(box, Qt::Key_Tab, Qt::ControlModifier);
    QCoreApplication::processEvents();
    EXPECT_TRUE(ring_->isVisible());
}

}  // namespace
}  // namespace quilmar
