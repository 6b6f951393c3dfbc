#pragma once

#include "settings/AppSettings.h"
#include "settings/RegistryFile.h"
#include "widgets/PromptService.h"

#include <QList>
#include <QString>

namespace quilmar {

struct SettingsLoadResult {
    AppSettings settings;
    // Set when a setting was missing or malformed: the messages have been shown and the
    // program must end without showing a window.
    bool startupAborted = false;
};

// Reads the Password value and the settings from the program's registry key; reports a
// missing required value or a malformed one with the coded messages, in the order the checks
// meet them.
SettingsLoadResult LoadSettings(const RegistryKeyValues& key, PromptService& prompts);

// The settings in their stored form (enciphered, each behind its lead-in), in table
// order. Without SaveName the name is not kept for the next run.
QList<RegistryString> StoredSettingValues(const AppSettings& settings);

// The Password value in its stored form (enciphered, no lead-in).
RegistryString StoredPasswordValue(const QByteArray& password);

// Writes all the settings, never the password. A failed write is silent for the user: the
// in-memory settings stay as they are, the result says whether the file changed and
// errorText (when given) says why not.
bool SaveSettings(const AppSettings& settings, const RegistryFile& registry,
                  QString* errorText = nullptr);

// Saves what the options window set. Those settings belong to the workstation and are never
// kept per user, so a failed write is told to the user with UnsavedSettingsMessage; the
// settings then hold until the program ends.
bool SaveChosenSettings(const AppSettings& settings, const RegistryFile& registry,
                        PromptService& prompts);
QString UnsavedSettingsMessage(const QString& path, const QString& reason);

// The values the program writes while it is used, outside the options window (the typed name,
// the chosen test and mode, the editors' view settings), are personal: a user who may not
// write the shared settings file keeps them in a settings file of their own, read over the
// shared one. Every other setting is shared only.
//
// Takes the personal values of the user's own file over the shared ones. Values of shared
// settings in that file are ignored, and so are missing and malformed values; the name is
// taken only while the options keep names, the mode only while both modes are offered.
void ApplyPersonalValues(const RegistryKeyValues& personalKey, AppSettings& settings);

// Saves after use, silently: all the settings to the shared file as always; when that cannot
// be written, the personal values to the user's own file (its folder made when missing). A
// personal file that exists is kept up to date even when the shared one is written, so that it
// never brings an older value back. False when neither file took the values.
bool SaveUsedSettings(const AppSettings& settings, const RegistryFile& shared,
                      const RegistryFile& personal);

// The texts of the three start-up messages.
QString MissingPasswordMessage();
QString MissingSettingsMessage();
QString MalformedSettingMessage();

}  // namespace quilmar
