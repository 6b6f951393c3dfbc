/*
 * Drives the four password windows through their widgets and checks their texts, sizes, pictures,
 * prompts and signals, and what reaches the password store and the registry file. A shared fixture
 * builds a temporary program folder with a test theme, a recording prompt service, settings, a
 * registry file and a password store, and each window is built over them. Typed text goes straight
 * into named line edits, while clicks and key presses go through QTest. Derived fixtures show the
 * window under test in SetUp and spy on the signals that lead to the next window, so each test
 * reads the outcome from spy counts, recorded prompt texts and the store's state.
 */
#include "settings/ui/PasswordWindows.h"

#include "content/StringCipher.h"
#include "settings/AppSettings.h"
#include "settings/PasswordStore.h"
#include "settings/RegistryFile.h"
#include "support/RecordingPromptService.h"
#include "widgets/PictureButton.h"
#include "widgets/PictureCheck.h"
#include "widgets/Theme.h"
#include "widgets/ThemeFolder.h"

#include <QDir>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace quilmar {
namespace {

// Message texts the windows are expected to show, compared exactly with what the recording prompt
// service captured.
const QString kWrongPassword = QStringLiteral("Пароль неверен! Повторите ввод.");
const QString kWrongConfirmation =
    QStringLiteral("Неверно указано подтверждение пароля. Повторите ввод.");
const QString kNoNewPassword = QStringLiteral("Вы не ввели новый пароль.");
const QString kPasswordSet = QStringLiteral("Пароль успешно установлен!");
const QString kWrongOldOrConfirmation =
    QStringLiteral("Неверен старый пароль или подтверждение нового. Повторите ввод.");
const QString kPasswordChanged = QStringLiteral("Пароль успешно изменен!");
// The off marker as a QString, for comparing with line edit text once the no-password box fills
// the fields.
const QString kOffMarker = QString::fromLatin1(kPasswordOffMarker);

// Records each path it is asked to open instead of opening it, so tests can compare the order and
// count of openings.
class RecordingEditor final : public TestFileOpener {
public:
    void OpenTestFile(const QString& path) override { opened.append(path); }
    QStringList opened;
};

// Uses EXPECT rather than ASSERT because gtest's ASSERT macros work only in functions returning
// void; a missing field is reported under its name and nullptr comes back.
QLineEdit* field(const QWidget& window, const char* name) {
    auto* found = window.findChild<QLineEdit*>(name);
    EXPECT_NE(found, nullptr) << name;
    return found;
}

void type(const QWidget& window, const char* name, const QString& text) {
    field(window, name)->setText(text);
}

// Clicks at the centre of the control's own rectangle, so the press lands on the control whatever
// its size.
void click(QWidget* control) {
    QTest::mouseClick(control, Qt::LeftButton, {}, control->rect().center());
}

// Finds the control by type and object name; because it returns void, it can ASSERT and stop the
// test when the control is missing.
template <typename Control>
void click(const QWidget& window, const char* name) {
    auto* control = window.findChild<Control*>(name);
    ASSERT_NE(control, nullptr) << name;
    click(control);
}

// Every picture the password windows draw, in a theme of their own.
class PasswordWindowsTest : public ::testing::Test {
protected:
    // Writes a 20 by 10 grey picture for every name the windows load: states 0 and 1 of the four
    // button families, with the names spelled exactly as the windows ask for them, and states 0 to
    // 3 of the check box. It then makes Test the active theme.
    void SetUp() override {
        const QDir dir(QDir(programDir_.path()).filePath("Skins/Test"));
        ASSERT_TRUE(dir.mkpath("."));
        QImage image(20, 10, QImage::Format_RGB32);
        image.fill(Qt::gray);
        for (const char* family : {"done", "cancel", "done_s", "cansel_s"}) {
            for (int state : {0, 1}) {
                ASSERT_TRUE(image.save(dir.filePath(family + QString::number(state) + ".png")));
            }
        }
        for (int state : {0, 1, 2, 3}) {
            ASSERT_TRUE(image.save(dir.filePath("checkbox" + QString::number(state) + ".png")));
        }
        folder_.setActiveTheme("Test");
    }

