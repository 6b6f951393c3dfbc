/*
 * Builds the password dialogs. TPasswordPrompt and its two subclasses ask for the current password
 * before settings, results or a test file open. TPasswordSettingWindow and its two subclasses set,
 * change or switch off the password in PasswordStore. Each constructor places labels, masked
 * fields and picture buttons at fixed pixel positions and registers the window with TTheme. The
 * Done button and Return in a field call done(), which checks the input against the store. It then
 * either warns through PromptService and stays open, or closes the dialog and emits a signal
 * naming the window to show next.
 */
#include "settings/ui/PasswordWindows.h"

#include "settings/AppSettings.h"
#include "settings/PasswordStore.h"
#include "widgets/PictureButton.h"
#include "widgets/PictureCheck.h"
#include "widgets/PromptService.h"
#include "widgets/Theme.h"
#include "widgets/ThemeFolder.h"

#include <QLabel>
#include <QLineEdit>

#include <utility>

namespace quilmar {
namespace {

constexpr QSize kPromptSize(433, 88);
constexpr QRect kPromptTopText(8, 8, 417, 16);
constexpr QRect kPromptField(8, 28, 417, 22);
constexpr QPoint kPromptDone(8, 56);
constexpr QPoint kPromptCancel(320, 56);

constexpr int kSettingWidth = 337;
constexpr int kMargin = 8;
constexpr int kRowHeight = 26;
constexpr int kFieldLeft = 120;
// The caption left of a field spans the gap from the margin to kFieldLeft, less a margin on each
// side: 120 - 16 = 104.
constexpr int kFieldCaptionWidth = kFieldLeft - 2 * kMargin;
constexpr int kFieldHeight = 22;
constexpr int kCaptionHeight = 16;
constexpr int kBoxHeight = 20;
constexpr int kSettingCancelLeft = 229;

constexpr QSize kSetupSize(kSettingWidth, 216);
constexpr QRect kSetupTopText(8, 8, 321, 16);
constexpr QRect kSetupNote(8, 28, 321, 64);
constexpr int kSetupNewRow = 98;
constexpr int kSetupBoxTop = 154;
constexpr int kSetupButtonsTop = 184;

constexpr QSize kChangeSize(kSettingWidth, 192);
constexpr QRect kChangeTopText(8, 8, 321, 32);
constexpr int kChangeOldRow = 46;
// The new-password row follows the old one by one row, 46 + 26 = 72, so the confirmation row lands
// at 98.
constexpr int kChangeNewRow = kChangeOldRow + kRowHeight;
constexpr int kChangeBoxTop = 128;
constexpr int kChangeButtonsTop = 158;

// Parented to window, which then owns and deletes the label. Word wrap lets the longer texts fill
// their taller rectangles.
QLabel* addLabel(QWidget* window, const char* objectName, const QString& caption,
                 const QRect& geometry) {
    auto* label = new QLabel(caption, window);
    label->setObjectName(QString::fromLatin1(objectName));
    label->setWordWrap(true);
    label->setGeometry(geometry);
    return label;
}

QLineEdit* addField(QWidget* window, const char* objectName, const QRect& geometry) {
    auto* field = new QLineEdit(window);
    field->setObjectName(QString::fromLatin1(objectName));
    field->setEchoMode(QLineEdit::Password);
    field->setGeometry(geometry);
    SetThemeRole(field, ThemeRole::TextBox);
    return field;
}

// Only the top-left corner is given; fitToPicture then sets the size.
TPictureButton* addPictureButton(QWidget* window, const ThemeFolder& pictures, const char* picture,
                                 const char* objectName, const QPoint& position) {
    auto* button = new TPictureButton(pictures, QString::fromLatin1(picture), window);
    button->setObjectName(QString::fromLatin1(objectName));
    button->move(position);
    button->fitToPicture();
    return button;
}

// Every dialog here is modal and cannot be resized.
void setUpWindow(QDialog* window, const QString& objectName, const QString& caption,
                 const QSize& clientSize) {
    window->setObjectName(objectName);
    window->setWindowTitle(caption);
    window->setModal(true);
    window->setFixedSize(clientSize);
}

}  // namespace

TPasswordPrompt::TPasswordPrompt(const QString& objectName, const QString& topText,
                                 PasswordStore& store, TTheme& theme, PromptService& prompts,
                                 QWidget* parent)
    : QDialog(parent), store_(store), prompts_(prompts) {
    setUpWindow(this, objectName, QStringLiteral("Ввод пароля"), kPromptSize);
    QLabel* top = addLabel(this, "cLabelTop", topText, kPromptTopText);
    cEditPassword_ = addField(this, "cEditPassword", kPromptField);
    // Assistive technology names a field by the label it is the buddy of.
    top->setBuddy(cEditPassword_);
    // Return in the field acts like the Done button.
    connect(cEditPassword_, &QLineEdit::returnPressed, this, &TPasswordPrompt::done);
    connect(addPictureButton(this, theme.folder(), "done", "cImageDone", kPromptDone),
            &TPictureButton::clicked, this, &TPasswordPrompt::done);
    connect(addPictureButton(this, theme.folder(), "cancel", "cImageCancel", kPromptCancel),
            &TPictureButton::clicked, this, &TPasswordPrompt::cancel);
    theme.registerWindow(this);
}

void TPasswordPrompt::done() {
    // A right password hands over to the subclass's grantAccess. A wrong one warns and empties the
    // field, leaving the prompt open for another try.
    if (store_.matches(cEditPassword_->text())) {
        grantAccess();
        return;
    }
    prompts_.showMessage(PromptIcon::Warning, QStringLiteral("Пароль неверен! Повторите ввод."));
    cEditPassword_->clear();
}

// Clears on every hide, whether accepted or rejected, so a typed password is never there when the
// prompt is shown again.
void TPasswordPrompt::hideEvent(QHideEvent* event) {
    QDialog::hideEvent(event);
    cEditPassword_->clear();
}

// One class serves both guarded windows; only the object name and top text depend on guarded.
TfrmAccess::TfrmAccess(GuardedWindow guarded, PasswordStore& store, TTheme& theme,
                       PromptService& prompts, QWidget* parent)
    : TPasswordPrompt(guarded == GuardedWindow::Options ? QStringLiteral("frmAccess")
                                                        : QStringLiteral("frmAccessResults"),
                      guarded == GuardedWindow::Options
                          ? QStringLiteral("Для доступа к настройкам введите пароль:")
                          : QStringLiteral("Для доступа к результатам введите пароль:"),
                      store, theme, prompts, parent) {}

// Hidden before the next window shows, in case that window runs its own event loop.
void TfrmAccess::grantAccess() {
    accept();
    emit granted();
}

// Overriding reject covers Escape and closing the window as well as the Cancel button, and each is
// followed by refused.
void TfrmAccess::reject() {
    QDialog::reject();
    emit refused();
}

// editorAccessGranted is held by reference, so setting it here is seen by the flag's owner and by
// later openTestFile calls.
TfrmAccessEditor::TfrmAccessEditor(PasswordStore& store, bool& editorAccessGranted, TTheme& theme,
                                   PromptService& prompts, QWidget* parent)
    : TPasswordPrompt(QStringLiteral("frmAccessEditor"),
                      QStringLiteral("Для открытия теста введите пароль:"), store, theme, prompts,
                      parent),
      editorAccessGranted_(editorAccessGranted) {}

// When the store says no prompt is needed, the file opens at once. Otherwise the editor and path
// are kept for grantAccess, and show() returns before any password is typed.
void TfrmAccessEditor::openTestFile(TestFileOpener& editor, const QString& path) {
    if (!store().editorMustAsk(editorAccessGranted_)) {
        editor.OpenTestFile(path);
        return;
    }
    editor_ = &editor;
    path_ = path;
    show();
}

void TfrmAccessEditor::grantAccess() {
    editorAccessGranted_ = true;
    accept();
    // std::exchange empties editor_ and path_ as they are taken, so a pending request is used
    // once.
    TestFileOpener* const editor = std::exchange(editor_, nullptr);
    if (editor != nullptr) {
        editor->OpenTestFile(std::exchange(path_, QString()));
    }
}

void TfrmAccessEditor::reject() {
    // Dropping the pending request means a cancelled prompt never opens the file later.
    editor_ = nullptr;
    path_.clear();
    QDialog::reject();
}

TPasswordSettingWindow::TPasswordSettingWindow(const QString& objectName, const QString& caption,
                                               const QSize& clientSize, PasswordStore& store,
                                               TTheme& theme, PromptService& prompts,
                                               QWidget* parent)
    : QDialog(parent), store_(store), theme_(theme), prompts_(prompts) {
    setUpWindow(this, objectName, caption, clientSize);
    theme_.registerWindow(this);
}

// Centres the caption on the field, (22 - 16) / 2 = 3 pixels below the row top, and stretches the
// field to the right margin: 337 - 120 - 8 = 209 wide. Every field is added to fields_, which
// resetFields and showNoPassword walk.
QLineEdit* TPasswordSettingWindow::addPasswordField(const char* objectName, const char* captionName,
                                                    const QString& caption, int top) {
    QLabel* label = addLabel(this, captionName, caption,
                             QRect(kMargin, top + (kFieldHeight - kCaptionHeight) / 2,
                                   kFieldCaptionWidth, kCaptionHeight));
    QLineEdit* field =
        addField(this, objectName,
                 QRect(kFieldLeft, top, kSettingWidth - kFieldLeft - kMargin, kFieldHeight));
    label->setBuddy(field);
    connect(field, &QLineEdit::returnPressed, this, &TPasswordSettingWindow::done);
    fields_.append(field);
    return field;
}

void TPasswordSettingWindow::addNewPasswordFields(int top) {
    cEditPasswordNew_ = addPasswordField("cEditPasswordNew", "cLabelPasswordNew",
                                         QStringLiteral("Новый пароль"), top);
    cEditPasswordConfirm_ = addPasswordField("cEditPasswordConfirm", "cLabelPasswordConfirm",
                                             QStringLiteral("Подтверждение"), top + kRowHeight);
}

void TPasswordSettingWindow::addNoPasswordBox(int top) {
    cImageCheckNoPass_ = new TPictureCheck(theme_.folder(), QStringLiteral("checkbox"),
                                           TPictureCheck::Kind::CheckBox,
                                           QStringLiteral("Не использовать пароль"), this);
    cImageCheckNoPass_->setObjectName(QStringLiteral("cImageCheckNoPass"));
    cImageCheckNoPass_->setGeometry(kMargin, top, kSettingWidth - 2 * kMargin, kBoxHeight);
    // Clicking the box refreshes the fields at once, before done is pressed.
    connect(cImageCheckNoPass_, &TPictureCheck::clicked, this,
            [this] { showNoPassword(cImageCheckNoPass_->isChecked()); });
}

void TPasswordSettingWindow::addButtons(int top) {
    connect(addPictureButton(this, theme_.folder(), "done_s", "cImageDone", QPoint(kMargin, top)),
            &TPictureButton::clicked, this, &TPasswordSettingWindow::done);
    connect(addPictureButton(this, theme_.folder(), "cansel_s", "cImageCancel",
                             QPoint(kSettingCancelLeft, top)),
            &TPictureButton::clicked, this, &TPasswordSettingWindow::cancel);
}

bool TPasswordSettingWindow::noPasswordChosen() const { return cImageCheckNoPass_->isChecked(); }

QString TPasswordSettingWindow::newPassword() const { return cEditPasswordNew_->text(); }

// Two empty fields count as confirmed, so callers check for an empty new password separately.
bool TPasswordSettingWindow::confirmed() const {
    return cEditPasswordNew_->text() == cEditPasswordConfirm_->text();
}

void TPasswordSettingWindow::warn(const QString& message) const {
    prompts_.showMessage(PromptIcon::Warning, message);
}

void TPasswordSettingWindow::inform(const QString& message) const {
    prompts_.showMessage(PromptIcon::Information, message);
}

void TPasswordSettingWindow::reportMissingNewPassword() {
    warn(QStringLiteral("Вы не ввели новый пароль."));
    focusNewPassword();
}

void TPasswordSettingWindow::focusNewPassword() { cEditPasswordNew_->setFocus(); }

// Also re-enables the fields, undoing showNoPassword(true).
void TPasswordSettingWindow::resetFields() {
    for (QLineEdit* field : fields_) {
        field->clear();
        field->setEnabled(true);
    }
}

// On each showing, the box and fields are set from the store's current state, discarding anything
// left from before.
void TPasswordSettingWindow::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    cImageCheckNoPass_->setChecked(store_.noPasswordInUse());
    showNoPassword(store_.noPasswordInUse());
}

