#pragma once

#include <QString>

namespace quilmar {

enum class InsertMode {
    Title,      // a new line "[]" above the first, caret between the brackets
    LineStart,  // the markup in front of the caret's line, caret right after it
    Caret,      // the markup replaces the selection or goes in at the caret
};

// One edit of the memo's plain text (lines joined by '\n', positions in QChar units), so the
// window applies it through a text cursor and undo keeps working.
struct TextEdit {
    qsizetype position = 0;      // where the edit starts
    qsizetype removeLength = 0;  // characters replaced
    QString insert;              // text put there
    qsizetype caretAfter = 0;    // caret position afterwards

    bool operator==(const TextEdit&) const = default;
};

// caret and anchor: the memo's cursor position and selection anchor.
TextEdit InsertMarkup(const QString& text, qsizetype caret, qsizetype anchor, InsertMode mode,
                      const QString& markup);

}  // namespace quilmar
