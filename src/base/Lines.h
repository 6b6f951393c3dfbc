#pragma once

#include <QByteArray>
#include <QByteArrayList>
#include <QByteArrayView>

namespace quilmar {

inline constexpr char kLineEnd[] = "\r\n";

// Finds the line breaks of a text with memchr rather than byte by byte. The next CR and the
// next LF are each remembered, so a text holding only one kind is still scanned once.
class LineBreakScanner {
public:
    explicit LineBreakScanner(QByteArrayView text) : text_(text) {}

    // The position of the first CR or LF at or after from; the text's size when there is none.
    qsizetype next(qsizetype from);

private:
    qsizetype refreshed(qsizetype known, char byte, qsizetype from) const;

    QByteArrayView text_;
    qsizetype nextCr_ = -1;
    qsizetype nextLf_ = -1;
};

// Visits the lines of a text, split at CR LF, LF or a lone CR, without copying them. A final
// line break does not start another line, so "a\r\nb\r\n" and "a\r\nb" both give two lines.
template <typename Visit>
void ForEachLine(QByteArrayView text, Visit&& visit) {
    LineBreakScanner breaks(text);
    qsizetype lineStart = 0;
    while (lineStart < text.size()) {
        const qsizetype lineEnd = breaks.next(lineStart);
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
