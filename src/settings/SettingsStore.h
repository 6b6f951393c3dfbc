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
// in-memory settings stay as they are, and the result says whether the file changed.
bool SaveSettings(const AppSettings& settings, const RegistryFile& registry);

// The texts of the three start-up messages.
QString MissingPasswordMessage();
QString MissingSettingsMessage();
QString MalformedSettingMessage();

}  // namespace quilmar
