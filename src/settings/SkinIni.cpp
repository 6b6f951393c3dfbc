/*
 * Reads a theme's skin.ini into SkinTheme and SkinOptionValues, and rewrites the two background
 * keys of its [Skin] section while leaving the other lines as they were. Reading runs from file
 * bytes to lines (SplitLines) to an IniSection. IniSection locates the first matching section with
 * findSection and keeps each key's first value under its folded name. readKeys then walks a table
 * of key names and member pointers, and readInto overwrites a default only when the value parses
 * as a number. Writing reuses findSection and parseEntry on the raw lines, edits or inserts
 * entries in place, and hands the joined lines to WriteFileAtomically.
 */
#include "settings/SkinIni.h"

#include "base/FileIo.h"
#include "base/Lines.h"
#include "base/Text.h"

#include <QByteArrayList>
#include <QDir>
#include <QHash>

#include <charconv>
#include <optional>

namespace quilmar {
namespace {

// Names are matched through EqualFolded and FoldCase, so this spelling matters only where
// appendSection or setInSection writes a new section or key.
constexpr char kSkinSection[] = "Skin";
constexpr char kColorSection[] = "Color";
constexpr char kBackgroundImageKey[] = "BackgroundImage";
constexpr char kBackgroundRepeatKey[] = "BackgroundRepeat";

// Pairs a key name with a pointer to the member it fills, so readKeys can walk one table instead
// of making one call per key; Value selects the bool or quint32 overload of readInto.
template <typename Record, typename Value>
struct IniKey {
    const char* name;
    Value Record::*field;
};

// The [Skin] switches read into SkinTheme; a key missing from this table is never read, whatever
// the file holds.
constexpr IniKey<SkinTheme, bool> kThemeSwitches[] = {
    {"BackgroundImage", &SkinTheme::BackgroundImage},
    {"BackgroundRepeat", &SkinTheme::BackgroundRepeat},
    {"AllowBackgroundRepeat", &SkinTheme::AllowBackgroundRepeat},
    {"AllowBackgroundStretch", &SkinTheme::AllowBackgroundStretch},
    {"HeaderImage", &SkinTheme::HeaderImage},
    {"HeaderRepeat", &SkinTheme::HeaderRepeat},
    {"TransparentResult", &SkinTheme::TransparentResult},
    {"TransparentAnswer", &SkinTheme::TransparentAnswer},
};

// A subset of the [Skin] keys, read into SkinOptionValues instead, whose own defaults apply where
// the file is silent (BackgroundRepeat is true there but false in SkinTheme).
constexpr IniKey<SkinOptionValues, bool> kOptionSwitches[] = {
    {"AllowBackgroundRepeat", &SkinOptionValues::AllowBackgroundRepeat},
    {"AllowBackgroundStretch", &SkinOptionValues::AllowBackgroundStretch},
    {"BackgroundImage", &SkinOptionValues::BackgroundImage},
    {"BackgroundRepeat", &SkinOptionValues::BackgroundRepeat},
};

// Single-valued colour keys of [Color]; the numbered cursor and field shades are read separately
// by readShades.
constexpr IniKey<SkinColors, quint32> kColorKeys[] = {
    {"BackgroundColor", &SkinColors::BackgroundColor},
    {"HeaderBackgroundColor", &SkinColors::HeaderBackgroundColor},
    {"ImageBackgroundColor", &SkinColors::ImageBackgroundColor},
    {"ToolTipBackgroundColor", &SkinColors::ToolTipBackgroundColor},
    {"FontColor", &SkinColors::FontColor},
    {"TopPanelBackgroundColor", &SkinColors::TopPanelBackgroundColor},
    {"TopPanelFontColor", &SkinColors::TopPanelFontColor},
    {"LineColor", &SkinColors::LineColor},
    {"TextBoxBackgroundColor", &SkinColors::TextBoxBackgroundColor},
    {"TextBoxFontColor", &SkinColors::TextBoxFontColor},
    {"ActiveFontColor", &SkinColors::ActiveFontColor},
    {"LabelInfoFontColor", &SkinColors::LabelInfoFontColor},
    {"InfoFontColor", &SkinColors::InfoFontColor},
    {"QuestionFontColor", &SkinColors::QuestionFontColor},
    {"AnswerFontColor", &SkinColors::AnswerFontColor},
    {"AnswerActiveFontColor", &SkinColors::AnswerActiveFontColor},
    {"ErrorFontColor", &SkinColors::ErrorFontColor},
    {"NoImageBackgroundColor", &SkinColors::NoImageBackgroundColor},
    {"NoImageFontColor", &SkinColors::NoImageFontColor},
};

// The blanks Trim removes; a rewritten value keeps the spacing that led up to it.
bool isBlank(char byte) { return static_cast<unsigned char>(byte) <= 0x20; }

// One key=value line. valueStart is the first non-blank byte after '=', so a rewrite can keep the
// key, the '=' and the spacing and replace only what follows.
struct IniEntry {
    QByteArray key;
    QByteArray value;
    qsizetype valueStart = 0;  // in the line as written
};

// Returns the trimmed text between '[' and the first ']', ignoring anything after it. For example,
// "  [ Skin ] ; x" trims to "[ Skin ] ; x", close is 7, sliced(1, 6) is " Skin ", and the result
// is "Skin". A line without a leading '[' or without a ']' is not a header.
std::optional<QByteArray> sectionName(const QByteArray& line) {
    const QByteArrayView trimmed = TrimmedView(line);
    const qsizetype close = trimmed.indexOf(']');
    if (!trimmed.startsWith('[') || close < 0) {
        return std::nullopt;
    }
    return TrimmedView(trimmed.sliced(1, close - 1)).toByteArray();
}

// Comment lines, headers and lines without '=' give nothing. '=' is searched in the untrimmed line
// because valueStart must index the line as written. Example: "  Foo = 1 " has equals at 6, key
// "Foo", valueStart 8 and value "1".
std::optional<IniEntry> parseEntry(const QByteArray& line) {
    const QByteArrayView trimmed = TrimmedView(line);
    const qsizetype equals = line.indexOf('=');
    if (trimmed.startsWith(';') || trimmed.startsWith('[') || equals < 0) {
        return std::nullopt;
    }
    const QByteArrayView key = TrimmedView(QByteArrayView(line).first(equals));
    // A line such as "=1" has no key and is skipped, never stored under an empty name.
    if (key.isEmpty()) {
        return std::nullopt;
    }
    IniEntry entry{key.toByteArray(), {}, equals + 1};
    // The loop stops at the line's end, so "Foo=" gives valueStart equal to the line size and an
    // empty value.
    while (entry.valueStart < line.size() && isBlank(line[entry.valueStart])) {
        ++entry.valueStart;
    }
    entry.value = TrimmedView(QByteArrayView(line).sliced(entry.valueStart)).toByteArray();
    return entry;
}

// The lines after a section's header up to the next header.
struct SectionLines {
    // Index of the header line; the section's entries lie from header + 1 up to, but not
    // including, end.
    qsizetype header = 0;
    qsizetype end = 0;
};

// Only the first section with the name counts, as with the Windows profile functions.
std::optional<SectionLines> findSection(const QByteArrayList& lines, const QByteArray& name) {
    std::optional<SectionLines> found;
    for (qsizetype index = 0; index < lines.size(); ++index) {
        const std::optional<QByteArray> header = sectionName(lines[index]);
        if (!header) {
            continue;
        }
        // Once the match is found, the next header of any name closes it; with none after it, end
        // stays at lines.size(). Example: headers at 0 [Color], 4 [Skin] and 9 [Skin], searching
        // Skin, give {4, 9}, and the second [Skin] is never seen.
        if (found) {
            found->end = index;
            return found;
        }
        if (EqualFolded(*header, name)) {
            found = SectionLines{index, lines.size()};
        }
    }
    return found;
}

// Accepts only a non-empty run of hex digits that fills the whole text. from_chars rejects a sign,
// stops at any other byte (caught by stop != end) and fails above 32 bits. So "FFFFFFFF" gives
// 4294967295, while "1FFFFFFFF", "12G" and "" give nothing.
std::optional<quint32> parseHexDigits(const QByteArray& digits) {
    const char* begin = digits.constData();
    const char* end = begin + digits.size();
    quint32 value = 0;
    const auto [stop, error] = std::from_chars(begin, end, value, 16);
    if (begin == end || error != std::errc() || stop != end) {
        return std::nullopt;
    }
    return value;
}

// Hexadecimal gives the 32 bits as written, so colours with an alpha byte fit.
std::optional<qint32> parseNumber(const QByteArray& text) {
    QByteArray hexDigits;
    if (text.startsWith('$')) {
        hexDigits = text.mid(1);
    } else if (text.startsWith("0x") || text.startsWith("0X")) {
        hexDigits = text.mid(2);
    } else {
        return ParseInt32(text);
    }
    const std::optional<quint32> bits = parseHexDigits(hexDigits);
    if (!bits) {
        return std::nullopt;
    }
    // The cast keeps the bit pattern: "$FFEDECCD" becomes a negative qint32, which readInto for
    // quint32 turns back into 0xFFEDECCD.
    return static_cast<qint32>(*bits);
}

// The values of a section; the first occurrence of a key wins.
class IniSection {
public:
    IniSection(const QByteArrayList& lines, const QByteArray& name) {
        const std::optional<SectionLines> section = findSection(lines, name);
        // A missing section leaves values_ empty, so every readInto on it keeps the caller's
        // default.
        if (!section) {
            return;
        }
        for (qsizetype index = section->header + 1; index < section->end; ++index) {
            if (const std::optional<IniEntry> entry = parseEntry(lines[index])) {
                remember(*entry);
            }
        }
    }

