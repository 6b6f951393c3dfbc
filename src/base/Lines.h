#pragma once

#include <QByteArray>
#include <QByteArrayList>
#include <QByteArrayView>

namespace quilmar {

inline constexpr char kLineEnd[] = "\r\n";

// The position of the first CR or LF at or after from; the text's size when there is none.
// Both bytes are looked for in one pass, sixteen at a time where the processor allows.
qsizetype NextLineBreak(QByteArrayView text, qsizetype from);

// Visits the lines of a text, split at CR LF, LF or a lone CR, without copying them. A final
// line break does not start another line, so "a\r\nb\r\n" and "a\r\nb" both give two lines.
template <typename Visit>
void ForEachLine(QByteArrayView text, Visit&& visit) {
    qsizetype lineStart = 0;
    while (lineStart < text.size()) {
        const qsizetype lineEnd = NextLineBreak(text, lineStart);
        visit(text.sliced(lineStart, lineEnd - lineStart));
        if (lineEnd == text.size()) {
            return;
        }
        const bool crLf =
            text[lineEnd] == '\r' && lineEnd + 1 < text.size() && text[lineEnd + 1] == '\n';
        lineStart = lineEnd + (crLf ? 2 : 1);
    }
}

QByteArrayList SplitLines(const QByteArray& text);

// Every line followed by CR LF, the line ending of every file the program writes.
QByteArray JoinLinesCrLf(const QByteArrayList& lines);

}  // namespace quilmar
