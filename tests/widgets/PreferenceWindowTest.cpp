/*
 * Exercises the general preferences window over the shipped Default theme and reads every save
 * back from a temporary registry file. Each test drives the window with clicks on pictures and
 * captions, hover events and key presses. It then checks the controls' tags, shown states and
 * enabled states, the settings object the window edits, the prompts it shows and its closed
 * signal. A save is checked by loading the registry through LoadSettings with a separate prompt
 * recorder; since SetUp writes only the password value, a load that aborts startup means nothing
 * was saved. prepare() is called again whenever a test changes the settings directly, so the
 * controls show the new values.
 */
#include "settings/ui/TfrmPreference.h"

#include "settings/AppSettings.h"
#include "settings/RegistryFile.h"
#include "settings/SettingsStore.h"
#include "support/RecordingPromptService.h"
#include "widgets/PictureCheck.h"
#include "widgets/Theme.h"
#include "widgets/ThemeFolder.h"

#include <QApplication>
#include <QDir>
#include <QEnterEvent>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <optional>

namespace quilmar {
namespace {

// Uses EXPECT, not ASSERT, because the helper returns a value; a missing child is reported by name
// and nullptr comes back.
template <typename Control = QWidget>
Control* child(const QWidget& window, const QString& name) {
    auto* found = window.findChild<Control*>(name);
    EXPECT_NE(found, nullptr) << name.toStdString();
    return found;
}

void click(QWidget* control) {
    QTest::mouseClick(control, Qt::LeftButton, {}, control->rect().center());
}

// Sends only a key press, with no release, straight to the target; the window acts on the press.
void press(QWidget* target, int key) {
    QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(target, &event);
}

// Types text as the keyboard would, Cyrillic letters included.
void type(QLineEdit* field, const QString& text) {
    // The single event carries the whole string as its text with no key code, and QLineEdit
    // inserts that text as given.
    QKeyEvent event(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, text);
    QApplication::sendEvent(field, &event);
}

void hover(QWidget* control) {
    QEnterEvent enter(QPointF(1, 1), QPointF(1, 1), QPointF(1, 1));
    QApplication::sendEvent(control, &enter);
}

void leave(QWidget* control) {
    QEvent left(QEvent::Leave);
    QApplication::sendEvent(control, &left);
}

// The window over the shipped Default theme, the installation's settings and a registry that
// holds only the password, so that a save can be read back.
class PreferenceWindowTest : public ::testing::Test {
protected:
    // The window is a member, so it already exists when ApplyTheme runs; a failed apply prints the
    // recorded prompt texts. The registry then gets only the password value, and prepare() and
    // show() load the settings into the controls and put the window on screen.
    void SetUp() override {
        folder_.setActiveTheme(QStringLiteral("Default"));
        ASSERT_TRUE(theme_.ApplyTheme()) << prompts_.shownTexts().join('\n').toStdString();
        settings_.Password = kPasswordOffMarker;
        ASSERT_TRUE(registry_.writeStrings({StoredPasswordValue(settings_.Password)}));
        window_.prepare();
        window_.show();
    }

    TPictureCheck* option(const char* name) const {
        return child<TPictureCheck>(window_, QString::fromLatin1(name));
    }
    QLineEdit* field(const QString& name) const { return child<QLineEdit>(window_, name); }
    QLabel* clearButton(int mark) const {
        return child<QLabel>(window_, QStringLiteral("cImageMarkClear") + QString::number(mark));
    }
    QTabBar* tabs() const { return child<QTabBar>(window_, QStringLiteral("cTabs")); }
    // Compares pixels with the folder's own decoded picture, so the check follows the shipped
    // files.
    bool shows(const QLabel* picture, const char* file) const {
        return picture->pixmap().toImage() == folder_.picture(QString::fromLatin1(file)).toImage();
    }
    // Loads with its own prompt recorder so load messages stay out of prompts_. It returns nullopt
    // when the load aborts startup, which here means the registry still holds only the password.
    std::optional<AppSettings> stored() {
        test::RecordingPromptService loadPrompts;
        const SettingsLoadResult loaded = LoadSettings(registry_.readKey(), loadPrompts);
        if (loaded.startupAborted) {
            return std::nullopt;
        }
        return loaded.settings;
    }