    // Leaves the target (its default) when the key is missing or not a number.
    void readInto(const QByteArray& key, bool& target) const {
        if (const std::optional<qint32> number = numberAt(key)) {
            // Any non-zero number counts as true, so "2" and "$10" both switch on.
            target = *number != 0;
        }
    }
    void readInto(const QByteArray& key, quint32& target) const {
        if (const std::optional<qint32> number = numberAt(key)) {
            // Negative decimal text wraps, e.g. -1 becomes 0xFFFFFFFF.
            target = static_cast<quint32>(*number);
        }
    }

private:
    // Folding makes "backgroundimage" and "BackgroundImage" one key. A later duplicate is dropped
    // even when the first value does not parse, in which case numberAt gives nothing and the
    // default stays.
    void remember(const IniEntry& entry) {
        const QByteArray key = FoldCase(entry.key);
        if (!values_.contains(key)) {
            values_.insert(key, entry.value);
        }
    }

    std::optional<qint32> numberAt(const QByteArray& key) const {
        const auto found = values_.constFind(FoldCase(key));
        return found == values_.cend() ? std::nullopt : parseNumber(*found);
    }

    QHash<QByteArray, QByteArray> values_;  // by folded key
};

// record.*key.field names the member the table entry points at, so each key writes directly into
// its field of record.
template <typename Record, typename Keys>
void readKeys(const IniSection& section, const Keys& keys, Record& record) {
    for (const auto& key : keys) {
        section.readInto(key.name, record.*key.field);
    }
}

// Keys are the stem plus 1 to kSkinShadeCount, so index 0 reads "CursorColor1" and index 4 reads
// "CursorColor5".
void readShades(const IniSection& section, const QByteArray& stem, SkinShades& shades) {
    for (int index = 0; index < kSkinShadeCount; ++index) {
        section.readInto(stem + QByteArray::number(index + 1), shades[index]);
    }
}

QByteArrayList readSkinIniLines(const QString& themeFolder) {
    const FileReadResult file = ReadWholeFile(SkinIniPath(themeFolder), kMaxSkinIniBytes);
    // When ReadWholeFile yields no bytes, for whatever reason, reading sees no lines and every
    // value keeps its default.
    return file.bytes ? SplitLines(*file.bytes) : QByteArrayList{};
}

struct EntryLine {
    qsizetype index = 0;
    qsizetype valueStart = 0;
};

// Returns the first occurrence of the key, the same one IniSection reads, so the rewritten line is
// the one that takes effect.
std::optional<EntryLine> findEntryLine(const QByteArrayList& lines, const SectionLines& section,
                                       const QByteArray& key) {
    for (qsizetype index = section.header + 1; index < section.end; ++index) {
        const std::optional<IniEntry> entry = parseEntry(lines[index]);
        if (entry && EqualFolded(entry->key, key)) {
            return EntryLine{index, entry->valueStart};
        }
    }
    return std::nullopt;
}

// New keys follow the section's last key, so comments that open the next section stay with it.
qsizetype insertionLine(const QByteArrayList& lines, const SectionLines& section) {
    qsizetype line = section.header + 1;
    for (qsizetype index = section.header + 1; index < section.end; ++index) {
        if (parseEntry(lines[index])) {
            line = index + 1;
        }
    }
    return line;
}

// One key to write; text() renders the flag as "1" or "0".
struct BooleanSetting {
    QByteArray key;
    bool value = false;

