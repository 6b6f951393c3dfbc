#include "base/Lines.h"

namespace quilmar {

QByteArrayList SplitLines(const QByteArray& text) {
    QByteArrayList lines;
    ForEachLine(text, [&lines](QByteArrayView line) { lines.append(line.toByteArray()); });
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
