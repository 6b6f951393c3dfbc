#pragma once

#include <QByteArray>
#include <QByteArrayList>
#include <QByteArrayView>

namespace quilmar {

inline constexpr char kLineEnd[] = "\r\n";

// Visits the lines of a text, split at CR LF, LF or a lone CR, without copying them. A final
// line break does not start another line, so "a\r\nb\r\n" and "a\r\nb" both give two lines.
template <typename Visit>
void ForEachLine(QByteArrayView text, Visit&& visit) {
    qsizetype lineStart = 0;
    qsizetype position = 0;
    while (position < text.size()) {
        const char byte = text[position];
        if (byte != '\r' && byte != '\n') {
            ++position;
            continue;
        }
        visit(text.sliced(lineStart, position - lineStart));
        const bool crLf = byte == '\r' && position + 1 < text.size() && text[position + 1] == '\n';
        position += crLf ? 2 : 1;
        lineStart = position;
    }
    if (lineStart < text.size()) {
        visit(text.sliced(lineStart));
    }
}

QByteArrayList SplitLines(const QByteArray& text);

// Every line followed by CR LF, the line ending of every file the program writes.
QByteArray JoinLinesCrLf(const QByteArrayList& lines);

}  // namespace quilmar
