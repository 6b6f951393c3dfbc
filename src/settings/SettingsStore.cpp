/*
 * Reads and writes the program's settings through its registry key. LoadSettings deciphers
 * Password and each descriptor's stored text, strips the lead-in and assigns the rest, falling
 * back and showing coded messages for missing or malformed values. StoredSettingValues builds the
 * enciphered form: SaveSettings writes all of it to the shared file, and savePersonalValues keeps
 * only the kPersonalSettings names for the user's own file. ApplyPersonalValues lays that personal
 * file over the shared settings, judging each entry's allowed check against the shared values as
 * they were before any change.
 */
#include "settings/SettingsStore.h"

#include "base/Cp1251.h"
#include "base/FileIo.h"
#include "content/StringCipher.h"

#include <QFileInfo>

#include <algorithm>
#include <iterator>
#include <optional>

namespace quilmar {
namespace {

constexpr char kMarkHeaderTextName[] = "MarkHeaderText";

// The sentence and its code are joined by a carriage return, the same break UnsavedSettingsMessage
// uses.
QString codedMessage(const QString& sentence, const char* code) {
    return sentence + QLatin1Char('\r') + QLatin1String(code);
}

// The text after the lead-in; nothing when the deciphered text is not longer than it.
QByteArray withoutLeadIn(const QByteArray& deciphered, int leadInLength) {
    // Example: with a lead-in length of 3, "abcXY" gives "XY", while "abc" alone gives an empty
    // text.
    return deciphered.size() > leadInLength ? deciphered.right(deciphered.size() - leadInLength)
                                            : QByteArray();
}

bool isMarkHeaderText(const SettingDescriptor& descriptor) {
    return qstrcmp(descriptor.name, kMarkHeaderTextName) == 0;
}

enum class ValueOutcome { Read, Missing, Malformed };

// The text of a stored value; none when it is missing. An empty header is a legitimate
// choice, so for it only a value absent altogether (or stored without even its lead-in)
// counts as missing.
std::optional<QByteArray> storedText(const RegistryKeyValues& key,
                                     const SettingDescriptor& descriptor) {
    // An absent value, or one of another type, is deciphered from an empty text.
    const QByteArray deciphered = DecipherString(key.stringValue(descriptor.name).value_or(""));
    QByteArray text = withoutLeadIn(deciphered, descriptor.leadInLength);
    // For MarkHeaderText, a value holding only its lead-in gives an empty text that still counts
    // as read; for every other setting, that empty text counts as missing.
    const bool missing = isMarkHeaderText(descriptor) ? deciphered.isEmpty() : text.isEmpty();
    return missing ? std::nullopt : std::optional(std::move(text));
}

ValueOutcome readSetting(const RegistryKeyValues& key, const SettingDescriptor& descriptor,
                         AppSettings& settings) {
    const std::optional<QByteArray> text = storedText(key, descriptor);
    if (!text) {
        // The result of assigning the fallback is not used; only the stored text decides between
        // Read and Malformed.
        AssignSettingText(settings, descriptor, Cp1251(descriptor.fallback));
        return ValueOutcome::Missing;
    }
    return AssignSettingText(settings, descriptor, *text) ? ValueOutcome::Read
                                                          : ValueOutcome::Malformed;
}

// The values written during use, outside the options window: the typed name, the chosen test
// and mode, and the view settings of the text-mode editor and of a question's attached text.
// Each may be taken from the user's own file only where the options allow it: the name only
// while names are kept, a mode only while both modes are offered.
struct PersonalSetting {
    const char* name;
    // Null means the value may always be taken from the personal file; otherwise the shared
    // settings decide.
    bool (*allowed)(const AppSettings& shared);
};

// Only these names are written to and taken from the user's own file; names are matched exactly,
// letter case included.
constexpr PersonalSetting kPersonalSettings[] = {
    {"UserName", [](const AppSettings& shared) { return shared.SaveName; }},
    {"ListIndex", nullptr},
    {"TestType", [](const AppSettings& shared) { return !shared.DisableVerification; }},
    {"WordWrap", nullptr},
    {"FontSizeTextEditor", nullptr},
    {"FontSizeAttach", nullptr},
};

const PersonalSetting* personalSetting(QByteArrayView name) {
    const auto found = std::find_if(
        std::begin(kPersonalSettings), std::end(kPersonalSettings),
        [name](const PersonalSetting& personal) { return name == QByteArrayView(personal.name); });
    // The pointer is into this constant table, so it stays valid for the whole run.
    return found == std::end(kPersonalSettings) ? nullptr : found;
}

bool savePersonalValues(const AppSettings& settings, const RegistryFile& personal) {
    if (personal.filePath().isEmpty()) {
        return false;
    }
    QList<RegistryString> values = StoredSettingValues(settings);
    // Drops every value not named in kPersonalSettings, so shared-only settings never reach the
    // personal file.
    values.removeIf(
        [](const RegistryString& value) { return personalSetting(value.name) == nullptr; });
    // The folder is made first; when that fails, nothing is written and the result is false.
    return CreateFolder(QFileInfo(personal.filePath()).absolutePath()) &&
           personal.writeStrings(values);
}

}  // namespace

QString MissingPasswordMessage() {
    return codedMessage(QStringLiteral("Обнаружено отсутствие одного из параметров. Выполните "
                                       "переустановку программы."),
                        "Error#001");
}

QString MissingSettingsMessage() {
    return codedMessage(QStringLiteral("Обнаружено отсутствие одного или нескольких параметров. "
                                       "Выполните переустановку программы."),
                        "Error#002");
}

QString MalformedSettingMessage() {
    return codedMessage(
        QStringLiteral("Обнаружена ошибка защиты. Выполните переустановку программы."),
        "Error#003");
}

SettingsLoadResult LoadSettings(const RegistryKeyValues& key, PromptService& prompts) {
    SettingsLoadResult result;
    AppSettings& settings = result.settings;
    // An empty password sets the abort flag but does not stop the settings from being read, so its
    // message can be followed by others.
    settings.Password = DecipherString(key.stringValue(kPasswordValueName).value_or(""));
    if (settings.Password.isEmpty()) {
        result.startupAborted = true;
        prompts.showMessage(PromptIcon::Error, MissingPasswordMessage());
    }

    bool anyMissing = false;
    for (const SettingDescriptor& descriptor : SettingDescriptors()) {
        const ValueOutcome outcome = readSetting(key, descriptor, settings);
        if (outcome == ValueOutcome::Malformed) {
            // The values after a malformed one stay unread.
            result.startupAborted = true;
            prompts.showMessage(PromptIcon::Error, MalformedSettingMessage());
            // anyMissing keeps what the earlier descriptors gave, so the missing-settings message
            // can still follow this one.
            break;
        }
        // A missing value that is not required falls back silently; only a required one counts.
        anyMissing = anyMissing || (outcome == ValueOutcome::Missing && descriptor.required);
    }

    if (anyMissing) {
        result.startupAborted = true;
        prompts.showMessage(PromptIcon::Error, MissingSettingsMessage());
    }
    return result;
}

QList<RegistryString> StoredSettingValues(const AppSettings& settings) {
    // A copy, so the caller keeps its UserName in memory while kNoUserName is what gets written.
    AppSettings stored = settings;
    if (!stored.SaveName) {
        stored.UserName = Cp1251(kNoUserName);
    }
    QList<RegistryString> values;
    for (const SettingDescriptor& descriptor : SettingDescriptors()) {
        // The lead-in is put before the text and the two are enciphered together, the form that
        // storedText undoes.
        const QByteArray text = SettingLeadIn(descriptor) + SettingText(stored, descriptor);
        values.append({descriptor.name, EncipherString(text)});
    }
    return values;
}

RegistryString StoredPasswordValue(const QByteArray& password) {
    return {kPasswordValueName, EncipherString(password)};
}

bool SaveSettings(const AppSettings& settings, const RegistryFile& registry, QString* errorText) {
    return registry.writeStrings(StoredSettingValues(settings), errorText);
}

bool SaveChosenSettings(const AppSettings& settings, const RegistryFile& registry,
                        PromptService& prompts) {
    QString reason;
    if (SaveSettings(settings, registry, &reason)) {
        return true;
    }
    prompts.showMessage(PromptIcon::Error, UnsavedSettingsMessage(registry.filePath(), reason));
    return false;
}

QString UnsavedSettingsMessage(const QString& path, const QString& reason) {
    return QStringLiteral(
               "Настройки не сохранены: файл настроек недоступен для записи. "
               "Изменения действуют только до закрытия программы; сохранить их "
               "может пользователь с правом записи в этот файл.\r") +
           FileFailureMessage(path, reason);
}

void ApplyPersonalValues(const RegistryKeyValues& personalKey, AppSettings& settings) {
    // A copy taken before any change, so the allowed checks see the shared values and not ones
    // already taken from the personal file.
    const AppSettings shared = settings;
    for (const SettingDescriptor& descriptor : SettingDescriptors()) {
        const PersonalSetting* personal = personalSetting(descriptor.name);
        if (personal == nullptr || (personal->allowed != nullptr && !personal->allowed(shared))) {
            continue;
        }
        // A missing personal value keeps the shared one; the result of AssignSettingText is not
        // used here.
        if (const std::optional<QByteArray> text = storedText(personalKey, descriptor)) {
            AssignSettingText(settings, descriptor, *text);
        }
    }
}

bool SaveUsedSettings(const AppSettings& settings, const RegistryFile& shared,
                      const RegistryFile& personal) {
    const bool savedShared = SaveSettings(settings, shared);
    // A personal file is in use only when it is named and exists on disk now.
    const bool personalKept =
        !personal.filePath().isEmpty() && QFileInfo::exists(personal.filePath());
    // When the shared file took the values and no personal file is in use, nothing else is
    // written.
    if (savedShared && !personalKept) {
        return true;
    }
    // The personal write runs before savedShared is checked, so an existing personal file is
    // always updated. Example: if the shared write fails and the personal one succeeds, the result
    // is true; if both fail, it is false.
    return savePersonalValues(settings, personal) || savedShared;
}

}  // namespace quilmar