    // Reads the stored password value from the registry file and deciphers it, so tests compare
    // against what was meant rather than the ciphered text.
    QByteArray registryPassword() const {
        return DecipherString(registry_.readKey().stringValue(kPasswordValueName).value_or(""));
    }

    QStringList messages() const { return prompts_.shownTexts(); }
    // Takes the icon of the latest prompt, so call it only after at least one prompt has been
    // shown.
    PromptIcon lastIcon() const { return prompts_.shown().last().icon; }

    // Members are built in declaration order, and the initialisers depend on it: the folder and
    // registry file need the temporary directory's path, the theme needs the folder and the prompt
    // service, and the store needs the settings and the registry.
    QTemporaryDir programDir_;
    ThemeFolder folder_{programDir_.path()};
    test::RecordingPromptService prompts_;
    TTheme theme_{folder_, prompts_};
    AppSettings settings_;
    RegistryFile registry_{QDir(programDir_.path()).filePath("registry.reg")};
    PasswordStore store_{settings_, registry_};
};

// One row of expectations per window: caption, size, top label text, names of its password fields
// and the picture names of its Done and Cancel buttons.
struct WindowLook {
    QDialog* window;
    QString caption;
    QSize size;
    QString topText;
    QList<const char*> fields;
    QString donePicture;
    QString cancelPicture;
};

TEST_F(PasswordWindowsTest, EachWindowShowsItsTextsFieldsAndPictures) {
    bool granted = false;
    // The editor prompt is given the granted flag declared above, so the flag has to exist before
    // the window and outlive it.
    TfrmAccess access(GuardedWindow::Options, store_, theme_, prompts_);
    TfrmAccessEditor accessEditor(store_, granted, theme_, prompts_);
    TfrmSetupPass setup(store_, theme_, prompts_);
    TfrmChangePassword change(store_, theme_, prompts_);
    const WindowLook looks[] = {
        {&access,
         "Ввод пароля",
         {433, 88},
         "Для доступа к настройкам введите пароль:",
         {"cEditPassword"},
         "done",
         "cancel"},
        {&accessEditor,
         "Ввод пароля",
         {433, 88},
         "Для открытия теста введите пароль:",
         {"cEditPassword"},
         "done",
         "cancel"},
        {&setup,
         "Новый пароль",
         {337, 216},
         "Необходимо установить пароль",
         {"cEditPasswordNew", "cEditPasswordConfirm"},
         "done_s",
         "cansel_s"},
        {&change,
         "Изменение пароля",
         {337, 192},
         "Для изменения пароля к настройкам введите старый пароль, новый пароль и его "
         "подтверждение:",
         {"cEditPasswordOld", "cEditPasswordNew", "cEditPasswordConfirm"},
         "done_s",
         "cansel_s"},
    };
    // SCOPED_TRACE tags every failure in the loop with the window's object name.
    for (const WindowLook& look : looks) {
        SCOPED_TRACE(look.window->objectName().toStdString());
        EXPECT_EQ(look.window->windowTitle(), look.caption);
        EXPECT_EQ(look.window->size(), look.size);
        EXPECT_EQ(look.window->findChild<QLabel*>("cLabelTop")->text(), look.topText);
        for (const char* name : look.fields) {
            EXPECT_EQ(field(*look.window, name)->echoMode(), QLineEdit::Password) << name;
        }
        // Counting all line edits proves each window has exactly its listed fields and no others.
        EXPECT_EQ(look.window->findChildren<QLineEdit*>().size(), look.fields.size());
        EXPECT_EQ(look.window->findChild<TPictureButton*>("cImageDone")->pictureName(),
                  look.donePicture);
        EXPECT_EQ(look.window->findChild<TPictureButton*>("cImageCancel")->pictureName(),
                  look.cancelPicture);
    }
    EXPECT_EQ(setup.findChild<QLabel*>("cLabelNote")->text(),
              "Внимание! Для работы программы необходимо установить ваш новый персональный "
              "пароль. Доступ к настройкам и редактированию тестов будет осуществляться при "
              "помощи этого пароля.");
    // Only the setup and change windows carry the no-password box.
    for (QDialog* window : {static_cast<QDialog*>(&setup), static_cast<QDialog*>(&change)}) {
        EXPECT_EQ(window->findChild<TPictureCheck*>("cImageCheckNoPass")->caption(),
                  "Не использовать пароль");
    }
}

// Shows the options access prompt with Secret as the password; the spies are members, so they are
// connected at construction, before SetUp shows the window.
class PasswordAccessPromptTest : public PasswordWindowsTest {
protected:
    void SetUp() override {
        PasswordWindowsTest::SetUp();
        store_.setPassword("Secret");
        access_.show();
    }

