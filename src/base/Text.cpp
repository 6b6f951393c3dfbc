#include "base/Text.h"

#include <array>
#include <charconv>

namespace quilmar {
namespace {

constexpr unsigned char kLastBlank = 0x20;

bool isBlank(char byte) { return static_cast<unsigned char>(byte) <= kLastBlank; }

using ByteTable = std::array<unsigned char, 256>;

// Upper-case Windows-1251 letters outside the two contiguous ranges, with their
// lower-case partners.
constexpr std::array<std::pair<unsigned char, unsigned char>, 15> kCyrillicOutliers = {{
    {0x80, 0x90},  // Ђ ђ
    {0x81, 0x83},  // Ѓ ѓ
    {0x8A, 0x9A},  // Љ љ
    {0x8C, 0x9C},  // Њ њ
    {0x8D, 0x9D},  // Ќ ќ
    {0x8E, 0x9E},  // Ћ ћ
    {0x8F, 0x9F},  // Џ џ
    {0xA1, 0xA2},  // Ў ў
    {0xA3, 0xBC},  // Ј ј
    {0xA5, 0xB4},  // Ґ ґ
    {0xA8, 0xB8},  // Ё ё
    {0xAA, 0xBA},  // Є є
    {0xAF, 0xBF},  // Ї ї
    {0xB2, 0xB3},  // І і
    {0xBD, 0xBE},  // Ѕ ѕ
}};

constexpr ByteTable makeFoldTable() {
    ByteTable table{};
    for (int value = 0; value < 256; ++value) {
        table[value] = static_cast<unsigned char>(value);
    }
    for (int value = 'A'; value <= 'Z'; ++value) {
        table[value] = static_cast<unsigned char>(value - 'A' + 'a');
    }
    for (int value = 0xC0; value <= 0xDF; ++value) {  // А … Я
        table[value] = static_cast<unsigned char>(value + 0x20);
    }
    for (const auto& [upper, lower] : kCyrillicOutliers) {
        table[upper] = lower;
    }
    return table;
}

constexpr ByteTable kFoldTable = makeFoldTable();

// What is left of a text once the blanks at both ends are gone.
struct TrimmedSpan {
    qsizetype begin = 0;
    qsizetype length = 0;
};

TrimmedSpan trimmedSpan(QByteArrayView text) {
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && isBlank(text[begin])) {
        ++begin;
    }
    while (end > begin && isBlank(text[end - 1])) {
        --end;
    }
    return {begin, end - begin};
}

}  // namespace

QByteArray Trim(const QByteArray& text) {
    // A text that is already trimmed is shared, not copied.
    const TrimmedSpan span = trimmedSpan(text);
    return text.mid(span.begin, span.length);
}

QByteArrayView TrimmedView(QByteArrayView text) {
    const TrimmedSpan span = trimmedSpan(text);
    return text.sliced(span.begin, span.length);
}

char FoldCase(char byte) { return static_cast<char>(kFoldTable[static_cast<unsigned char>(byte)]); }

QByteArray FoldCase(const QByteArray& text) {
    QByteArray result(text);
    for (char& byte : result) {
        byte = FoldCase(byte);
    }
    return result;
}

bool EqualFolded(QByteArrayView left, QByteArrayView right) {
    if (left.size() != right.size()) {
        return false;
    }
    for (qsizetype index = 0; index < left.size(); ++index) {
        if (FoldCase(left[index]) != FoldCase(right[index])) {
            return false;
        }
    }
    return true;
}

QByteArray HtmlEscape(const QByteArray& text) {
    QByteArray escaped;
    escaped.reserve(text.size());
    for (const char byte : text) {
        switch (byte) {
            case '&':
                escaped.append("&amp;");
                break;
            case '<':
                escaped.append("&lt;");
                break;
            case '>':
                escaped.append("&gt;");
                break;
            case '"':
                escaped.append("&quot;");
                break;
            default:
                escaped.append(byte);
        }
    }
    return escaped;
}

std::optional<qint32> ParseInt32(const QByteArray& text) {
    const char* begin = text.constData();
    const char* end = begin + text.size();
    // from_chars takes a minus sign but not a plus sign.
    if (begin != end && *begin == '+') {
        ++begin;
        if (begin != end && *begin == '-') {
            return std::nullopt;
        }
    }
    qint32 value = 0;
    const auto [stop, error] = std::from_chars(begin, end, value);
    if (begin == end || error != std::errc() || stop != end) {
        return std::nullopt;
    }
    return value;
}

}  // namespace quilmar