// The fields show the marker as bullets, so that a checked box never leaves them empty.
void TPasswordSettingWindow::showNoPassword(bool noPassword) {
    const QString content = noPassword ? QString::fromLatin1(kPasswordOffMarker) : QString();
    for (QLineEdit* field : fields_) {
        field->setText(content);
        field->setEnabled(!noPassword);
    }
}

TfrmSetupPass::TfrmSetupPass(PasswordStore& store, TTheme& theme, PromptService& prompts,
                             QWidget* parent)
    : TPasswordSettingWindow(QStringLiteral("frmSetupPass"), QStringLiteral("Новый пароль"),
                             kSetupSize, store, theme, prompts, parent) {
    addLabel(this, "cLabelTop", QStringLiteral("Необходимо установить пароль"), kSetupTopText);
    addLabel(this, "cLabelNote",
             QStringLiteral("Внимание! Для работы программы необходимо установить ваш новый "
                            "персональный пароль. Доступ к настройкам и редактированию тестов "
                            "будет осуществляться при помощи этого пароля."),
             kSetupNote);
    addNewPasswordFields(kSetupNewRow);
    addNoPasswordBox(kSetupBoxTop);
    addButtons(kSetupButtonsTop);
}

// The no-password choice skips every field check. Confirmation is tested before emptiness, so two
// empty fields reach reportMissingNewPassword while a mismatch gets the confirmation warning.
void TfrmSetupPass::done() {
    if (noPasswordChosen()) {
        store().turnOff();
        leave();
        // Switching the password off leads to the options window; setting one, at the end of done,
        // leads to the access prompt instead.
        emit optionsWindowRequested();
        return;
    }
    if (!confirmed()) {
        warn(QStringLiteral("Неверно указано подтверждение пароля. Повторите ввод."));
        return;
    }
    if (newPassword().isEmpty()) {
        reportMissingNewPassword();
        return;
    }
    store().setPassword(newPassword());
    inform(QStringLiteral("Пароль успешно установлен!"));
    leave();
    emit accessPromptRequested();
}