    TfrmAccess access_{GuardedWindow::Options, store_, theme_, prompts_};
    // options_ counts grants and start_ counts refusals, the two ways out of the prompt.
    QSignalSpy options_{&access_, &TfrmAccess::granted};
    QSignalSpy start_{&access_, &TfrmAccess::refused};
};

TEST_F(PasswordAccessPromptTest, EnterWithTheRightPasswordLeadsToTheOptions) {
    type(access_, "cEditPassword", "Secret");
    // Return in the field submits; success hides the window, clears the field and shows no
    // message.
    QTest::keyClick(field(access_, "cEditPassword"), Qt::Key_Return);
    EXPECT_EQ(options_.count(), 1);
    EXPECT_EQ(start_.count(), 0);
    EXPECT_FALSE(access_.isVisible());
    EXPECT_TRUE(field(access_, "cEditPassword")->text().isEmpty());
    EXPECT_TRUE(messages().isEmpty());
}

TEST_F(PasswordAccessPromptTest, WrongPasswordIsReportedAndMayBeRetried) {
    // Each attempt differs from Secret only by case, by a trailing space or by being empty, and
    // each is refused the same way: a warning, the field emptied and the window kept open.
    for (const QString& typed : {QStringLiteral("secret"), QStringLiteral("Secret "), QString()}) {
        SCOPED_TRACE(typed.toStdString());
        type(access_, "cEditPassword", typed);
        click<TPictureButton>(access_, "cImageDone");
        EXPECT_EQ(messages().last(), kWrongPassword);
        EXPECT_EQ(lastIcon(), PromptIcon::Warning);
        EXPECT_TRUE(field(access_, "cEditPassword")->text().isEmpty());
        EXPECT_TRUE(access_.isVisible());
    }
    // One warning per attempt; none of them emitted granted, because the count below is 1 after
    // the right password.
    EXPECT_EQ(messages().size(), 3);
    type(access_, "cEditPassword", "Secret");
    // With the right text in the field, done() grants exactly once.
    access_.done();
    EXPECT_EQ(options_.count(), 1);
}

TEST_F(PasswordAccessPromptTest, EscapeAndCancelLeadBackToTheStartWindow) {
    type(access_, "cEditPassword", "Sec");
    // Escape hides the window and clears the typed text.
    QTest::keyClick(field(access_, "cEditPassword"), Qt::Key_Escape);
    EXPECT_FALSE(access_.isVisible());
    EXPECT_TRUE(field(access_, "cEditPassword")->text().isEmpty());
    access_.show();
    click<TPictureButton>(access_, "cImageCancel");
    // Two refusals: one from Escape and one from the Cancel picture.
    EXPECT_EQ(start_.count(), 2);
    EXPECT_EQ(options_.count(), 0);
    EXPECT_TRUE(messages().isEmpty());
}

class PasswordEditorAccessTest : public PasswordWindowsTest {
protected:
    // granted_ is declared before prompt_, which is built with it and sets it when the password is
    // accepted.
    bool granted_ = false;
    RecordingEditor editor_;
    TfrmAccessEditor prompt_{store_, granted_, theme_, prompts_};
};

TEST_F(PasswordEditorAccessTest, OpensAtOnceWhenNothingGuardsTheTests) {
    // With the first-run or off marker as the stored password, openTestFile opens at once without
    // showing the prompt. The marker also serves as the path, so the recorded list shows which
    // calls opened a file.
    for (const char* marker : {kFirstRunMarker, kPasswordOffMarker}) {
        settings_.Password = marker;
        prompt_.openTestFile(editor_, marker);
        EXPECT_FALSE(prompt_.isVisible()) << marker;
    }
    store_.setPassword("Secret");
    // A set password with granted_ already true also opens without asking.
    granted_ = true;
    prompt_.openTestFile(editor_, "granted.qlm");
    EXPECT_FALSE(prompt_.isVisible());
    EXPECT_EQ(editor_.opened, QStringList({kFirstRunMarker, kPasswordOffMarker, "granted.qlm"}));
    EXPECT_TRUE(messages().isEmpty());
}

TEST_F(PasswordEditorAccessTest, AsksOnceThenOpensTheRememberedTest) {
    store_.setPassword("Secret");
    prompt_.openTestFile(editor_, "first.qlm");
    EXPECT_TRUE(prompt_.isVisible());
    EXPECT_TRUE(editor_.opened.isEmpty());

    type(prompt_, "cEditPassword", "secret");
    // Key_Enter, the keypad key, submits just as Return does. The wrong case is refused and leaves
    // granted_ false.
    QTest::keyClick(field(prompt_, "cEditPassword"), Qt::Key_Enter);
    EXPECT_EQ(messages(), QStringList{kWrongPassword});
    EXPECT_TRUE(editor_.opened.isEmpty());
    EXPECT_FALSE(granted_);

    type(prompt_, "cEditPassword", "Secret");
    QTest::keyClick(field(prompt_, "cEditPassword"), Qt::Key_Enter);
    // The right password sets granted_, hides and clears the prompt, and opens the path remembered
    // from the first call.
    EXPECT_TRUE(granted_);
    EXPECT_FALSE(prompt_.isVisible());
    EXPECT_TRUE(field(prompt_, "cEditPassword")->text().isEmpty());

    // With granted_ now true, the next file opens with no prompt, after first.qlm.
    prompt_.openTestFile(editor_, "second.qlm");
    EXPECT_FALSE(prompt_.isVisible());
    EXPECT_EQ(editor_.opened, QStringList({"first.qlm", "second.qlm"}));
}

TEST_F(PasswordEditorAccessTest, CancelLeavesTheTestUnopened) {
    store_.setPassword("Secret");
    prompt_.openTestFile(editor_, "first.qlm");
    // Escape closes the prompt without granting and opens nothing.
    QTest::keyClick(field(prompt_, "cEditPassword"), Qt::Key_Escape);
    EXPECT_FALSE(prompt_.isVisible());
    EXPECT_FALSE(granted_);

    // A later question opens only what was asked for then.
    prompt_.openTestFile(editor_, "second.qlm");
    type(prompt_, "cEditPassword", "Secret");
    prompt_.done();
    // Only second.qlm opens, because the path from the cancelled question was not kept.
    EXPECT_EQ(editor_.opened, QStringList{"second.qlm"});
}

class PasswordSetupTest : public PasswordWindowsTest {
protected:
    void SetUp() override {
        PasswordWindowsTest::SetUp();
        // The first-run marker is what the store reports as PasswordState::NotChosen, the state
        // the setup window starts from.
        settings_.Password = kFirstRunMarker;
        setup_.show();
    }

