#pragma once

#include <QByteArray>
#include <QByteArrayList>

namespace quilmar {

inline constexpr char kLineEnd[] = "\r\n";

// Splits text into lines at CR LF, LF or a lone CR. A final line break does not start
// another line, so "a\r\nb\r\n" and "a\r\nb" both give two lines.
QByteArrayList SplitLines(const QByteArray& text);

// Every line followed by CR LF, the line ending of every file the program writes.
QByteArray JoinLinesCrLf(const QByteArrayList& lines);

}  // namespace quilmar