// Cancelling the setup sends the user back to the start window rather than on to settings.
void TfrmSetupPass::reject() {
    resetFields();
    QDialog::reject();
    emit startWindowRequested();
}

// Hidden before the next window shows, in case that window runs its own event loop.
void TfrmSetupPass::leave() {
    resetFields();
    focusNewPassword();
    accept();
}

TfrmChangePassword::TfrmChangePassword(PasswordStore& store, TTheme& theme, PromptService& prompts,
                                       QWidget* parent)
    : TPasswordSettingWindow(QStringLiteral("frmChangePassword"),
                             QStringLiteral("Изменение пароля"), kChangeSize, store, theme, prompts,
                             parent) {
    addLabel(this, "cLabelTop",
             QStringLiteral("Для изменения пароля к настройкам введите старый пароль, новый "
                            "пароль и его подтверждение:"),
             kChangeTopText);
    cEditPasswordOld_ = addPasswordField("cEditPasswordOld", "cLabelPasswordOld",
                                         QStringLiteral("Старый пароль"), kChangeOldRow);
    addNewPasswordFields(kChangeNewRow);
    addNoPasswordBox(kChangeBoxTop);
    addButtons(kChangeButtonsTop);
}

bool TfrmChangePassword::changeAllowed() const {
    // The old password is checked only while one is in use; with the password off, any text in the
    // old field passes. Confirmation must match either way.
    return confirmed() && (store().noPasswordInUse() || store().matches(cEditPasswordOld_->text()));
}

void TfrmChangePassword::done() {
    // Switching off needs neither the old password nor confirmation.
    if (noPasswordChosen()) {
        store().turnOff();
        leave(Accepted);
        return;
    }
    if (!changeAllowed()) {
        warn(QStringLiteral("Неверен старый пароль или подтверждение нового. Повторите ввод."));
        return;
    }
    if (newPassword().isEmpty()) {
        reportMissingNewPassword();
        return;
    }
    store().setPassword(newPassword());
    inform(QStringLiteral("Пароль успешно изменен!"));
    leave(Accepted);
}

// Every way of closing, cancel included, clears the fields and returns to the options window.
void TfrmChangePassword::reject() { leave(Rejected); }

void TfrmChangePassword::leave(int result) {
    resetFields();
    // Qualified with QDialog because done() declared here is the Done handler and hides
    // QDialog::done(int). result passes Accepted or Rejected on to the dialog's result code.
    QDialog::done(result);
    emit optionsWindowRequested();
}

}  // namespace quilmar