    // After any way out, both fields must be back to empty and enabled.
    void expectFieldsEmptyAndEnabled() const {
        for (const char* name : {"cEditPasswordNew", "cEditPasswordConfirm"}) {
            EXPECT_TRUE(field(setup_, name)->text().isEmpty()) << name;
            EXPECT_TRUE(field(setup_, name)->isEnabled()) << name;
        }
    }

    TfrmSetupPass setup_{store_, theme_, prompts_};
    // Three ways out: straight to the options, through the access prompt, or back to the start
    // window.
    QSignalSpy options_{&setup_, &TfrmSetupPass::optionsWindowRequested};
    QSignalSpy access_{&setup_, &TfrmSetupPass::accessPromptRequested};
    QSignalSpy start_{&setup_, &TfrmSetupPass::startWindowRequested};
};

TEST_F(PasswordSetupTest, NoPasswordBoxTurnsThePasswordOffAndOpensTheOptions) {
    click<TPictureCheck>(setup_, "cImageCheckNoPass");
    click<TPictureButton>(setup_, "cImageDone");
    // The registry value deciphers to the off marker itself, and the store now reports the
    // password as off.
    EXPECT_EQ(registryPassword(), QByteArray(kPasswordOffMarker));
    EXPECT_EQ(store_.state(), PasswordState::Off);
    EXPECT_TRUE(store_.noPasswordInUse());
    EXPECT_EQ(options_.count(), 1);
    EXPECT_EQ(access_.count(), 0);
    EXPECT_FALSE(setup_.isVisible());
    EXPECT_TRUE(messages().isEmpty());
    expectFieldsEmptyAndEnabled();
}

// Inputs for one refused setup and the warning they must raise.
struct RefusedSetup {
    QString newPassword;
    QString confirmation;
    QString message;
};

TEST_F(PasswordSetupTest, RefusesAMismatchOrAnEmptyPassword) {
    // The second row shows the order of the checks: an empty new password with a non-empty
    // confirmation counts as a mismatch, so kNoNewPassword appears only when both fields are
    // empty.
    const RefusedSetup cases[] = {
        {"Secret", "Secre", kWrongConfirmation},
        {"", "Secret", kWrongConfirmation},
        {"Secret", "secret", kWrongConfirmation},
        {"", "", kNoNewPassword},
    };
    for (const RefusedSetup& c : cases) {
        SCOPED_TRACE(c.newPassword.toStdString() + "/" + c.confirmation.toStdString());
        // Focus starts on the confirmation field, so the check after the loop proves that a
        // refusal moves it to the new-password field.
        field(setup_, "cEditPasswordConfirm")->setFocus();
        type(setup_, "cEditPasswordNew", c.newPassword);
        type(setup_, "cEditPasswordConfirm", c.confirmation);
        QTest::keyClick(field(setup_, "cEditPasswordConfirm"), Qt::Key_Return);
        EXPECT_EQ(messages().last(), c.message);
        EXPECT_EQ(lastIcon(), PromptIcon::Warning);
        EXPECT_TRUE(setup_.isVisible());
        EXPECT_EQ(store_.state(), PasswordState::NotChosen);
    }
    EXPECT_EQ(setup_.focusWidget(), field(setup_, "cEditPasswordNew"));
    EXPECT_EQ(messages().size(), 4);
    // No refusal wrote a password value to the registry.
    EXPECT_FALSE(registry_.readKey().stringValue(kPasswordValueName).has_value());
}

TEST_F(PasswordSetupTest, NewPasswordIsStoredAndAskedForBeforeTheOptions) {
    TfrmAccess access(GuardedWindow::Options, store_, theme_, prompts_);
    QSignalSpy accessOptions(&access, &TfrmAccess::granted);
    // Connecting the access request to show() lets the test follow the path from setup into the
    // access prompt.
    QObject::connect(&setup_, &TfrmSetupPass::accessPromptRequested, &access, &QWidget::show);

    type(setup_, "cEditPasswordNew", "Secret");
    type(setup_, "cEditPasswordConfirm", "Secret");
    setup_.done();
    EXPECT_EQ(messages(), QStringList{kPasswordSet});
    EXPECT_EQ(lastIcon(), PromptIcon::Information);
    EXPECT_FALSE(setup_.isVisible());
    // A new password does not open the options directly; from now on the store holds a real
    // password.
    EXPECT_EQ(options_.count(), 0);
    EXPECT_FALSE(store_.noPasswordInUse());
    // The deciphered value begins with a pbkdf2-sha256 tag and a dollar sign, so the registry does
    // not hold the typed text.
    EXPECT_TRUE(registryPassword().startsWith("pbkdf2-sha256$"));
    expectFieldsEmptyAndEnabled();

    // ASSERT stops the test if the access prompt was not shown, since typing into a hidden window
    // would prove nothing.
    ASSERT_TRUE(access.isVisible());
    type(access, "cEditPassword", "Secret");
    access.done();
    EXPECT_EQ(accessOptions.count(), 1);
}

TEST_F(PasswordSetupTest, EscapeLeadsBackToTheStartWindowWithTheFieldsEmptied) {
    type(setup_, "cEditPasswordNew", "Sec");
    // Escape must undo both the typed text and the ticked no-password box.
    click<TPictureCheck>(setup_, "cImageCheckNoPass");
    QTest::keyClick(&setup_, Qt::Key_Escape);
    EXPECT_EQ(start_.count(), 1);
    EXPECT_FALSE(setup_.isVisible());
    // Escape changes nothing in the store.
    EXPECT_EQ(store_.state(), PasswordState::NotChosen);
    expectFieldsEmptyAndEnabled();
}

class PasswordChangeTest : public PasswordWindowsTest {
protected:
    // Checks all three fields against one text and one enabled state.
    void expectFields(const QString& text, bool enabled) const {
        for (const char* name : {"cEditPasswordOld", "cEditPasswordNew", "cEditPasswordConfirm"}) {
            EXPECT_EQ(field(change_, name)->text(), text) << name;
            EXPECT_EQ(field(change_, name)->isEnabled(), enabled) << name;
        }
    }

