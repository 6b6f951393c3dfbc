#pragma once

#include <QByteArray>
#include <QByteArrayView>

#include <optional>

namespace quilmar {

// Removes every byte up to 0x20 (spaces and control characters) at both ends, the way
// test text has always been trimmed; Cyrillic bytes above 0x7F are kept.
QByteArray Trim(const QByteArray& text);
// The same part of the text, without a copy: for parsers that keep only some of what they trim.
QByteArrayView TrimmedView(QByteArrayView text);

// Lower-case form for comparisons without regard to letter case: Latin letters and the
// Cyrillic letters of Windows-1251, Ё/ё and the other non-Russian ones included.
QByteArray FoldCase(const QByteArray& text);
char FoldCase(char byte);

bool EqualFolded(QByteArrayView left, QByteArrayView right);

// Text typed by a person made safe to stand inside HTML: & < > " become entities.
QByteArray HtmlEscape(const QByteArray& text);

// A decimal whole number with an optional sign that fits 32 bits; nothing else (no blanks,
// no hexadecimal).
std::optional<qint32> ParseInt32(const QByteArray& text);

}  // namespace quilmar
