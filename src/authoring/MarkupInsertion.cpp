/*
 * Computes one edit of the memo for inserting markup. Caret and anchor are clamped into the text,
 * then the mode picks one of three edits: a title line at the very start, the markup at the start
 * of the caret's line, or the markup in place of the selection.
 */
#include "authoring/MarkupInsertion.h"

#include <algorithm>

namespace quilmar {
namespace {

constexpr char16_t kEmptyTitle[] = u"[]";

TextEdit titleEdit(const QString& text) {
    // An empty text gets the title alone, not a title followed by an empty line.
    QString line = QString::fromUtf16(kEmptyTitle);
    if (!text.isEmpty()) {
        line.append(QLatin1Char('\n'));
    }
    // Nothing is removed, and the caret lands at 1, between the two brackets.
    return {0, 0, line, 1};
}

TextEdit lineStartEdit(const QString& text, qsizetype caret, const QString& markup) {
    // lastIndexOf gives -1 on the first line, so lineStart becomes 0. Example: text "ab\ncd" with
    // caret 4 finds the '\n' at 2, so lineStart is 3.
    const qsizetype lineStart = caret == 0 ? 0 : text.lastIndexOf(QLatin1Char('\n'), caret - 1) + 1;
    return {lineStart, 0, markup, lineStart + markup.size()};
}

TextEdit caretEdit(qsizetype caret, qsizetype anchor, const QString& markup) {
    const qsizetype start = std::min(caret, anchor);
    return {start, std::abs(caret - anchor), markup, start + markup.size()};
}

}  // namespace

TextEdit InsertMarkup(const QString& text, qsizetype caret, qsizetype anchor, InsertMode mode,
                      const QString& markup) {
    caret = std::clamp<qsizetype>(caret, 0, text.size());
    anchor = std::clamp<qsizetype>(anchor, 0, text.size());
    switch (mode) {
        case InsertMode::Title:
            return titleEdit(text);
        case InsertMode::LineStart:
            return lineStartEdit(text, caret, markup);
        case InsertMode::Caret:
            return caretEdit(caret, anchor, markup);
    }
    return {};
}

}  // namespace quilmar
