#include "settings/SettingsStore.h"

#include "base/Cp1251.h"
#include "content/StringCipher.h"

namespace quilmar {
namespace {

constexpr char kMarkHeaderTextName[] = "MarkHeaderText";

QString codedMessage(const QString& sentence, const char* code) {
    return sentence + QLatin1Char('\r') + QLatin1String(code);
}

// The text after the lead-in; nothing when the deciphered text is not longer than it.
QByteArray withoutLeadIn(const QByteArray& deciphered, int leadInLength) {
    return deciphered.size() > leadInLength ? deciphered.right(deciphered.size() - leadInLength)
                                            : QByteArray();
}

bool isMarkHeaderText(const SettingDescriptor& descriptor) {
    return qstrcmp(descriptor.name, kMarkHeaderTextName) == 0;
}

enum class ValueOutcome { Read, Missing, Malformed };

// An empty header is a legitimate choice, so for it only a value absent altogether (or
// stored without even its lead-in) counts as missing.
ValueOutcome readSetting(const RegistryKeyValues& key, const SettingDescriptor& descriptor,
                         AppSettings& settings) {
    const QByteArray deciphered = DecipherString(key.stringValue(descriptor.name).value_or(""));
    const QByteArray text = withoutLeadIn(deciphered, descriptor.leadInLength);
    const bool missing = isMarkHeaderText(descriptor) ? deciphered.isEmpty() : text.isEmpty();
    if (missing) {
        AssignSettingText(settings, descriptor, Cp1251(descriptor.fallback));
        return ValueOutcome::Missing;
    }
    return AssignSettingText(settings, descriptor, text) ? ValueOutcome::Read
                                                         : ValueOutcome::Malformed;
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
            break;
        }
        anyMissing = anyMissing || (outcome == ValueOutcome::Missing && descriptor.required);
    }

    if (anyMissing) {
        result.startupAborted = true;
        prompts.showMessage(PromptIcon::Error, MissingSettingsMessage());
    }
    return result;
}

QList<RegistryString> StoredSettingValues(const AppSettings& settings) {
    AppSettings stored = settings;
    if (!stored.SaveName) {
        stored.UserName = Cp1251(kNoUserName);
    }
    QList<RegistryString> values;
    for (const SettingDescriptor& descriptor : SettingDescriptors()) {
        const QByteArray text = SettingLeadIn(descriptor) + SettingText(stored, descriptor);
        values.append({descriptor.name, EncipherString(text)});
    }
    return values;
}

RegistryString StoredPasswordValue(const QByteArray& password) {
    return {kPasswordValueName, EncipherString(password)};
}

bool SaveSettings(const AppSettings& settings, const RegistryFile& registry) {
    return registry.writeStrings(StoredSettingValues(settings));
}

}  // namespace quilmar
