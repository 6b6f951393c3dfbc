#include "base/Cp1251.h"

#include <QStringDecoder>

#include <array>
#include <cstdint>

namespace quilmar {
namespace {

constexpr int kByteValues = 256;

using DecodeTable = std::array<char16_t, kByteValues>;

// The tables come from the system's codec once, so every later conversion is a lookup.
const DecodeTable& decodeTable() {
    static const DecodeTable table = [] {
        QByteArray allBytes(kByteValues, '\0');
        for (int value = 0; value < kByteValues; ++value) {
            allBytes[value] = static_cast<char>(value);
        }
        QStringDecoder decoder("windows-1251");
        const QString decoded = decoder(allBytes);
        if (!decoder.isValid() || decoded.size() != kByteValues) {
            qFatal("The Windows-1251 codec is missing: Qt must be built with ICU.");
        }
        DecodeTable result{};
        for (int value = 0; value < kByteValues; ++value) {
            result[value] = decoded.at(value).unicode();
        }
        return result;
    }();
    return table;
}

constexpr int kUtf16Units = 0x10000;
constexpr std::int16_t kUnmappable = -1;

// Every Windows-1251 character lies in the Basic Multilingual Plane, so one UTF-16 unit is
// enough to look it up; the table is indexed by it.
using EncodeTable = std::array<std::int16_t, kUtf16Units>;

const EncodeTable& encodeTable() {
    static const EncodeTable table = [] {
        EncodeTable result;
        result.fill(kUnmappable);
        const DecodeTable& decode = decodeTable();
        for (int value = 0; value < kByteValues; ++value) {
            result[decode[value]] = static_cast<std::int16_t>(value);
        }
        return result;
    }();
    return table;
}

// Calls onUnmappable for each code point Windows-1251 lacks; returns the converted bytes
// with '?' in those places.
template <typename OnUnmappable>
QByteArray encode(QStringView text, OnUnmappable onUnmappable) {
    const EncodeTable& table = encodeTable();
    QByteArray result;
    result.reserve(text.size());
    for (qsizetype index = 0; index < text.size(); ++index) {
        const QChar unit = text[index];
        const std::int16_t byte = table[unit.unicode()];
        if (byte != kUnmappable) {
            result.append(static_cast<char>(byte));
            continue;
        }
        // A character beyond the plane is one unmappable character, not two.
        if (unit.isHighSurrogate() && index + 1 < text.size() && text[index + 1].isLowSurrogate()) {
            ++index;
        }
        onUnmappable();
        result.append('?');
    }
    return result;
}

}  // namespace

QString FromCp1251(const QByteArray& bytes) {
    const DecodeTable& table = decodeTable();
    QString result(bytes.size(), Qt::Uninitialized);
    QChar* out = result.data();
    for (const char byte : bytes) {
        *out++ = QChar(table[static_cast<unsigned char>(byte)]);
    }
    return result;
}

QByteArray ToCp1251(QStringView text) {
    return encode(text, [] {});
}

std::optional<QByteArray> ToCp1251Exact(QStringView text) {
    bool exact = true;
    QByteArray bytes = encode(text, [&exact] { exact = false; });
    if (!exact) {
        return std::nullopt;
    }
    return bytes;
}

QByteArray Cp1251(const char16_t* literal) { return ToCp1251(QStringView(literal)); }

}  // namespace quilmar
