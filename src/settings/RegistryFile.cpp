#include "settings/RegistryFile.h"

#include "base/FileIo.h"
#include "base/Lines.h"
#include "base/Text.h"

#include <QDir>
#include <QSet>

#include <algorithm>

namespace quilmar {
namespace {

constexpr char kFileHeader[] = "REGEDIT4";

struct ParsedValue {
    enum class Kind { String, OtherType, Deletion };
    QByteArray name;
    Kind kind = Kind::String;
    QByteArray data;
};

// A value of the program's key and the lines it occupies (hex data may continue over
// several lines with a trailing backslash).
struct ScannedValue {
    qsizetype firstLine = 0;
    qsizetype lastLine = 0;
    ParsedValue value;
};

struct ScannedFile {
    // Values of the live sections of the key: those after the key's last deletion.
    QList<ScannedValue> ownValues;
    // Where a new value goes: after the last line of the last live section; -1 if none.
    qsizetype insertionLine = -1;
};

// Reads a quoted text starting at `position` (on the opening quote); `\\` and `\"` are the
// escapes. Returns the position after the closing quote.
std::optional<qsizetype> parseQuoted(const QByteArray& line, qsizetype position, QByteArray& text) {
    if (position >= line.size() || line[position] != '"') {
        return std::nullopt;
    }
    text.clear();
    text.reserve(line.size() - position);
    for (++position; position < line.size(); ++position) {
        const char byte = line[position];
        if (byte == '"') {
            return position + 1;
        }
        const bool escape = byte == '\\' && position + 1 < line.size() &&
                            (line[position + 1] == '\\' || line[position + 1] == '"');
        if (escape) {
            ++position;
        }
        text.append(line[position]);
    }
    return std::nullopt;
}

qsizetype skipSpaces(const QByteArray& line, qsizetype position) {
    while (position < line.size() && (line[position] == ' ' || line[position] == '\t')) {
        ++position;
    }
    return position;
}

// A typed value such as dword:0000001a, hex:01,02 or hex(2):41,00.
bool isTypedData(QByteArrayView data) {
    const qsizetype colon = data.indexOf(':');
    if (colon <= 0) {
        return false;
    }
    for (qsizetype index = 0; index < colon; ++index) {
        const char byte = FoldCase(data[index]);
        const bool allowed = (byte >= 'a' && byte <= 'z') || (byte >= '0' && byte <= '9') ||
                             byte == '(' || byte == ')';
        if (!allowed) {
            return false;
        }
    }
    return true;
}

std::optional<ParsedValue> parseValueLine(const QByteArray& line) {
    ParsedValue parsed;
    std::optional<qsizetype> position = parseQuoted(line, 0, parsed.name);
    if (!position) {
        return std::nullopt;
    }
    position = skipSpaces(line, *position);
    if (*position >= line.size() || line[*position] != '=') {
        return std::nullopt;
    }
    position = skipSpaces(line, *position + 1);
    const QByteArrayView rest = QByteArrayView(line).sliced(*position);
    if (rest.startsWith('"')) {
        const std::optional<qsizetype> end = parseQuoted(line, *position, parsed.data);
        if (!end || !Trim(line.mid(*end)).isEmpty()) {
            return std::nullopt;
        }
        parsed.kind = ParsedValue::Kind::String;
    } else if (rest == "-") {
        parsed.kind = ParsedValue::Kind::Deletion;
    } else if (isTypedData(rest)) {
        parsed.kind = ParsedValue::Kind::OtherType;
    } else {
        return std::nullopt;
    }
    return parsed;
}

enum class SectionEffect { Own, DeletesOwn, Foreign };

// Deleting a key deletes everything beneath it, so deleting a parent of the program's key
// deletes the key too.
SectionEffect classifySection(const QByteArray& header) {
    const QByteArray ownPath = FoldCase(QByteArray(kRegistryKeyPath));
    const QByteArray inner = header.mid(1, header.size() - 2);
    if (inner.startsWith('-')) {
        const QByteArray deleted = FoldCase(inner.mid(1));
        const bool coversOwn = deleted == ownPath || ownPath.startsWith(deleted + '\\');
        return coversOwn ? SectionEffect::DeletesOwn : SectionEffect::Foreign;
    }
    return FoldCase(inner) == ownPath ? SectionEffect::Own : SectionEffect::Foreign;
}

// The lines of the file as arrays that share its bytes rather than copy them, so they must
// not outlive the bytes. Reading every line of the file into an array of its own was the
// larger part of reading the settings.
QByteArrayList sharedLines(const QByteArray& bytes) {
    QByteArrayList lines;
    ForEachLine(bytes, [&lines](QByteArrayView line) {
        lines.append(QByteArray::fromRawData(line.data(), line.size()));
    });
    return lines;
}

bool endsInContinuation(const QByteArray& line) { return Trim(line).endsWith('\\'); }

// Joins a line ending in a backslash with the lines that continue it. An empty line ends the
// value, so a stray backslash never takes in the sections and values written after it.
QByteArray logicalLine(const QByteArrayList& lines, qsizetype& lineIndex) {
    QByteArray line = Trim(lines[lineIndex]);
    while (endsInContinuation(line) && lineIndex + 1 < lines.size() &&
           !Trim(lines[lineIndex + 1]).isEmpty()) {
        line.chop(1);
        line.append(Trim(lines[++lineIndex]));
    }
    return line;
}

ScannedFile scan(const QByteArrayList& lines) {
    ScannedFile scanned;
    bool inOwnSection = false;
    for (qsizetype index = 0; index < lines.size(); ++index) {
        const qsizetype firstLine = index;
        const QByteArray line = logicalLine(lines, index);
        if (line.isEmpty() || line.startsWith(';')) {
            continue;
        }
        if (line.startsWith('[') && line.endsWith(']')) {
            const SectionEffect effect = classifySection(line);
            inOwnSection = effect == SectionEffect::Own;
            if (effect == SectionEffect::DeletesOwn) {
                scanned = ScannedFile{};
            }
            if (inOwnSection) {
                scanned.insertionLine = index + 1;
            }
            continue;
        }
        if (!inOwnSection) {
            continue;
        }
        scanned.insertionLine = index + 1;
        if (std::optional<ParsedValue> value = parseValueLine(line)) {
            scanned.ownValues.append({firstLine, index, std::move(*value)});
        }
    }
    return scanned;
}

void appendQuoted(QByteArray& line, const QByteArray& text) {
    line.append('"');
    for (const char byte : text) {
        if (byte == '\\' || byte == '"') {
            line.append('\\');
        }
        line.append(byte);
    }
    line.append('"');
}

QByteArray valueLine(const RegistryString& value) {
    QByteArray line;
    // Two quotes each, the "=", and room for a few escapes.
    line.reserve(value.name.size() + value.data.size() + 16);
    appendQuoted(line, value.name);
    line.append('=');
    appendQuoted(line, value.data);
    return line;
}

bool fitsOnOneLine(const RegistryString& value) {
    const auto hasLineBreak = [](const QByteArray& text) {
        return text.contains('\r') || text.contains('\n');
    };
    return !value.name.isEmpty() && !hasLineBreak(value.name) && !hasLineBreak(value.data);
}

// Where each value of the key stands in ownValues, by folded name (a name may occur more than
// once). Saving every setting looks up every name, so pairs are not compared one by one.
QHash<QByteArray, QList<qsizetype>> occurrencesByName(const ScannedFile& scanned) {
    QHash<QByteArray, QList<qsizetype>> occurrences;
    for (qsizetype index = 0; index < scanned.ownValues.size(); ++index) {
        occurrences[FoldCase(scanned.ownValues[index].value.name)].append(index);
    }
    return occurrences;
}

// The lines of the file with the values set: existing lines of a value are rewritten in
// place, new values join the last live section of the key, or a new section at the end.
QByteArrayList withValues(const QByteArrayList& lines, const QList<RegistryString>& values) {
    const ScannedFile scanned = scan(lines);
    const QHash<QByteArray, QList<qsizetype>> occurrences = occurrencesByName(scanned);
    QHash<qsizetype, QByteArray> replacedLines;
    QSet<qsizetype> droppedLines;
    QByteArrayList newLines;
    for (const RegistryString& value : values) {
        const QList<qsizetype> found = occurrences.value(FoldCase(value.name));
        for (const qsizetype index : found) {
            const ScannedValue& existing = scanned.ownValues[index];
            replacedLines.insert(existing.firstLine, valueLine(value));
            for (qsizetype line = existing.firstLine + 1; line <= existing.lastLine; ++line) {
                droppedLines.insert(line);
            }
        }
        if (found.isEmpty()) {
            newLines.append(valueLine(value));
        }
    }

    QByteArrayList result;
    for (qsizetype index = 0; index <= lines.size(); ++index) {
        if (index == scanned.insertionLine && !newLines.isEmpty()) {
            // New values must not continue a line that ends in a backslash.
            if (!result.isEmpty() && endsInContinuation(result.last())) {
                result.append(QByteArray());
            }
            result.append(newLines);
        }
        if (index == lines.size()) {
            break;
        }
        if (!droppedLines.contains(index)) {
            result.append(replacedLines.value(index, lines[index]));
        }
    }
    if (scanned.insertionLine < 0 && !newLines.isEmpty()) {
        if (!result.isEmpty() && !Trim(result.last()).isEmpty()) {
            result.append(QByteArray());
        }
        result.append('[' + QByteArray(kRegistryKeyPath) + ']');
        result.append(newLines);
    }
    return result;
}

}  // namespace

QString RegistryFilePath(const QString& programDir) {
    const QString fromEnvironment = qEnvironmentVariable(kRegistryPathVariable);
    if (!fromEnvironment.isEmpty()) {
        return fromEnvironment;
    }
    return QDir(programDir).filePath(QString::fromLatin1(kRegistryFileName));
}

QString PersonalRegistryFilePath(const QString& personalConfigFolder) {
    return personalConfigFolder.isEmpty()
               ? QString()
               : QDir(personalConfigFolder).filePath(QLatin1String(kRegistryFileName));
}

std::optional<QByteArray> RegistryKeyValues::stringValue(const QByteArray& name) const {
    return values_.value(FoldCase(name));
}

void RegistryKeyValues::setString(const QByteArray& name, const QByteArray& data) {
    values_.insert(FoldCase(name), data);
}

void RegistryKeyValues::setOtherType(const QByteArray& name) {
    values_.insert(FoldCase(name), std::nullopt);
}

void RegistryKeyValues::remove(const QByteArray& name) { values_.remove(FoldCase(name)); }

RegistryFile::RegistryFile(QString filePath) : filePath_(std::move(filePath)) {}

RegistryKeyValues RegistryFile::readKey() const {
    RegistryKeyValues key;
    if (filePath_.isEmpty()) {
        return key;
    }
    const FileReadResult file = ReadWholeFile(filePath_, kMaxRegistryFileBytes);
    if (!file.bytes) {
        return key;
    }
    for (const ScannedValue& scanned : scan(sharedLines(*file.bytes)).ownValues) {
        const ParsedValue& value = scanned.value;
        switch (value.kind) {
            case ParsedValue::Kind::String:
                key.setString(value.name, value.data);
                break;
            case ParsedValue::Kind::OtherType:
                key.setOtherType(value.name);
                break;
            case ParsedValue::Kind::Deletion:
                key.remove(value.name);
                break;
        }
    }
    return key;
}

bool RegistryFile::writeStrings(const QList<RegistryString>& values, QString* errorText) const {
    const auto fail = [errorText](const QString& reason) {
        if (errorText != nullptr) {
            *errorText = reason;
        }
        return false;
    };
    if (!std::all_of(values.begin(), values.end(), fitsOnOneLine)) {
        return fail(QStringLiteral("имя или значение содержит перевод строки"));
    }
    const FileReadResult file = ReadWholeFile(filePath_, kMaxRegistryFileBytes);
    if (!file.bytes && !file.missing) {
        return fail(file.error);
    }
    QByteArrayList lines = file.bytes ? sharedLines(*file.bytes) : QByteArrayList{};
    if (lines.isEmpty()) {
        lines = {kFileHeader, QByteArray()};
    }
    return WriteFileAtomically(filePath_, JoinLinesCrLf(withValues(lines, values)), errorText);
}

}  // namespace quilmar
