/*
 * Installs the first settings. Unless overwriting is allowed, it refuses when the program's key
 * already has any value. Otherwise it writes a Password marker and every setting at its fallback
 * value in one rewrite of the file, and puts any failure in the outcome's error text.
 */
#include "settings/SettingsInstaller.h"

#include "settings/SettingsStore.h"

namespace quilmar {

InstallOutcome InstallSettings(const RegistryFile& registry, InitialPassword password,
                               OverwritePolicy policy) {
    InstallOutcome outcome;
    // Any value in the key counts here, even one of another type that the settings never read.
    if (policy == OverwritePolicy::KeepExisting && !registry.readKey().isEmpty()) {
        outcome.error = QStringLiteral("настройки уже есть в %1; --force перезапишет их")
                            .arg(registry.filePath());
        return outcome;
    }
    const QByteArray marker =
        password == InitialPassword::Off ? kPasswordOffMarker : kFirstRunMarker;
    QList<RegistryString> values{StoredPasswordValue(marker)};
    values.append(StoredSettingValues(FallbackSettings()));
    QString reason;
    if (!registry.writeStrings(values, &reason)) {
        outcome.error =
            QStringLiteral("не удалось записать %1: %2").arg(registry.filePath(), reason);
        return outcome;
    }
    outcome.installed = true;
    return outcome;
}

}  // namespace quilmar
