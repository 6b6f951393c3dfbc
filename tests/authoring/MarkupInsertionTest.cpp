/*
 * Tests InsertMarkup, which takes the text, the caret, the anchor, a mode and a markup string and
 * returns a TextEdit: one replacement plus the caret's new position. applied() performs that edit
 * on a copy and marks the caret with "|", so each case states its result as one string. Title mode
 * adds "[]" above the first line, LineStart puts the markup at the start of the caret's line, and
 * Caret replaces the selection.
 */
#include "authoring/MarkupInsertion.h"

#include <gtest/gtest.h>

namespace quilmar {
namespace {

struct InsertionCase {
    const char* name;
    QString text;
    qsizetype caret;
    qsizetype anchor;
    InsertMode mode;
    QString markup;
    QString expectedText;  // with "|" where the caret ends
};

// Replaces removeLength characters at position with insert, then marks caretAfter, which counts
// positions in the edited text.
QString applied(const QString& text, const TextEdit& edit) {
    QString result = text;
    result.replace(edit.position, edit.removeLength, edit.insert);
    return result.insert(edit.caretAfter, QLatin1Char('|'));
}

void expectInsertions(const std::vector<InsertionCase>& cases) {
    for (const InsertionCase& c : cases) {
        SCOPED_TRACE(c.name);
        const TextEdit edit = InsertMarkup(c.text, c.caret, c.anchor, c.mode, c.markup);
        EXPECT_EQ(applied(c.text, edit), c.expectedText);
    }
}

const QString kText = QStringLiteral("[T]\nВопрос\nОтвет");  // lines start at 0, 4 and 11

// Title mode ignores both the caret and the markup: it always puts "[]" with the caret inside it,
// followed by a line break only when there is text below.
TEST(InsertMarkupTest, TitleGoesAboveTheFirstLine) {
    expectInsertions({
        {"existing text", kText, 8, 8, InsertMode::Title, {}, "[|]\n" + kText},
        {"caret at the start", kText, 0, 0, InsertMode::Title, {}, "[|]\n" + kText},
        {"empty text", "", 0, 0, InsertMode::Title, {}, "[|]"},
    });
}

TEST(InsertMarkupTest, LineStartPutsTheMarkupBeforeTheCaretsLine) {
    expectInsertions({
        {"caret mid-line", kText, 7, 7, InsertMode::LineStart, "{Q}", "[T]\n{Q}|Вопрос\nОтвет"},
        {"caret at the line start", kText, 4, 4, InsertMode::LineStart, "{Q=fact}",
         "[T]\n{Q=fact}|Вопрос\nОтвет"},
        {"caret at the line end", kText, 10, 10, InsertMode::LineStart, "{A}",
         "[T]\n{A}|Вопрос\nОтвет"},
        {"first line", kText, 2, 2, InsertMode::LineStart, "{P}", "{P}|[T]\nВопрос\nОтвет"},
        {"last line", kText, 16, 16, InsertMode::LineStart, "{N}", "[T]\nВопрос\n{N}|Ответ"},
        {"empty last line", "[T]\n", 4, 4, InsertMode::LineStart, "{S}", "[T]\n{S}|"},
        {"a selection is kept", kText, 13, 5, InsertMode::LineStart, "{A}",
         "[T]\nВопрос\n{A}|Ответ"},
    });
}

// The selection is removed whichever way it runs, even across lines. A caret beyond the text is
// treated as the text's end.
TEST(InsertMarkupTest, CaretModeReplacesTheSelection) {
    expectInsertions({
        {"no selection", kText, 7, 7, InsertMode::Caret, "some=", "[T]\nВопsome=|рос\nОтвет"},
        {"forward selection", kText, 10, 4, InsertMode::Caret, "type=", "[T]\ntype=|\nОтвет"},
        {"backward selection", kText, 4, 10, InsertMode::Caret, "type=", "[T]\ntype=|\nОтвет"},
        {"selection over lines", kText, 2, 13, InsertMode::Caret, "to=", "[Tto=|вет"},
        {"caret past the end", kText, 99, 99, InsertMode::Caret, "from=", kText + "from=|"},
    });
}

}  // namespace
}  // namespace quilmar
