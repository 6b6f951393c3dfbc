#include "base/Cp1251.h"

#include <QHash>
#include <QStringDecoder>

#include <array>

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

const QHash<char32_t, char>& encodeTable() {
    static const QHash<char32_t, char> table = [] {
        QHash<char32_t, char> result;
        const DecodeTable& decode = decodeTable();
        for (int value = 0; value < kByteValues; ++value) {
            result.insert(decode[value], static_cast<char>(value));
        }
        return result;
    }();
    return table;
}

// Calls onUnmappable for each code point Windows-1251 lacks; returns the converted bytes
// with '?' in those places.
template <typename OnUnmappable>
QByteArray encode(QStringView text, OnUnmappable onUnmappable) {
    const QHash<char32_t, char>& table = encodeTable();
    QByteArray result;
    result.reserve(text.size());
    for (const char32_t codePoint : text.toUcs4()) {
        const auto found = table.constFind(codePoint);
        if (found != table.constEnd()) {
            result.append(found.value());
        } else {
            onUnmappable();
            result.append('?');
        }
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
