#pragma once

#include "base/ProgramFolder.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>

#include <optional>

namespace quilmar {

// The registry stand-in: a text file in the Windows registry export format (REGEDIT4,
// Windows-1251, CR LF) that an administrator can import into a real registry. Only the
// program's own key is read or changed; every other key, value and comment is kept.

inline constexpr char kRegistryKeyPath[] = "HKEY_LOCAL_MACHINE\\SOFTWARE\\Quilmar 2";
inline constexpr char kRegistryFileName[] = "registry.reg";
inline constexpr char kRegistryPathVariable[] = "QUILMAR_REGISTRY";

// Larger files are not ours to parse; they read as empty and are never rewritten.
inline constexpr qint64 kMaxRegistryFileBytes = 4 * 1024 * 1024;

// The file named by QUILMAR_REGISTRY, otherwise registry.reg in the program folder.
QString RegistryFilePath(const QString& programDir);

// The user's own settings file, registry.reg in the user's configuration folder: it keeps the
// values written during use when the shared file cannot take them. Empty when the system
// names no such folder.
QString PersonalRegistryFilePath(const QString& personalConfigFolder = PersonalConfigFolder());

// The values of the program's key as an import would leave them: the last line for a
// name wins and value names are compared without regard to letter case.
class RegistryKeyValues {
public:
    // The data of a string value; empty when the value is absent or of another type.
    std::optional<QByteArray> stringValue(const QByteArray& name) const;
    bool isEmpty() const { return values_.isEmpty(); }

    void setString(const QByteArray& name, const QByteArray& data);
    void setOtherType(const QByteArray& name);
    void remove(const QByteArray& name);
    void clear() { values_.clear(); }

    bool operator==(const RegistryKeyValues& other) const = default;

private:
    QHash<QByteArray, std::optional<QByteArray>> values_;  // by folded name
};

struct RegistryString {
    QByteArray name;
    QByteArray data;
};

class RegistryFile {
public:
    explicit RegistryFile(QString filePath);

    const QString& filePath() const { return filePath_; }

    // A missing, unreadable or oversized file (or none named) has no values; malformed lines
    // are skipped.
    RegistryKeyValues readKey() const;

    // Sets string values in the program's key with one atomic rewrite of the file. Returns
    // false, leaving the file as it was, when the file cannot be read or written or a name
    // or data would not fit on one line; errorText (when given) then says why.
    bool writeStrings(const QList<RegistryString>& values, QString* errorText = nullptr) const;

private:
    QString filePath_;
};

}  // namespace quilmar