    // Declaration order matters: registry_ needs registryDir_, window_ is built from the members
    // above it, and closed_ spies on window_, so it must come after it.
    QTemporaryDir registryDir_;
    ThemeFolder folder_{QString::fromUtf8(QUILMAR_PROGRAM_DIR)};
    test::RecordingPromptService prompts_;
    TTheme theme_{folder_, prompts_};
    AppSettings settings_ = FallbackSettings();
    RegistryFile registry_{QDir(registryDir_.path()).filePath("registry.reg")};
    TfrmPreference window_{theme_, folder_, settings_, registry_, prompts_};
    QSignalSpy closed_{&window_, &TfrmPreference::closed};
};

TEST_F(PreferenceWindowTest, HasItsCaptionSizeTitleAndFiveDrawnTabs) {
    EXPECT_EQ(window_.windowTitle(), QStringLiteral("Общие настройки программы"));
    EXPECT_EQ(window_.size(), QSize(337, 496));
    EXPECT_EQ(child<QLabel>(window_, "cLabelTop")->text(),
              QStringLiteral("Параметры программы и режима тестирования"));
    EXPECT_EQ(child(window_, "cPageControl")->size(), QSize(321, 433));
    const QStringList captions = {"Общее", "Тестирование", "Оценка", "Отчеты", "Сеть"};
    ASSERT_EQ(tabs()->count(), captions.size());
    for (int index = 0; index < captions.size(); ++index) {
        EXPECT_EQ(tabs()->tabText(index), captions[index]);
    }
    EXPECT_EQ(option("cImageCheckNoShowText")->caption(),
              QStringLiteral("Не отображать ярлык \"ТЕКСТ\""));
    EXPECT_EQ(option("cImageRadioMarkPass")->stateFile(1), QString("radiobutton1.png"));
    EXPECT_EQ(option("cImageCheckMark")->stateFile(3), QString("checkbox3.png"));
    // The window exists before the theme is applied, yet its buttons show whole pictures.
    for (const char* button : {"cImageDone", "cImageCancel"}) {
        // The buttons are 100 by 25 even though the window was built before SetUp applied the
        // theme, so they resize once their pictures load.
        EXPECT_EQ(child(window_, button)->size(), QSize(100, 25)) << button;
    }
    for (int mark = 1; mark <= 12; ++mark) {
        EXPECT_EQ(child<QLabel>(window_, "cLabelMark" + QString::number(mark))->text(),
                  "Оценка/Балл " + QString::number(mark));
    }
}

TEST_F(PreferenceWindowTest, ShowsTheSettingsAsTagsPicturesAndTexts) {
    settings_.NeedName = true;
    settings_.Prompt = false;
    settings_.FontSizeAnswer = 15;
    settings_.NetMonPort = 40000;
    window_.prepare();
    // A set option carries tag -1 and shows state 1; a clear one carries 0 and shows state 0.
    EXPECT_EQ(option("cImageCheckNeedName")->tag(), -1);
    EXPECT_EQ(option("cImageCheckNeedName")->shownState(), 1);
    EXPECT_EQ(option("cImageCheckClassicList")->tag(), 0);
    EXPECT_EQ(option("cImageCheckClassicList")->shownState(), 0);
    // With Prompt false, both prompt radios are disabled and show state 2.
    for (const char* radio : {"cImageRadioPromptWrong", "cImageRadioPromptAlways"}) {
        EXPECT_FALSE(option(radio)->isEnabled()) << radio;
        EXPECT_EQ(option(radio)->shownState(), 2) << radio;
    }
    EXPECT_EQ(field("cEditFontSizeAnswer")->text(), QString("15"));
    // The fields show their values even while disabled.
    EXPECT_FALSE(field("cEditFontSizeAnswer")->isEnabled());
    EXPECT_EQ(field("cEditMarkHeaderText")->text(), QStringLiteral("Оценка:"));
    EXPECT_EQ(field("cEditNetMonPort")->text(), QString("40000"));
    EXPECT_FALSE(field("cEditNetMonPort")->isEnabled());
    EXPECT_TRUE(shows(clearButton(7), "cross0.png"));
}

TEST_F(PreferenceWindowTest, ClickingAPictureOrItsCaptionAppliesTheDependencies) {
    TPictureCheck* staticQuestion = option("cImageCheckStaticQuestion");
    // A click on the caption label counts as a click on the picture and enables the dependent font
    // size field.
    click(staticQuestion->captionLabel());
    EXPECT_TRUE(staticQuestion->isChecked());
    EXPECT_EQ(staticQuestion->shownState(), 3);
    EXPECT_TRUE(field("cEditFontSizeQuestion")->isEnabled());

    click(option("cImageCheckUseProxy")->pictureLabel());
    EXPECT_TRUE(field("cEditProxyServer")->isEnabled());
    EXPECT_TRUE(field("cEditProxyPort")->isEnabled());

    // Turning the monitor on enables only its server field; the port field stays disabled.
    click(option("cImageCheckUseNetMon"));
    EXPECT_TRUE(field("cEditNetMonServer")->isEnabled());
    EXPECT_FALSE(field("cEditNetMonPort")->isEnabled());

    // This click turns the prompt option off, which disables both prompt radios and shows them in
    // state 2.
    click(option("cImageCheckPrompt"));
    EXPECT_FALSE(option("cImageRadioPromptAlways")->isEnabled());
    EXPECT_EQ(option("cImageRadioPromptWrong")->shownState(), 2);
}

TEST_F(PreferenceWindowTest, MarkBoxLocksTheMarkBlockAndItsClearButtons) {
    // Ticking the mark box locks the mark block: its radios and header box show state 2, its
    // fields are disabled and the clear buttons show the cross1 picture.
    click(option("cImageCheckMark"));
    for (const char* name :
         {"cImageRadioMarkRating", "cImageRadioMarkPass", "cImageCheckMarkHeader"}) {
        EXPECT_FALSE(option(name)->isEnabled()) << name;
        EXPECT_EQ(option(name)->shownState(), 2) << name;
    }
    for (const QString name :
         {"cEditMark12", "cEditMark1", "cEditMarkPass", "cEditMarkHeaderText"}) {
        EXPECT_FALSE(field(name)->isEnabled()) << name.toStdString();
    }
    EXPECT_TRUE(shows(clearButton(5), "cross1.png"));
    // A locked clear button does not clear, and the mark keeps 100.
    click(clearButton(5));
    EXPECT_EQ(field("cEditMark5")->text(), QString("100"));

    // The header box is disabled here, so this click is ignored; the later click on it is the one
    // that counts.
    click(option("cImageCheckMarkHeader"));  // disabled: no change
    // Unticking unlocks the block and returns the clear buttons to cross0.
    click(option("cImageCheckMark"));
    EXPECT_TRUE(field("cEditMark12")->isEnabled());
    EXPECT_TRUE(field("cEditMarkHeaderText")->isEnabled());
    EXPECT_TRUE(shows(clearButton(5), "cross0.png"));
    // The header box was on, so this click turns it off and disables the header text.
    click(option("cImageCheckMarkHeader"));
    EXPECT_FALSE(field("cEditMarkHeaderText")->isEnabled());
}

TEST_F(PreferenceWindowTest, ClearButtonShowsTheMouseAndClearsItsMark) {
    // Hovering shows cross1 only on the hovered button.
    hover(clearButton(7));
    EXPECT_TRUE(shows(clearButton(7), "cross1.png"));
    EXPECT_TRUE(shows(clearButton(6), "cross0.png"));
    leave(clearButton(7));
    EXPECT_TRUE(shows(clearButton(7), "cross0.png"));

    // keyClicks appends 45 to the field's text; the clear button then sets it to 0, and Done saves
    // 0.
    QTest::keyClicks(field("cEditMark7"), "45");
    click(clearButton(7));
    EXPECT_EQ(field("cEditMark7")->text(), QString("0"));
    window_.done();
    ASSERT_TRUE(stored().has_value());
    EXPECT_EQ(stored()->Mark7, 0);
}

TEST_F(PreferenceWindowTest, HoveringAnOptionShowsItsMouseOverPicture) {
    TPictureCheck* saveName = option("cImageCheckSaveName");
    hover(saveName);
    // A checked option shows 3 under the mouse and 1 after; an unchecked one shows 2 and 0.
    EXPECT_EQ(saveName->shownState(), 3);
    leave(saveName);
    EXPECT_EQ(saveName->shownState(), 1);
    TPictureCheck* classicList = option("cImageCheckClassicList");
    hover(classicList);
    EXPECT_EQ(classicList->shownState(), 2);
    leave(classicList);
    EXPECT_EQ(classicList->shownState(), 0);
}

TEST_F(PreferenceWindowTest, MarkModeHoldsEvenWhenCancelled) {
    TPictureCheck* pass = option("cImageRadioMarkPass");
    // The mark mode reaches settings_ at the click: MarkRating is false before cancel and still
    // false after it, and prepare() shows the pass radio checked again.
    click(pass);
    EXPECT_TRUE(pass->isChecked());
    EXPECT_EQ(pass->shownState(), 3);
    EXPECT_FALSE(option("cImageRadioMarkRating")->isChecked());
    EXPECT_FALSE(settings_.MarkRating);
    window_.cancel();
    EXPECT_FALSE(settings_.MarkRating);
    window_.prepare();
    EXPECT_TRUE(option("cImageRadioMarkPass")->isChecked());
}

TEST_F(PreferenceWindowTest, DoneCopiesTheControlsForcesExamModeAndSaves) {
    // Done changes verification to exam.
    settings_.TestType = "verification";
    window_.prepare();
    click(option("cImageCheckClassicList"));
    click(option("cImageRadioPromptAlways"));
    click(option("cImageCheckStaticAnswer"));
    field("cEditFontSizeAnswer")->clear();
    // The field is cleared first, so the text becomes exactly 16.
    QTest::keyClicks(field("cEditFontSizeAnswer"), "16");
    field("cEditMarkHeaderText")->clear();
    // Cleared first, so the header becomes exactly the typed text.
    type(field("cEditMarkHeaderText"), QStringLiteral("Итог:"));
    // This field is not cleared, so 5 is appended to the value shown; the expected 805 below
    // follows from that.
    QTest::keyClicks(field("cEditMarkPass"), "5");

    // Return in a line edit acts as Done.
    press(field("cEditMarkHeaderText"), Qt::Key_Return);

    EXPECT_EQ(closed_.count(), 1);
    EXPECT_FALSE(window_.isVisible());
    EXPECT_TRUE(prompts_.shown().isEmpty());
    EXPECT_TRUE(settings_.ClassicList);
    EXPECT_TRUE(settings_.PromptAlways);
    EXPECT_TRUE(settings_.StaticAnswer);
    EXPECT_EQ(settings_.FontSizeAnswer, 16);
    // MarkHeaderText is held as bytes, so the expected value is written as raw bytes.
    EXPECT_EQ(settings_.MarkHeaderText, QByteArray("\xc8\xf2\xee\xe3:"));
    EXPECT_EQ(settings_.MarkPass, 805);
    EXPECT_EQ(settings_.TestType, QByteArray("exam"));
    // The settings loaded back from the registry equal the settings in memory.
    EXPECT_EQ(stored(), std::optional<AppSettings>(settings_));
}

TEST_F(PreferenceWindowTest, EmptyFontSizeStopsDoneAtItsFieldAndSavesNothing) {
    click(option("cImageCheckStaticDescription"));
    click(option("cImageCheckLog"));
    field("cEditFontSizeDescription")->clear();
    // A single space is not an integer, and the error text quotes it between guillemets.
    QTest::keyClicks(field("cEditFontSizeDescription"), " ");
    // The Network tab is current when Done is clicked; the failure switches back to tab 0, where
    // the field is, and gives it focus.
    tabs()->setCurrentIndex(4);

    click(child(window_, "cImageDone"));

    ASSERT_EQ(prompts_.shown().size(), 1);
    EXPECT_EQ(prompts_.shown().first().icon, PromptIcon::Error);
    EXPECT_EQ(prompts_.shown().first().text, QStringLiteral("« » не является целым числом."));
    EXPECT_EQ(closed_.count(), 0);
    EXPECT_TRUE(window_.isVisible());
    EXPECT_EQ(tabs()->currentIndex(), 0);
    EXPECT_EQ(window_.focusWidget(), field("cEditFontSizeDescription"));
    // Log was already copied into settings_ when the check stopped, but nothing reached the
    // registry.
    EXPECT_TRUE(settings_.Log);
    EXPECT_FALSE(stored().has_value());
}

// A user without write access to the settings file (a student's account) is told, and the
// choice holds until the program ends.
TEST_F(PreferenceWindowTest, ASaveThatCannotBeWrittenIsToldAndTheChoiceHoldsForTheRun) {
    // A folder in the file's place fails the save even for an administrator.
    ASSERT_TRUE(QFile::remove(registry_.filePath()));
    ASSERT_TRUE(QDir().mkdir(registry_.filePath()));
    click(option("cImageCheckClassicList"));

    click(child(window_, "cImageDone"));

    ASSERT_EQ(prompts_.shown().size(), 1);
    EXPECT_EQ(prompts_.shown().first().icon, PromptIcon::Error);
    const QString text = prompts_.shown().first().text;
    // The message starts with the text UnsavedSettingsMessage builds for this path; the window
    // still closes, and settings_ keeps the choice.
    EXPECT_TRUE(text.startsWith(UnsavedSettingsMessage(registry_.filePath(), {})))
        << text.toStdString();
    EXPECT_EQ(closed_.count(), 1);
    EXPECT_TRUE(settings_.ClassicList);
}

TEST_F(PreferenceWindowTest, CancelAndEscapeWriteNothing) {
    // Three ways to close without saving: the Cancel picture, Escape on the window and Escape
    // inside a mark field.
    const std::function<void()> closers[] = {
        [this] { click(child(window_, "cImageCancel")); },
        [this] { press(&window_, Qt::Key_Escape); },
        [this] { press(field("cEditMark3"), Qt::Key_Escape); },
    };
    for (const auto& close : closers) {
        // Each pass reopens the window, since the previous closer hid it.
        window_.prepare();
        window_.show();
        click(option("cImageCheckClassicList"));
        close();
        EXPECT_FALSE(window_.isVisible());
        // The click never reached settings_, and prepare() shows the box unchecked again.
        EXPECT_FALSE(settings_.ClassicList);
        window_.prepare();
        EXPECT_FALSE(option("cImageCheckClassicList")->isChecked());
    }
    EXPECT_EQ(closed_.count(), 3);
    EXPECT_FALSE(stored().has_value());
}

TEST_F(PreferenceWindowTest, EnterOnTheWindowItselfMeansDone) {
    // Key_Enter on the window itself saves, and the stored settings equal the ones in memory.
    press(&window_, Qt::Key_Enter);
    EXPECT_EQ(closed_.count(), 1);
    EXPECT_EQ(stored(), std::optional<AppSettings>(settings_));
}

// The option of resuming interrupted runs stands with the other testing-run options, on by
// default, inside its group and clear of the group below it.
TEST_F(PreferenceWindowTest, TheResumeOptionStandsOnTheTestingTabAndIsSaved) {
    TPictureCheck* resume = option("cImageCheckResumeRun");
    EXPECT_EQ(resume->caption(), QStringLiteral("Разрешать продолжение прерванного тестирования"));
    EXPECT_TRUE(child(window_, "cTabTesting")->isAncestorOf(resume));
    QWidget* group = child(window_, "cGroupTestingMode");
    // geometry() is in the parent's coordinates and rect() starts at the origin, so this
    // comparison treats the group as the option's parent.
    EXPECT_TRUE(group->rect().contains(resume->geometry())) << "the option leaves its group";
    // Switching to the testing tab makes its page current before the caption's width is measured.
    tabs()->setCurrentIndex(1);
    QLabel* caption = resume->captionLabel();
    EXPECT_GE(caption->width(), caption->fontMetrics().horizontalAdvance(caption->text()))
        << "the caption is cut";
    EXPECT_LT(group->geometry().bottom(), child(window_, "cGroupOrder")->geometry().top());
    // Tag -1 means the option is on by default.
    EXPECT_EQ(resume->tag(), -1);

    // Clicking the caption turns the option off, and Enter saves, so the off value reaches both
    // settings_ and the registry.
    click(resume->captionLabel());
    press(&window_, Qt::Key_Enter);
    EXPECT_FALSE(settings_.ResumeRun);
    ASSERT_TRUE(stored().has_value());
    EXPECT_FALSE(stored()->ResumeRun);
}

TEST_F(PreferenceWindowTest, SavesAScreenshotOfEachTab) {
    const QDir screenshots(QString::fromUtf8(QUILMAR_SCREENSHOT_DIR));
    ASSERT_TRUE(screenshots.mkpath(QStringLiteral(".")));
    // Dependent controls in both looks: the prompt radios locked, the proxy fields open.
    settings_.Prompt = false;
    settings_.UseProxy = true;
    window_.prepare();
    // Saves preferences-1.png to preferences-5.png, one per tab, with the index plus one in the
    // name.
    for (int index = 0; index < tabs()->count(); ++index) {
        tabs()->setCurrentIndex(index);
        const QString name = QStringLiteral("preferences-%1.png").arg(index + 1);
        EXPECT_TRUE(window_.grab().save(screenshots.filePath(name)));
    }
}

}  // namespace
}  // namespace quilmar
