/*
 * Tests CheckTestText, which takes the lines of a test text and returns a TestTextCheck holding an
 * error flag and a CP1251-encoded message. Most tests are tables of CheckCase rows run by
 * expectMessages, which decodes the message and compares it with the expected text. An empty
 * expected message means the text must pass. The groups cover the title line, faults tied to one
 * line (the message names that line), count faults tied to a question (the message names the line
 * of its {Q}), what counts as an answer line, which question is reported when several are faulty,
 * and a text of 200 000 lines.
 */
#include "authoring/TestTextCheck.h"

#include "base/Cp1251.h"
#include "content/Markup.h"

#include <gtest/gtest.h>

#include <initializer_list>

namespace quilmar {
namespace {

// Builds the list from a brace list, so string literals and QByteArray values such as kTitle can
// be mixed in one row.
QByteArrayList markup(std::initializer_list<QByteArray> lines) { return QByteArrayList(lines); }

// Encodes UTF-16 text into the CP1251 bytes that CheckTestText reads.
QByteArray cp(const char16_t* text) { return Cp1251(text); }

const QByteArray kTitle = "[T]";
// One over the 500-character limit. Each 'x' is one byte in CP1251, so the byte count is the
// character count.
const QByteArray kLongText(501, 'x');
// Exactly at the limit, so it must pass where kLongText fails.
const QByteArray kLongestText(500, 'x');

// Decodes a CP1251 message so it can be compared with the UTF-16 expectations.
QString readable(const QByteArray& message) { return FromCp1251(message); }

// One table row: a trace name, the lines to check, and the expected message.
struct CheckCase {
    const char* name;
    QByteArrayList lines;
    const char16_t* message;  // empty when the text is sound
};

void expectMessages(const std::vector<CheckCase>& cases) {
    for (const CheckCase& c : cases) {
        SCOPED_TRACE(c.name);
        const TestTextCheck result = CheckTestText(c.lines);
        const QString expected = QString::fromUtf16(c.message);
        // The flag and the message must agree. A message without the flag, or the flag without a
        // message, fails here.
        EXPECT_EQ(result.errorFound, !expected.isEmpty());
        EXPECT_EQ(readable(result.message), expected);
    }
}

constexpr char16_t kTitleFault[] = u"Строка 1: Не указано, или неверно указано название теста";

TEST(CheckTestTextTest, TitleFaultsEndTheCheck) {
    const QByteArray faultyQuestion = "{Q}";
    expectMessages({
        {"no line at all", {}, kTitleFault},
        {"empty brackets", markup({"[]", faultyQuestion}), kTitleFault},
        {"no brackets", markup({"T", faultyQuestion}), kTitleFault},
        {"opening bracket only", markup({"[T", faultyQuestion}), kTitleFault},
        {"a lone opening bracket", markup({"["}), kTitleFault},
        {"closing bracket only", markup({"T]"}), kTitleFault},
        {"empty first line", markup({"", kTitle}), kTitleFault},
        {"title alone", markup({kTitle}), u""},
        {"one-character title", markup({"[x]"}), u""},
    });
}

TEST(CheckTestTextTest, LineChecksNameTheLine) {
    expectMessages({
        {"L1 bare {Q}", markup({kTitle, "{Q}", "{A}a", "b"}),
         u"Строка 2: Обозначение вопроса {Q} без текста вопроса"},
        {"L3 right answer of 501 characters", markup({kTitle, "{Q}q", "{A}" + kLongText, "b"}),
         u"Строка 3: Длина верного ответа {A} в этом типе вопроса превышает 500 символов с "
         u"пробелами. Рекомендуется уменьшить длину вопроса"},
        {"L3 right answer of 500 characters", markup({kTitle, "{Q}q", "{A}" + kLongestText, "b"}),
         u""},
        {"L3 in multiple choice", markup({kTitle, "{Q=multiple}q", "a", "{A}" + kLongText}),
         u"Строка 4: Длина верного ответа {A} в этом типе вопроса превышает 500 символов с "
         u"пробелами. Рекомендуется уменьшить длину вопроса"},
        {"L4 answer of 501 characters", markup({kTitle, "{Q=order}q", "a", kLongText}),
         u"Строка 4: Длина варианта ответа в этом типе вопроса превышает 500 символов с "
         u"пробелами. Рекомендуется уменьшить длину вопроса"},
        {"L4 answer of 100 000 characters",
         markup({kTitle, "{Q}q", "{A}a", QByteArray(100000, 'y')}),
         u"Строка 4: Длина варианта ответа в этом типе вопроса превышает 500 символов с "
         u"пробелами. Рекомендуется уменьшить длину вопроса"},
        {"L4 answer of 500 characters", markup({kTitle, "{Q}q", "{A}a", kLongestText}), u""},
        {"L4 not for a line opening with {", markup({kTitle, "{Q}q", "{A}a", "{" + kLongText}),
         u""},
        {"L4 not for input", markup({kTitle, "{Q=input}q", kLongText}), u""},
        {"L4 not for match", markup({kTitle, "{Q=match}q", "a=1", "b=" + kLongText}), u""},
        {"L5 bare {A} in single", markup({kTitle, "{Q}q", "{A}", "b"}),
         u"Строка 3: Обозначение верного ответа {A} без текста ответа"},
        {"L5 bare {A} in fact", markup({kTitle, "{Q=fact}q", "{A}"}),
         u"Строка 3: Обозначение верного ответа {A} без текста ответа"},
        {"L6 in order", markup({kTitle, "{Q=order}q", "a", "{A}b"}),
         u"Строка 4: Обозначение верного ответа {A} в этом типе вопроса недопустимо"},
        {"L6 in match", markup({kTitle, "{Q=match}q", "{A}a=1", "b=2"}),
         u"Строка 3: Обозначение верного ответа {A} в этом типе вопроса недопустимо"},
        {"L6 replaces L3 on the same line", markup({kTitle, "{Q=order}q", "a", "{A}" + kLongText}),
         u"Строка 4: Обозначение верного ответа {A} в этом типе вопроса недопустимо"},
        {"L7 bare {P}", markup({kTitle, "{Q=match}q", "{P}", "a=1", "b=2"}),
         u"Строка 3: Обозначение изображения {P} без имени файла"},
        {"L8 bare {S}", markup({kTitle, "{Q=input}q", "{S}", "a"}),
         u"Строка 3: Обозначение параметров вопроса {S} без параметров"},
        {"L9 bare {N}", markup({kTitle, "{Q=range}q", "1<>2", "{N}"}),
         u"Строка 4: Обозначение примечания {N} без текста примечания"},
        {"L10 notes in multiple choice", markup({kTitle, "{Q=multiple}q", "{A}a", "{N}n", "b"}),
         u"Строка 4: Примечание в этом типе вопроса недопустимо"},
        {"L10 for a bare {N} in single choice", markup({kTitle, "{Q}q", "{A}a", "b", "{N}"}),
         u"Строка 5: Примечание в этом типе вопроса недопустимо"},
        {"the last faulty line wins", markup({kTitle, "{Q=input}q", "{P}", "a", "{S}"}),
         u"Строка 5: Обозначение параметров вопроса {S} без параметров"},
    });
}

// For every question kind, the tag followed by text passes, and the bare tag is reported with the
// tag quoted exactly as written.
TEST(CheckTestTextTest, BareLongTagOfEveryKind) {
    const std::pair<QByteArray, QByteArrayList> soundAnswers[] = {
        {"{Q=single}", {"{A}a", "b"}}, {"{Q=multiple}", {"{A}a", "b"}}, {"{Q=input}", {"a"}},
        {"{Q=range}", {"1<>2"}},       {"{Q=belong}", {"1<>2"}},        {"{Q=order}", {"a", "b"}},
        {"{Q=match}", {"a=1", "b=2"}}, {"{Q=fact}", {"true"}},
    };
    for (const auto& [tag, answers] : soundAnswers) {
        SCOPED_TRACE(tag.toStdString());
        // Appending a QByteArrayList concatenates the answer lines after the title and question
        // lines.
        EXPECT_FALSE(CheckTestText(QByteArrayList{kTitle, tag + "q"} + answers).errorFound);
        const TestTextCheck result = CheckTestText(QByteArrayList{kTitle, tag} + answers);
        // fromLatin1 is enough because every tag here is ASCII.
        EXPECT_EQ(readable(result.message), QStringLiteral("Строка 2: Обозначение вопроса ") +
                                                QString::fromLatin1(tag) +
                                                QStringLiteral(" без текста вопроса"));
    }
}

TEST(CheckTestTextTest, CountChecksNameTheQuestion) {
    expectMessages({
        {"C1 two right answers of two", markup({kTitle, "", "{Q}q", "{A}a", "{A}b"}),
         u"Вопрос в строке 3: Более одного верного ответа в этом типе вопроса недопустимо"},
        {"C1 runs after a line fault", markup({kTitle, "{Q}q", "{A}", "{A}b", "c"}),
         u"Вопрос в строке 2: Более одного верного ответа в этом типе вопроса недопустимо"},
        {"C2 multiple choice without a right answer", markup({kTitle, "{Q=multiple}q", "a", "b"}),
         u"Вопрос в строке 2: Отсутствует верный вариант ответа"},
        {"C5 replaces C2 for one answer line", markup({kTitle, "{Q}q", "a"}),
         u"Вопрос в строке 2: В вопросе указан всего один ответ"},
        {"C4 replaces C2 for no answer", markup({kTitle, "{Q=multiple}q"}),
         u"Вопрос в строке 2: Отсутствуют варианты ответов"},
        {"C4 for single choice without answers", markup({kTitle, "{Q}q", "", "{P}p.png"}),
         u"Вопрос в строке 2: Отсутствуют варианты ответов"},
        {"C4 for input", markup({kTitle, "{Q=input}q", "{N}n"}),
         u"Вопрос в строке 2: Отсутствуют варианты ответов"},
        {"C3 six answers in single choice",
         markup({kTitle, "{Q}q", "{A}a", "b", "c", "d", "e", "f"}),
         u"Вопрос в строке 2: Более пяти ответов в этом типе вопроса недопустимо"},
        {"C3 six answers in order", markup({kTitle, "{Q=order}q", "a", "b", "c", "d", "e", "f"}),
         u"Вопрос в строке 2: Более пяти ответов в этом типе вопроса недопустимо"},
        {"five answers in order", markup({kTitle, "{Q=order}q", "a", "b", "c", "d", "e"}), u""},
        {"C5 one pair in match", markup({kTitle, "{Q=match}q", "a=1"}),
         u"Вопрос в строке 2: В вопросе указан всего один ответ"},
        {"C6 two lines in fact", markup({kTitle, "{Q=fact}q", "true", "false"}),
         u"Вопрос в строке 2: Более одной строки ответа в этом типе вопроса недопустимо"},
        {"C6 in belong", markup({kTitle, "{Q=belong}q", "1<>2", "{A}3<>4"}),
         u"Вопрос в строке 2: Более одной строки ответа в этом типе вопроса недопустимо"},
        {"a line fault keeps C2 to C5 from running", markup({kTitle, "{Q=multiple}q", "{N}n"}),
         u"Строка 3: Примечание в этом типе вопроса недопустимо"},
        {"right answers are allowed in input", markup({kTitle, "{Q=input}q", "{A}a"}), u""},
        {"several right answers in multiple choice",
         markup({kTitle, "{Q=multiple}q", "{A}a", "{A}b"}), u""},
    });
}

// Lines starting with "//" are skipped entirely, even when a tag follows, but "//" after text
// leaves the line an answer. {P}, {S} and {N} lines, and empty lines, are not answers. A line of
// spaces is an answer. Tags are matched in letter case, so "{q}b" is an answer. Lines before the
// first {Q} are not checked.
TEST(CheckTestTextTest, WhatCountsAsAnAnswer) {
    expectMessages({
        {"//{A} is an empty line", markup({kTitle, "{Q}q", "{A}a", "//{A}b", "c"}), u""},
        {"a comment is no answer", markup({kTitle, "{Q=order}q", "a", "//b"}),
         u"Вопрос в строке 2: В вопросе указан всего один ответ"},
        {"//{N} is no notes line", markup({kTitle, "{Q=multiple}q", "{A}a", "b", "//{N}n"}), u""},
        {"a comment after text stays an answer", markup({kTitle, "{Q=fact}q", "true", "x//y"}),
         u"Вопрос в строке 2: Более одной строки ответа в этом типе вопроса недопустимо"},
        {"picture, parameter and notes lines are no answers",
         markup({kTitle, "{Q=input}q", "{P}p.png", "{S}register=yes", "{N}n", "a"}), u""},
        {"a line of spaces is an answer", markup({kTitle, "{Q=order}q", "a", "  "}), u""},
        {"empty lines are no answers", markup({kTitle, "{Q=match}q", "a=1", "", ""}),
         u"Вопрос в строке 2: В вопросе указан всего один ответ"},
        {"a tag in other letter case is an answer", markup({kTitle, "{Q=order}q", "a", "{q}b"}),
         u""},
        {"the header is not examined", markup({kTitle, "{A}", "{P}", "{N}", "Version=2.35"}), u""},
        {"a test without questions", markup({kTitle, "", "Version=2.35", "//comment"}), u""},
    });
}

// Checking stops at the first faulty question. A question's lines end where the next {Q} begins,
// so "true" belongs only to the fact question in the last case.
TEST(CheckTestTextTest, OnlyTheFirstFaultyQuestionIsReported) {
    expectMessages({
        {"two faulty questions", markup({kTitle, "{Q}q", "a", "{Q=fact}", "true"}),
         u"Вопрос в строке 2: В вопросе указан всего один ответ"},
        {"a sound question before a faulty one",
         markup({kTitle, "{Q}q", "{A}a", "b", "", "{Q=fact}", "true"}),
         u"Строка 6: Обозначение вопроса {Q=fact} без текста вопроса"},
        {"the block ends at the next question",
         markup({kTitle, "{Q=fact}q", "true", "{Q}r", "{A}a", "b"}), u""},
    });
}

TEST(CheckTestTextTest, WalksALongTextToItsEnd) {
    // Starting from 2 lines and adding 5 per pass, the loop stops at 200 002 lines. That is 40 000
    // sound single-choice questions with a non-ASCII question text.
    QByteArrayList lines = {kTitle, "Version=2.35"};
    while (lines.size() < 200000) {
        lines.append({"", "{Q}" + cp(u"Вопрос"), "{A}a", "b", "c"});
    }
    EXPECT_FALSE(CheckTestText(lines).errorFound);
    // The appended order question has a single answer, so the count check must fire at the very
    // end of the long text.
    lines.append({"{Q=order}q", "a"});
    EXPECT_EQ(readable(CheckTestText(lines).message),
              QStringLiteral("Вопрос в строке ") + QString::number(lines.size() - 1) +
                  QStringLiteral(": В вопросе указан всего один ответ"));
}

}  // namespace
}  // namespace quilmar
