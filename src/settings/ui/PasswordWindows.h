#pragma once

#include <QDialog>
#include <QList>
#include <QString>

class QLineEdit;

namespace quilmar {

class PasswordStore;
class PromptService;
class TPictureCheck;
class TTheme;

// An editor that opens an existing test once the password has been given.
class TestFileOpener {
public:
    virtual ~TestFileOpener() = default;
    virtual void OpenTestFile(const QString& path) = 0;
};

// What the two password prompts share: one password field, Done checks it, a wrong
// password may be retried without limit.
class TPasswordPrompt : public QDialog {
    Q_OBJECT

public:
    void done();
    void cancel() { reject(); }

protected:
    TPasswordPrompt(const QString& objectName, const QString& topText, PasswordStore& store,
                    TTheme& theme, PromptService& prompts, QWidget* parent);

    virtual void grantAccess() = 0;
    PasswordStore& store() const { return store_; }
    // A hidden prompt keeps nothing of what was typed.
    void hideEvent(QHideEvent* event) override;

private:
    PasswordStore& store_;
    PromptService& prompts_;
    QLineEdit* cEditPassword_ = nullptr;
};

// What a password prompt guards: the options window, or the results analysis (its logs hold
// names and marks).
enum class GuardedWindow { Options, Results };

// Asks for the password before the guarded window.
class TfrmAccess final : public TPasswordPrompt {
    Q_OBJECT

public:
    TfrmAccess(GuardedWindow guarded, PasswordStore& store, TTheme& theme, PromptService& prompts,
               QWidget* parent = nullptr);

    // Cancel, Escape and closing the window give the guarded window up.
    void reject() override;

signals:
    void granted();
    void refused();

protected:
    void grantAccess() override;
};

// Asks for the password before an editor opens an existing test, until it has been given
// once in the run (here or by reaching the options window).
class TfrmAccessEditor final : public TPasswordPrompt {
    Q_OBJECT

public:
    // editorAccessGranted is the run-wide flag; it is set here once the password is given.
    TfrmAccessEditor(PasswordStore& store, bool& editorAccessGranted, TTheme& theme,
                     PromptService& prompts, QWidget* parent = nullptr);

    // Opens the test at once when nothing guards it; otherwise shows the prompt and opens it
    // after the password is given. The editors live for the whole run, so the one that
    // asked is still there when the answer comes.
    void openTestFile(TestFileOpener& editor, const QString& path);

    // The test is not opened and the editor stays as it was.
    void reject() override;

protected:
    void grantAccess() override;

private:
    bool& editorAccessGranted_;
    TestFileOpener* editor_ = nullptr;
    QString path_;
};

// What the two password-setting windows share: the new password and its confirmation, and
// the "no password" box that fills and locks every password field of the window.
class TPasswordSettingWindow : public QDialog {
    Q_OBJECT

public:
    virtual void done() = 0;
    void cancel() { reject(); }

protected:
    TPasswordSettingWindow(const QString& objectName, const QString& caption,
                           const QSize& clientSize, PasswordStore& store, TTheme& theme,
                           PromptService& prompts, QWidget* parent);

    QLineEdit* addPasswordField(const char* objectName, const char* captionName,
                                const QString& caption, int top);
    // The new password and, a row below, its confirmation.
    void addNewPasswordFields(int top);
    void addNoPasswordBox(int top);
    void addButtons(int top);

    bool noPasswordChosen() const;
    QString newPassword() const;
    bool confirmed() const;
    void warn(const QString& text) const;
    void inform(const QString& text) const;
    void reportMissingNewPassword();
    void focusNewPassword();
    // Empty and enabled, whatever the box shows.
    void resetFields();

    // The box shows whether a password is in use each time the window opens.
    void showEvent(QShowEvent* event) override;

    PasswordStore& store() const { return store_; }

private:
    void showNoPassword(bool noPassword);

    PasswordStore& store_;
    TTheme& theme_;
    PromptService& prompts_;
    QList<QLineEdit*> fields_;
    QLineEdit* cEditPasswordNew_ = nullptr;
    QLineEdit* cEditPasswordConfirm_ = nullptr;
    TPictureCheck* cImageCheckNoPass_ = nullptr;
};

// Shown by the options button while no password has been chosen yet.
class TfrmSetupPass final : public TPasswordSettingWindow {
    Q_OBJECT

public:
    TfrmSetupPass(PasswordStore& store, TTheme& theme, PromptService& prompts,
                  QWidget* parent = nullptr);

    void done() override;
    // Cancel, Escape and closing the window lead back to the start window.
    void reject() override;

signals:
    void optionsWindowRequested();
    // The new password is asked for at once before the options open.
    void accessPromptRequested();
    void startWindowRequested();

private:
    void leave();
};

// Opened from the options window, and back to it however it closes.
class TfrmChangePassword final : public TPasswordSettingWindow {
    Q_OBJECT

public:
    TfrmChangePassword(PasswordStore& store, TTheme& theme, PromptService& prompts,
                       QWidget* parent = nullptr);

    void done() override;
    void reject() override;

signals:
    void optionsWindowRequested();

private:
    // No old password is asked for while none is in use.
    bool changeAllowed() const;
    void leave(int result);

    QLineEdit* cEditPasswordOld_ = nullptr;
};

}  // namespace quilmar