    QByteArray text() const { return value ? "1" : "0"; }
};

void appendSection(QByteArrayList& lines, const QByteArray& name,
                   const QList<BooleanSetting>& settings) {
    // A blank separator is added only when the last line has content; an empty file, or one ending
    // in a blank line, gets none.
    if (!lines.isEmpty() && !Trim(lines.last()).isEmpty()) {
        lines.append(QByteArray());
    }
    lines.append('[' + name + ']');
    for (const BooleanSetting& setting : settings) {
        lines.append(setting.key + '=' + setting.text());
    }
}

void setInSection(QByteArrayList& lines, const SectionLines& section,
                  const QList<BooleanSetting>& settings) {
    QByteArrayList added;
    for (const BooleanSetting& setting : settings) {
        if (const std::optional<EntryLine> line = findEntryLine(lines, section, setting.key)) {
            // Keeps the line up to valueStart and replaces the rest, so "BackgroundImage = 0 "
            // (valueStart 18) becomes "BackgroundImage = 1".
            lines[line->index] = lines[line->index].left(line->valueStart) + setting.text();
        } else {
            added.append(setting.key + '=' + setting.text());
        }
    }
    // Computed after the in-place rewrites, which neither add nor remove lines, so section's
    // indices are still valid. The missing keys then go in as one block, in settings order.
    const qsizetype at = insertionLine(lines, section);
    for (qsizetype index = 0; index < added.size(); ++index) {
        lines.insert(at + index, added[index]);
    }
}

void setBooleans(QByteArrayList& lines, const QByteArray& name,
                 const QList<BooleanSetting>& settings) {
    // Without a section of that name, a new one holding every setting is appended at the end.
    if (const std::optional<SectionLines> section = findSection(lines, name)) {
        setInSection(lines, *section, settings);
    } else {
        appendSection(lines, name, settings);
    }
}

// The byte at bit offset shift, as 0 to 255.
int byteAt(quint32 value, int shift) { return static_cast<int>((value >> shift) & 0xFF); }

}  // namespace

QString SkinIniPath(const QString& themeFolder) {
    return QDir(themeFolder).filePath(QString::fromLatin1(kSkinIniFileName));
}

SkinTheme ReadSkinTheme(const QString& themeFolder) {
    // Both sections come from one read of the file; any key that is absent or unreadable keeps the
    // SkinTheme default.
    const QByteArrayList lines = readSkinIniLines(themeFolder);
    const IniSection skin(lines, kSkinSection);
    const IniSection color(lines, kColorSection);
    SkinTheme theme;
    readKeys(skin, kThemeSwitches, theme);
    readKeys(color, kColorKeys, theme.Colors);
    readShades(color, "CursorColor", theme.Colors.CursorColors);
    readShades(color, "FieldBackgroundColor", theme.Colors.FieldBackgroundColors);
    return theme;
}

SkinOptionValues ReadSkinOptionValues(const QString& themeFolder) {
    SkinOptionValues values;
    // Only [Skin] is read, and only the keys in kOptionSwitches.
    readKeys(IniSection(readSkinIniLines(themeFolder), kSkinSection), kOptionSwitches, values);
    return values;
}

bool WriteSkinBackgroundChoice(const QString& themeFolder, const SkinBackgroundChoice& choice,
                               QString* errorText) {
    const QString path = SkinIniPath(themeFolder);
    const FileReadResult file = ReadWholeFile(path, kMaxSkinIniBytes);
    // A missing file is not an error: lines start empty and appendSection builds the file from the
    // new [Skin] section alone. Any other read failure returns here before anything is written.
    if (!file.bytes && !file.missing) {
        if (errorText != nullptr) {
            *errorText = file.error;
        }
        return false;
    }
    QByteArrayList lines = file.bytes ? SplitLines(*file.bytes) : QByteArrayList{};
    setBooleans(lines, kSkinSection,
                {{kBackgroundImageKey, choice.BackgroundImage},
                 {kBackgroundRepeatKey, choice.BackgroundRepeat}});
    return WriteFileAtomically(path, JoinLinesCrLf(lines), errorText);
}

// Example: 0x00D0E8CD splits into red 0xCD, green 0xE8 and blue 0xD0, and gives 0xCDE8D0, with the
// low and third bytes swapped.
quint32 WindowColorToRgb(quint32 windowColor) {
    const RgbComponents rgb = WindowColorComponents(windowColor);
    return static_cast<quint32>(rgb.red << 16 | rgb.green << 8 | rgb.blue);
}

RgbComponents WindowColorComponents(quint32 windowColor) {
    return {byteAt(windowColor, 0), byteAt(windowColor, 8), byteAt(windowColor, 16)};
}

// Alpha is the top byte, and red sits above blue, the reverse of the window layout. So 0xFFEDECCD
// gives alpha 255, red 0xED, green 0xEC and blue 0xCD.
ArgbComponents ArgbColorComponents(quint32 argb) {
    return {byteAt(argb, 24), byteAt(argb, 16), byteAt(argb, 8), byteAt(argb, 0)};
}

}  // namespace quilmar
