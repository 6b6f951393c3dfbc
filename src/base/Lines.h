#pragma once

#include <QByteArray>
#include <QByteArrayList>
#include <QByteArrayView>

#include <bit>

namespace quilmar {

inline constexpr char kLineEnd[] = "\r\n";

// Finds the line breaks (CR or LF) of a text a block of sixteen bytes at a time: a block's
// breaks are all found at once and handed out one by one, as lines are often shorter than a
// block.
class LineBreakScanner {
public:
    explicit LineBreakScanner(QByteArrayView text) : text_(text) {}

    // The position of the first CR or LF at or after from; the text's size when there is none.
    qsizetype next(qsizetype from) {
        while (from < text_.size()) {
            if (from < blockStart_ || from >= blockStart_ + kBlockBytes) {
                load(from);
            }
            const unsigned pending = breaks_ >> (from - blockStart_);
            if (pending != 0) {
                return from + std::countr_zero(pending);
            }
            from = blockStart_ + kBlockBytes;
        }
        return text_.size();
    }

private:
    static constexpr qsizetype kBlockBytes = 16;

    // Makes the block start at from, with a bit set in breaks_ for each CR or LF in it.
    void load(qsizetype from);

    QByteArrayView text_;
    qsizetype blockStart_ = -kBlockBytes;
    unsigned breaks_ = 0;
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
