#include "base/Lines.h"

#include <algorithm>
#include <cstring>

namespace quilmar {

qsizetype LineBreakScanner::next(qsizetype from) {
    nextCr_ = refreshed(nextCr_, '\r', from);
    nextLf_ = refreshed(nextLf_, '\n', from);
    return std::min(nextCr_, nextLf_);
}

qsizetype LineBreakScanner::refreshed(qsizetype known, char byte, qsizetype from) const {
    if (known >= from) {
        return known;
    }
    const void* found =
        std::memchr(text_.data() + from, byte, static_cast<std::size_t>(text_.size() - from));
    return found != nullptr ? static_cast<const char*>(found) - text_.data() : text_.size();
}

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
