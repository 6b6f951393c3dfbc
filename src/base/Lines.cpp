#include "base/Lines.h"

namespace quilmar {

QByteArrayList SplitLines(const QByteArray& text) {
    QByteArrayList lines;
    qsizetype lineStart = 0;
    qsizetype position = 0;
    while (position < text.size()) {
        const char byte = text[position];
        if (byte != '\r' && byte != '\n') {
            ++position;
            continue;
        }
        lines.append(text.mid(lineStart, position - lineStart));
        const bool crLf = byte == '\r' && position + 1 < text.size() && text[position + 1] == '\n';
        position += crLf ? 2 : 1;
        lineStart = position;
    }
    if (lineStart < text.size()) {
        lines.append(text.mid(lineStart));
    }
    return lines;
}

QByteArray JoinLinesCrLf(const QByteArrayList& lines) {
    qsizetype total = 0;
    for (const QByteArray& line : lines) {
        total += line.size() + 2;
    }
    QByteArray text;
    text.reserve(total);
    for (const QByteArray& line : lines) {
        text.append(line);
        text.append(kLineEnd);
    }
    return text;
}

}  // namespace quilmar
