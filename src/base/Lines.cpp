/*
 * Fills the line-break scanner's sixteen-byte blocks, and splits and joins lines. The header's
 * ForEachLine drives load through next, and SplitLines copies each line it visits.
 */
#include "base/Lines.h"

#include <algorithm>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace quilmar {

void LineBreakScanner::load(qsizetype from) {
    const char* const data = text_.data();
    blockStart_ = from;
    breaks_ = 0;
#if defined(__SSE2__)
    // Only a block whose sixteen bytes all lie inside the text is read in one load, so the load
    // never reads past the end. Bit i of the mask stands for byte from+i.
    if (from + kBlockBytes <= text_.size()) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + from));
        const __m128i cr = _mm_cmpeq_epi8(bytes, _mm_set1_epi8('\r'));
        const __m128i lf = _mm_cmpeq_epi8(bytes, _mm_set1_epi8('\n'));
        breaks_ = static_cast<unsigned>(_mm_movemask_epi8(_mm_or_si128(cr, lf)));
        return;
    }
#endif
    // Near the end the block is shorter: with 20 bytes and from at 16, only bits 0 to 3 can be
    // set.
    const qsizetype end = std::min(text_.size(), from + kBlockBytes);
    for (qsizetype at = from; at < end; ++at) {
        if (data[at] == '\r' || data[at] == '\n') {
            breaks_ |= 1U << (at - from);
        }
    }
}

QByteArrayList SplitLines(const QByteArray& text) {
    QByteArrayList lines;
    ForEachLine(text, [&lines](QByteArrayView line) { lines.append(line.toByteArray()); });
    return lines;
}

QByteArray JoinLinesCrLf(const QByteArrayList& lines) {
    qsizetype total = 0;
    for (const QByteArray& line : lines) {
        // Two more bytes per line for the CR LF appended below.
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
