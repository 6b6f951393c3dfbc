// Reading any settings file, then writing the values read back together with a new one: the
// file written must read back to the same values.

#include "FuzzSupport.h"

#include "base/FileIo.h"
#include "base/Lines.h"
#include "base/Text.h"
#include "settings/RegistryFile.h"

namespace {

using namespace quilmar;
using fuzz::Require;

constexpr char kWrittenName[] = "Fuzz Written";

// Every quoted text that opens a line of the input: the names a rewrite may touch.
QByteArrayList QuotedNames(const QByteArrayList& lines) {
    QByteArrayList names;
    for (const QByteArray& line : lines) {
        const qsizetype close = line.indexOf('"', 1);
        if (line.startsWith('"') && close > 1) {
            names.append(line.mid(1, close - 1));
        }
    }
    return names;
}

// The string values found under those names, as they would be saved again.
QList<RegistryString> Rewritten(const RegistryKeyValues& values, const QByteArrayList& names) {
    QList<RegistryString> strings;
    for (const QByteArray& name : names) {
        const std::optional<QByteArray> data = values.stringValue(name);
        if (data && !EqualFolded(name, kWrittenName)) {
            strings.append({name, *data});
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
    const RegistryKeyValues before = file.readKey();
    QList<RegistryString> written = Rewritten(before, QuotedNames(lines));
    const RegistryString added{kWrittenName, LongestLine(lines)};
    written.append(added);

    if (!file.writeStrings(written)) {
        Require(FileBytes(file.filePath()) == input, "a refused write leaves the file alone");
        return 0;
    }
    RegistryKeyValues expected = before;
    expected.setString(added.name, added.data);
    Require(file.readKey() == expected,
            "a written value reads back and every other value stays as it was");
    return 0;
}
