/*
 * Tests TextEditorSession and the free helpers beside it. The session tracks the attached file,
 * unsaved changes, the window caption and the folder that file dialogs open in. textChanged marks
 * the text as changed. attachFile names the file and marks the text as saved. reset drops the file
 * and the changes but keeps the dialog folder. The helpers encode editor lines to CP1251, build
 * the prompts shown to the author, and decide whether the text is checked while typing.
 */
#include "authoring/TextEditorSession.h"

#include "base/Cp1251.h"
#include "support/TempFolder.h"

#include <QFileInfo>

#include <gtest/gtest.h>

namespace quilmar {
namespace {

const QString kTests = QStringLiteral("/program/Tests");

TEST(TextEditorSessionTest, ANewTextHasNoFileAndNothingToLose) {
    TextEditorSession session(kTests);
    EXPECT_TRUE(session.editorSaved());
    EXPECT_TRUE(session.editorFile().isEmpty());
    EXPECT_EQ(session.caption(), QStringLiteral("Редактор тестов (текстовый режим)"));
    EXPECT_FALSE(session.asksBeforeDiscarding(false));
}

TEST(TextEditorSessionTest, OnlyAChangedTextThatIsNotEmptyAsksBeforeItIsDiscarded) {
    TextEditorSession session(kTests);
    session.textChanged();
    // A changed text with no file asks. Passing true suppresses the question even after a change.
    EXPECT_TRUE(session.asksBeforeDiscarding(false));
    EXPECT_FALSE(session.asksBeforeDiscarding(true));
    session.attachFile(QStringLiteral("/t/a.qlm"));
    // Attaching a file counts as saving, so the earlier change is no longer at risk.
    EXPECT_FALSE(session.asksBeforeDiscarding(false));
    session.textChanged();
    session.reset();
    EXPECT_FALSE(session.asksBeforeDiscarding(false));
    EXPECT_TRUE(session.editorFile().isEmpty());
}

TEST(TextEditorSessionTest, DialogsStartInTestsUntilOneOfThemChoseAFile) {
    TextEditorSession session(kTests);
    EXPECT_EQ(session.dialogFolder(), kTests);
    // Only the folder part of the chosen path is kept. Reset does not bring kTests back.
    session.rememberFolderOf(QStringLiteral("/home/author/тесты/a.qlm"));
    EXPECT_EQ(session.dialogFolder(), QStringLiteral("/home/author/тесты"));
    session.reset();
    EXPECT_EQ(session.dialogFolder(), QStringLiteral("/home/author/тесты"));
}

TEST(TextEditorSessionTest, ProposesTheTextsFileOrItsTitleAsAFileName) {
    struct Case {
        const char16_t* titleLine;
        const char16_t* proposed;
    };
    // The title's brackets are stripped. Double quotes and guillemets become single quotes. Slash,
    // colon and question mark are dropped, and trailing spaces are trimmed. Without brackets, the
    // first and last characters are still cut off, as "Без скобок" gives "ез скобо". An empty or
    // bracket-only title gives just ".qlm".
    const Case cases[] = {
        {u"[Новый тест]", u"Новый тест.qlm"},
        {u"[Тест: \"Физика/Химия\" или «Био»? ]", u"Тест 'ФизикаХимия' или 'Био'.qlm"},
        {u"[", u".qlm"},
        {u"", u".qlm"},
        {u"Без скобок", u"ез скобо.qlm"},
    };
    TextEditorSession session(kTests);
    for (const Case& c : cases) {
        EXPECT_EQ(session.proposedFileName(QString::fromUtf16(c.titleLine)),
                  QString::fromUtf16(c.proposed))
            << QString::fromUtf16(c.titleLine).toStdString();
    }
    session.attachFile(QStringLiteral("/t/Свой.qlm"));
    // Once a file is attached, its full path is proposed whatever the title says.
    EXPECT_EQ(session.proposedFileName(QStringLiteral("[Другой]")), QStringLiteral("/t/Свой.qlm"));
    EXPECT_EQ(session.caption(), QStringLiteral("Редактор тестов (текстовый режим) - Свой.qlm"));
}

TEST(TextEditorSessionTest, AsksBeforeReplacingOnlyAnotherExistingFile) {
    test::TempFolder folder;
    const QString own = folder.write(QStringLiteral("свой.qlm"), "x");
    const QString other = folder.write(QStringLiteral("другой.qlm"), "x");
    TextEditorSession session(kTests);
    // Without an attached file, any existing file asks before it is replaced, and a missing file
    // does not ask.
    EXPECT_TRUE(session.asksBeforeReplacing(own));
    EXPECT_FALSE(session.asksBeforeReplacing(folder.path(QStringLiteral("новый.qlm"))));
    session.attachFile(own);
    EXPECT_FALSE(session.asksBeforeReplacing(own));
    EXPECT_TRUE(session.asksBeforeReplacing(other));
}

TEST(EditorFileLinesTest, RefusesTheFirstLineACodePageCannotHold) {
    // Ё, №, the dash and guillemets all fit CP1251, so every line is encoded.
    const EditorFileLines sound = EncodeEditorLines({"[Тест]", "", "{A}Ёж №1 — «да»"});
    ASSERT_TRUE(sound.lines.has_value());
    EXPECT_EQ(*sound.lines, QByteArrayList({Cp1251(u"[Тест]"), "", Cp1251(u"{A}Ёж №1 — «да»")}));

    const EditorFileLines refused = EncodeEditorLines({"[Тест]", "2 × 2", "✓", "ok"});
    EXPECT_FALSE(refused.lines.has_value());
    EXPECT_EQ(refused.unwritableLine, 2);
}

TEST(EditorMessagesTest, QuestionsAndMessagesReadAsTheAuthorSeesThem) {
    // The message gets a final period and is framed with CRLF pairs.
    EXPECT_EQ(SaveDespiteErrorQuestion(Cp1251(u"Строка 1: Не указано")),
              QStringLiteral("В тесте обнаружена следующая ошибка:\r\n\r\nСтрока 1: Не указано."
                             "\r\n\r\nВсе равно сохранить тест?"));
    EXPECT_EQ(UnsavedChangesQuestion(), QStringLiteral("Сохранить изменения в текущем тесте?"));
    EXPECT_TRUE(UnwritableLineMessage(12).startsWith(QStringLiteral("Строка 12 ")));
}

TEST(LiveCheckTest, RunsBelowAThousandLines) {
    // Texts of fewer than 1000 lines are checked live. At exactly 1000 they are not.
    EXPECT_TRUE(ChecksLive(1));
    EXPECT_TRUE(ChecksLive(999));
    EXPECT_FALSE(ChecksLive(1000));
}

}  // namespace
}  // namespace quilmar
