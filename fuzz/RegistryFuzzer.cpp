// Reading any settings file, then writing the values read back together with a new one: the
// file written must read back to the same values.

#include "FuzzSupport.h"

#include "base/FileIo.h"
#include "base/Lines.h"
#include "base/Text.h"
#include "settings/AppSettings.h"
#include "settings/RegistryFile.h"

#include <QHash>

namespace {

using namespace quilmar;
using fuzz::Require;

constexpr char kWrittenName[] = "Fuzz Written";

// The program's own value names and every quoted text that opens a line of the input.
QByteArrayList ProbeNames(const QByteArrayList& lines) {
    QByteArrayList names;
    for (const SettingDescriptor& descriptor : SettingDescriptors()) {
        names.append(descriptor.name);
    }
    for (const QByteArray& line : lines) {
        const qsizetype close = line.indexOf('"', 1);
        if (line.startsWith('"') && close > 1) {
            names.append(line.mid(1, close - 1));
        }
    }
    return names;
}

QHash<QByteArray, std::optional<QByteArray>> StringValues(const RegistryFile& file,
                                                          const QByteArrayList& names) {
    const RegistryKeyValues values = file.readKey();
    QHash<QByteArray, std::optional<QByteArray>> found;
    for (const QByteArray& name : names) {
        found.insert(name, values.stringValue(name));
    }
    return found;
}

// The string values read, as they would be saved again.
QList<RegistryString> Rewritten(const QHash<QByteArray, std::optional<QByteArray>>& values) {
    QList<RegistryString> strings;
    for (auto value = values.begin(); value != values.end(); ++value) {
        if (value.value() && !EqualFolded(value.key(), kWrittenName)) {
            strings.append({value.key(), *value.value()});
        }
    }
    return strings;
}

QByteArray LongestLine(const QByteArrayList& lines) {
    QByteArray longest;
    for (const QByteArray& line : lines) {
        if (line.size() > longest.size()) {
            longest = line;
        }
    }
    return longest;
}

QByteArray FileBytes(const QString& path) {
    return ReadWholeFile(path, kMaxRegistryFileBytes).bytes.value_or(QByteArray());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray input = fuzz::InputBytes(data, size);
    const RegistryFile file(fuzz::ScratchFolder().filePath(QStringLiteral("registry.reg")));
    fuzz::WriteInputFile(file.filePath(), input);

    const QByteArrayList lines = SplitLines(input);
    const QByteArrayList names = ProbeNames(lines);
    const auto before = StringValues(file, names);
    QList<RegistryString> written = Rewritten(before);
    const RegistryString added{kWrittenName, LongestLine(lines)};
    written.append(added);

    if (!file.writeStrings(written)) {
        Require(FileBytes(file.filePath()) == input, "a refused write leaves the file alone");
        return 0;
    }
    const RegistryKeyValues reread = file.readKey();
    Require(reread.stringValue(added.name) == added.data, "a written value reads back");
    for (auto value = before.begin(); value != before.end(); ++value) {
        if (!EqualFolded(value.key(), kWrittenName)) {
            Require(reread.stringValue(value.key()) == value.value(),
                    "a write keeps every value it was given and every other value");
        }
    }
    return 0;
}
