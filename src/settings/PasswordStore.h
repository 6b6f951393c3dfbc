#pragma once

#include <QByteArray>
#include <QString>

namespace quilmar {

class RegistryFile;
struct AppSettings;

enum class PasswordState {
    NotChosen,  // the first attempt to open the options asks for a new password
    Off,        // everything is open without asking
    Set,
};

// Where the options button of the start window leads.
enum class OptionsEntry { OptionsWindow, SetupPassword, AccessPrompt };

// The access password. The Password value holds a marker or a salted PBKDF2-HMAC-SHA256
// record ("pbkdf2-sha256$<iterations>$<salt>$<hash>", Base64), never the password itself:
// the value's cipher key ships with every copy of the program and hides nothing. A value
// written by an earlier version holds the plain password; it is still accepted and is
// replaced by a record the next time a password is stored.
class PasswordStore {
public:
    // The Password value lives in settings as read at start-up and follows every write,
    // even one the registry refuses: the new password then holds for the rest of the run.
    PasswordStore(AppSettings& settings, const RegistryFile& registry);

    PasswordState state() const;

    // Exact and case-sensitive. A marker is no password, so nothing typed matches it.
    bool matches(const QString& typed) const;

    // The options button's choice; finding the password off also presets the "no password"
    // boxes of the password windows.
    OptionsEntry enterOptions();

    // Whether an editor must ask before opening an existing test.
    bool editorMustAsk(bool editorAccessGranted) const;

    // Whether the results analysis must ask first: its logs hold names and marks.
    bool resultsMustAsk() const { return state() == PasswordState::Set; }

    void setPassword(const QString& password);
    void turnOff();

    // Presets the "no password" box of the two password-setting windows.
    bool noPasswordInUse() const { return noPasswordInUse_; }

private:
    void store(const QByteArray& storedText);

    AppSettings& settings_;
    const RegistryFile& registry_;
    bool noPasswordInUse_ = false;
};

}  // namespace quilmar