    TfrmChangePassword change_{store_, theme_, prompts_};
    QSignalSpy options_{&change_, &TfrmChangePassword::optionsWindowRequested};
};

TEST_F(PasswordChangeTest, NoPasswordBoxFillsAndLocksEveryField) {
    store_.setPassword("Secret");
    change_.show();
    expectFields("", true);
    click<TPictureCheck>(change_, "cImageCheckNoPass");
    // Ticking the box fills every field with the off marker and disables them; unticking it
    // empties and enables them again.
    expectFields(kOffMarker, false);
    click<TPictureCheck>(change_, "cImageCheckNoPass");
    expectFields("", true);
}

TEST_F(PasswordChangeTest, WithThePasswordOffANewOneNeedsNoOldPassword) {
    settings_.Password = kPasswordOffMarker;
    // With the password off, the store sends the user straight to the options window, and the
    // change window opens with the box ticked and the fields filled with the marker.
    ASSERT_EQ(store_.enterOptions(), OptionsEntry::OptionsWindow);
    change_.show();
    EXPECT_TRUE(change_.findChild<TPictureCheck*>("cImageCheckNoPass")->isChecked());
    expectFields(kOffMarker, false);

    // Unticking frees the fields; no old password is typed, yet the change is accepted.
    click<TPictureCheck>(change_, "cImageCheckNoPass");
    type(change_, "cEditPasswordNew", "Secret");
    type(change_, "cEditPasswordConfirm", "Secret");
    QTest::keyClick(field(change_, "cEditPasswordConfirm"), Qt::Key_Return);
    EXPECT_EQ(messages(), QStringList{kPasswordChanged});
    EXPECT_EQ(lastIcon(), PromptIcon::Information);
    EXPECT_TRUE(store_.matches("Secret"));
    EXPECT_FALSE(store_.noPasswordInUse());
    EXPECT_EQ(options_.count(), 1);
    EXPECT_FALSE(change_.isVisible());
    expectFields("", true);
}

// Inputs for one refused change and the warning it must raise.
struct ChangeCase {
    QString oldPassword;
    QString newPassword;
    QString confirmation;
    QString message;
};

TEST_F(PasswordChangeTest, RefusedChangesKeepThePasswordAndTheWindow) {
    store_.setPassword("Secret");
    change_.show();
    // A right old password with an empty new one gets kNoNewPassword. A wrong-case or empty old
    // password, or a confirmation that differs in case, all get the combined message.
    const ChangeCase cases[] = {
        {"Secret", "", "", kNoNewPassword},
        {"secret", "Other", "Other", kWrongOldOrConfirmation},
        {"", "Other", "Other", kWrongOldOrConfirmation},
        {"Secret", "Other", "other", kWrongOldOrConfirmation},
    };
    for (const ChangeCase& c : cases) {
        SCOPED_TRACE(c.oldPassword.toStdString() + "/" + c.newPassword.toStdString());
        type(change_, "cEditPasswordOld", c.oldPassword);
        type(change_, "cEditPasswordNew", c.newPassword);
        type(change_, "cEditPasswordConfirm", c.confirmation);
        click<TPictureButton>(change_, "cImageDone");
        EXPECT_EQ(messages().last(), c.message);
        EXPECT_EQ(lastIcon(), PromptIcon::Warning);
        EXPECT_TRUE(change_.isVisible());
        // The stored password is still Secret after each refusal.
        EXPECT_TRUE(store_.matches("Secret"));
    }
    EXPECT_EQ(messages().size(), 4);
    EXPECT_EQ(options_.count(), 0);
}

TEST_F(PasswordChangeTest, RightOldPasswordChangesIt) {
    store_.setPassword("Secret");
    change_.show();
    type(change_, "cEditPasswordOld", "Secret");
    type(change_, "cEditPasswordNew", "Other");
    type(change_, "cEditPasswordConfirm", "Other");
    change_.done();
    EXPECT_EQ(messages(), QStringList{kPasswordChanged});
    // Only the new password matches afterwards, and the options window is requested once.
    EXPECT_TRUE(store_.matches("Other"));
    EXPECT_FALSE(store_.matches("Secret"));
    EXPECT_EQ(options_.count(), 1);
}

TEST_F(PasswordChangeTest, NoPasswordBoxTurnsThePasswordOffWithoutAMessage) {
    store_.setPassword("Secret");
    change_.show();
    click<TPictureCheck>(change_, "cImageCheckNoPass");
    // Done with the box ticked stores the off marker without a message and still returns to the
    // options.
    change_.done();
    EXPECT_EQ(registryPassword(), QByteArray(kPasswordOffMarker));
    EXPECT_TRUE(store_.noPasswordInUse());
    EXPECT_TRUE(messages().isEmpty());
    EXPECT_EQ(options_.count(), 1);
    // The fields are emptied and unlocked again for the next time the window opens.
    expectFields("", true);
}

TEST_F(PasswordChangeTest, EscapeLeadsBackToTheOptionsWithThePasswordKept) {
    store_.setPassword("Secret");
    change_.show();
    type(change_, "cEditPasswordOld", "Secret");
    type(change_, "cEditPasswordNew", "Other");
    // Escape from any field drops the typed change and returns to the options window.
    QTest::keyClick(field(change_, "cEditPasswordNew"), Qt::Key_Escape);
    EXPECT_EQ(options_.count(), 1);
    EXPECT_FALSE(change_.isVisible());
    EXPECT_TRUE(store_.matches("Secret"));
    expectFields("", true);
}

}  // namespace
}  // namespace quilmar
