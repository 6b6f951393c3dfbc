/*
 * Pins down the line-level parsing of test markup: question tags such as {Q=fact}, key=value
 * lookup inside a line, separator normalisation, '//' comment stripping, the header reader that
 * fills a TestHeader line by line, and per-question parameters. Most inputs go through Cp1251
 * first because the parsers work on Windows-1251 bytes, and key matching ignores letter case in
 * Latin and Cyrillic alike. The header cases show that the first usable value of a field wins,
 * that a Russian key overrides its English twin on the same line, and that stop() ends all
 * reading.
 */
#include "content/Markup.h"

#include "base/Cp1251.h"
#include "content/TestParameters.h"

#include <QList>

#include <gtest/gtest.h>

namespace quilmar {
namespace {

// length is how many bytes the tag takes, e.g. "{Q=single}" is 10 and "{Q}" is 3. Matching is
// exact: a capital Q, lower-case kind names, no leading space and a closing brace.
TEST(ParseQuestionTagTest, RecognisesTheNineTagsExactly) {
    struct Case {
        const char* line;
        std::optional<QuestionKind> kind;
        int length;
    };
    const Case cases[] = {
        {"{Q}Текст", QuestionKind::Single, 3},
        {"{Q=single}x", QuestionKind::Single, 10},
        {"{Q=multiple}", QuestionKind::Multiple, 12},
        {"{Q=input}x", QuestionKind::Input, 9},
        {"{Q=range}x", QuestionKind::Range, 9},
        {"{Q=belong}x", QuestionKind::Belong, 10},
        {"{Q=order}x", QuestionKind::Order, 9},
        {"{Q=match}x", QuestionKind::Match, 9},
        {"{Q=fact}x", QuestionKind::Fact, 8},
        {"{q}x", std::nullopt, 0},
        {"{Q=Fact}Земля круглая", std::nullopt, 0},
        {"{Q=Single}x", std::nullopt, 0},
        {" {Q}x", std::nullopt, 0},
        {"{Q", std::nullopt, 0},
        {"{Q=singl", std::nullopt, 0},
        {"", std::nullopt, 0},
    };
    for (const Case& testCase : cases) {
        const std::optional<QuestionTag> tag = ParseQuestionTag(testCase.line);
        ASSERT_EQ(tag.has_value(), testCase.kind.has_value()) << testCase.line;
        if (tag) {
            EXPECT_EQ(tag->kind, *testCase.kind) << testCase.line;
            EXPECT_EQ(tag->length, testCase.length) << testCase.line;
        }
    }
}

TEST(ParseQuestionTagTest, KindsHaveTheirNames) {
    EXPECT_EQ(QuestionKindName(QuestionKind::Single), QByteArray("single"));
    EXPECT_EQ(QuestionKindName(QuestionKind::Fact), QByteArray("fact"));
    EXPECT_EQ(QuestionKindTitle(QuestionKind::Belong),
              QStringLiteral("принадлежность к интервалу"));
}

TEST(FindKeyValueTest, FindsKeysAnywhereWithoutLetterCase) {
    struct Case {
        const char16_t* line;
        const char16_t* key;
        bool stopAtSemicolon;
        const char16_t* expected;
    };
    // The key is found as a case-folded substring, so 'group' matches inside 'subgroup' and 'от'
    // inside 'забот', and it must be followed directly by '='. The last occurrence counts
    // ('text=a; text=b' gives b); with stopAtSemicolon the value ends at ';' and is trimmed,
    // otherwise it runs to the line end. An empty key finds nothing.
    const Case cases[] = {
        {u"Group=Физика", u"group", false, u"Физика"},
        {u"GROUP = A", u"group", false, u""},  // the key must be followed by "=" directly
        {u"ГРУППА=Б", u"группа", false, u"Б"},
        {u"subgroup=x", u"group", false, u"x"},
        {u"забот=x", u"от", false, u"x"},
        {u"text=a; text=b", u"text", true, u"b"},
        {u"text=a; text=b", u"text", false, u"b"},
        {u"Time=01:30;Select=5", u"time", true, u"01:30"},
        {u"Select=5;Time=01:30", u"select", false, u"5;Time=01:30"},
        {u"type=2; тип=1", u"type", true, u"2"},
        {u"from=  от (число) ;to=до", u"from", true, u"от (число)"},
        {u"ЁЖ=1", u"ёж", false, u"1"},
        {u"key=", u"key", false, u""},
        {u"nothing here", u"key", false, u""},
        {u"x=1", u"", false, u""},
    };
    for (const Case& testCase : cases) {
        EXPECT_EQ(
            FindKeyValue(Cp1251(testCase.line), Cp1251(testCase.key), testCase.stopAtSemicolon),
            Cp1251(testCase.expected))
            << QString::fromUtf16(testCase.line).toStdString();
    }
}

TEST(NormaliseSeparatorsTest, SevenStepsInOrder) {
    struct Case {
        QByteArray text;
        QByteArray separator;
        QByteArray mark;
        bool addTrailing;
        bool addLeading;
        QByteArray expected;
    };
    // From these cases: one space on each side of a separator goes per pass, separators become the
    // mark, a single trailing separator is dropped, the text is trimmed, and marks are added at
    // the ends on request but not doubled, so "|a" becomes "|a|" and empty text becomes one "|".
    const Case cases[] = {
        {"a ;b;", ";", "|", true, true, "|a|b|"},
        {"a ;b;", ";", "|", false, false, "a|b"},
        {"a;;", ";", "|", false, false, "a|"},         // only one trailing separator goes
        {"a  ;  b", ";", "|", false, false, "a | b"},  // one space on each side per pass
        {"  x\\ny  ", "\\n", "\r\n", false, false, "x\r\ny"},
        {"x \\n y\\n", "\\n", "\r\n", false, false, "x\r\ny"},
        {"x\r\ny", "\r\n", "\\n", false, false, "x\\ny"},
        {"|a", ";", "|", true, true, "|a|"},
        {"", ";", "|", true, true, "|"},
    };
    for (const Case& testCase : cases) {
        EXPECT_EQ(NormaliseSeparators(testCase.text, testCase.separator, testCase.mark,
                                      testCase.addTrailing, testCase.addLeading),
                  testCase.expected)
            << testCase.text.constData();
    }
}

// The text is cut at the first '//' even inside a URL, and trimmed only when something was cut, so
// a line without '//' keeps its spaces.
TEST(StripCommentTest, CutsAtTheFirstDoubleSlashAndTrimsOnlyThen) {
    EXPECT_EQ(StripComment(Cp1251(u"group=Физика // раздел 1")), Cp1251(u"group=Физика"));
    EXPECT_EQ(StripComment("  Answer  "), QByteArray("  Answer  "));
    EXPECT_EQ(StripComment("See http://example.org"), QByteArray("See http:"));
    EXPECT_EQ(StripComment("//Time=00:10"), QByteArray());
}

TEST(TestHeaderReaderTest, FirstUsableValueWinsAndRussianKeysOverrideOnOneLine) {
    struct Case {
        const char* description;
        QList<const char16_t*> lines;
        TestHeader expected;
    };
    // Builds an expected TestHeader from the defaults plus whatever the lambda sets, so each case
    // names only the fields that differ.
    const auto header = [](auto&& edit) {
        TestHeader result;
        edit(result);
        return result;
    };
    // An out-of-range Enlarge such as 150, or a Description that expands to nothing, still counts
    // as set, so later lines are ignored and the default stays; an unparsable value such as 'abc'
    // leaves the field open for later lines.
    const Case cases[] = {
        {"comment removed first", {u"group=Физика // раздел 1"}, header([](TestHeader& h) {
             h.Group = Cp1251(u"Физика");
         })},
        {"Russian wins on one line", {u"GROUP=A группа=B"}, header([](TestHeader& h) {
             // Both keys are on one line; the Russian key's value replaces the one found for the
             // English key.
             h.Group = "B";
         })},
        {"first line wins", {u"Group=A", u"Group=B"}, header([](TestHeader& h) { h.Group = "A"; })},
        {"time stops at semicolon", {u"Time=01:30;Select=5"}, header([](TestHeader& h) {
             // Times are h:mm or h:mm:ss turned into seconds, 01:30 giving 5400 and 0:05:30 giving
             // 330; 24:00, a minute of 60, letters and four parts are skipped so a later line can
             // still set it.
             h.TimeLimit = 5400;
             h.Select = 5;
         })},
        {"select runs to the end", {u"Select=5;Time=01:30"}, header([](TestHeader& h) {
             // Select's value runs to the line end, so '5;Time=01:30' is no number and Select
             // stays at its default, while Time, which stops at ';', is still read.
             h.TimeLimit = 5400;
         })},
        {"enlarge out of range counts as set", {u"Enlarge=150", u"Enlarge=20"}, TestHeader{}},
        {"unusable enlarge leaves it open",
         {u"Enlarge=abc", u"Enlarge=20"},
         header([](TestHeader& h) { h.Enlarge = 20; })},
        {"time with seconds, then ignored",
         {u"Время=0:05:30", u"Time=01:00"},
         header([](TestHeader& h) { h.TimeLimit = 330; })},
        {"bad times are skipped",
         {u"Time=24:00", u"Time=1:60", u"Time=abc", u"Time=1:2:3:4", u"Time=00:45"},
         header([](TestHeader& h) { h.TimeLimit = 2700; })},
        {"description gets line breaks",
         {u"Примечание=Строка 1\\nСтрока 2", u"Description=other"},
         header([](TestHeader& h) { h.Description = Cp1251(u"Строка 1\r\nСтрока 2"); })},
        {"select stored as written", {u"Выбрать=-3"}, header([](TestHeader& h) { h.Select = -3; })},
        {"version", {u"Version=", u"Версия=2.35"}, header([](TestHeader& h) {
             // An empty value does not count, so the empty English Version leaves the field open
             // for the next line; an empty Russian key likewise hides its English twin on the same
             // line and leaves the field to later lines.
             h.Version = "2.35";
         })},
        {"empty Russian version hides the English one",
         {u"Version=1.0; Версия=", u"Version=2.35"},
         header([](TestHeader& h) { h.Version = "2.35"; })},
        {"empty Russian group hides the English one",
         {u"Group=A; группа=", u"Group=B"},
         header([](TestHeader& h) { h.Group = "B"; })},
        {"empty Russian time hides the English one",
         {u"Time=00:10; Время=", u"Time=00:20"},
         header([](TestHeader& h) { h.TimeLimit = 1200; })},
        {"empty Russian enlarge hides the English one",
         {u"Enlarge=20; Увеличение=", u"Enlarge=30"},
         header([](TestHeader& h) { h.Enlarge = 30; })},
        {"empty Russian select hides the English one",
         {u"Select=2; Выбрать=", u"Select=4"},
         header([](TestHeader& h) { h.Select = 4; })},
        {"empty Russian description hides the English one",
         {u"Description=A; Примечание=", u"Description=B"},
         header([](TestHeader& h) { h.Description = "B"; })},
        {"a written description is set even when it expands to nothing",
         {u"Description=\\n", u"Description=later"},
         TestHeader{}},
    };
    for (const Case& testCase : cases) {
        TestHeader result;
        TestHeaderReader reader;
        for (const char16_t* line : testCase.lines) {
            // Each line is passed through StripComment before reading, and one reader serves all
            // lines of a case.
            reader.readLine(StripComment(Cp1251(line)), result);
        }
        EXPECT_EQ(result, testCase.expected) << testCase.description;
    }
}

TEST(TestHeaderReaderTest, StopsAfterTheFirstQuestion) {
    TestHeader result;
    TestHeaderReader reader;
    // After stop(), readLine leaves the header unchanged.
    reader.stop();
    reader.readLine("Group=A", result);
    EXPECT_EQ(result, TestHeader{});
}

TEST(QuestionParamsTest, ReadsEachOptionInBothSpellings) {
    // An empty parameter string gives the defaults: type 1, case-insensitive, a single answer, and
    // Russian captions for true, false, from and to.
    const QuestionParams defaults = ParseQuestionParams("");
    EXPECT_EQ(defaults.type, 1);
    EXPECT_FALSE(defaults.caseSensitive);
    EXPECT_FALSE(defaults.severalAnswers);
    EXPECT_EQ(defaults.trueCaption, Cp1251(u"Да"));
    EXPECT_EQ(defaults.falseCaption, Cp1251(u"Нет"));
    EXPECT_EQ(defaults.fromCaption, Cp1251(u"от"));
    EXPECT_EQ(defaults.toCaption, Cp1251(u"до"));

    // Either spelling asking for type 2 gives 2 in these cases, and a value other than 1 or 2,
    // such as 3, falls back to 1.
    EXPECT_EQ(ParseQuestionParams(Cp1251(u"type=2; тип=1")).type, 2);
    EXPECT_EQ(ParseQuestionParams(Cp1251(u"type=1; тип=2")).type, 2);
    EXPECT_EQ(ParseQuestionParams("type=3").type, 1);
    // 'Yes' with a capital letter does not turn on case sensitivity, while the Russian 'да' does
    // even after 'register=no'.
    EXPECT_FALSE(ParseQuestionParams("register=Yes").caseSensitive);
    EXPECT_TRUE(ParseQuestionParams("register=yes").caseSensitive);
    EXPECT_TRUE(ParseQuestionParams(Cp1251(u"register=no; регистр=да")).caseSensitive);
    EXPECT_TRUE(ParseQuestionParams(Cp1251(u"НЕСКОЛЬКО=да")).severalAnswers);
    EXPECT_EQ(ParseQuestionParams("text=a; text=b").text, QByteArray("b"));
    EXPECT_EQ(ParseQuestionParams(Cp1251(u"text=a.txt; текст=b.htm")).text, QByteArray("b.htm"));
    // An empty Russian file value does not hide the English one here, unlike the header reader's
    // keys.
    EXPECT_EQ(ParseQuestionParams(Cp1251(u"file=doc.rtf; файл=")).file, QByteArray("doc.rtf"));
    const QuestionParams captions = ParseQuestionParams(Cp1251(u"true=Верно; false=Неверно"));
    EXPECT_EQ(captions.trueCaption, Cp1251(u"Верно"));
    EXPECT_EQ(captions.falseCaption, Cp1251(u"Неверно"));
    EXPECT_EQ(ParseQuestionParams(Cp1251(u"from=от (число); to=до (число)")).toCaption,
              Cp1251(u"до (число)"));
}

// Only the exact lower-case endings .txt and .htm count; .html, upper case and a plain caption do
// not.
TEST(QuestionParamsTest, AttachedTextFileIsRecognisedByItsExactEnding) {
    EXPECT_TRUE(NamesAttachedTextFile("text.txt"));
    EXPECT_TRUE(NamesAttachedTextFile("page.htm"));
    EXPECT_FALSE(NamesAttachedTextFile("page.html"));
    EXPECT_FALSE(NamesAttachedTextFile("TEXT.TXT"));
    EXPECT_FALSE(NamesAttachedTextFile(Cp1251(u"Текст, прикрепленный к вопросу")));
}

}  // namespace
}  // namespace quilmar
