/*
 * Checks how a question's stored answer slots and the edit form for its kind convert into each
 * other. Small builders turn UTF-16 literals into CP1251 answer arrays and FrameFields, so each
 * table case states the form and the stored slots side by side. ShowQuestion maps a stored
 * QuestionRow onto FrameFields. StoreQuestion maps fields back to either a full answer array or a
 * failure message, and one test chains the two to check the round trip. Further tests cover the
 * kind-to-frame and kind-to-tag tables, the one-line storage of question text, and the headers of
 * the input form.
 */
#include "authoring/QuestionForms.h"

#include "base/Cp1251.h"

#include <gtest/gtest.h>

#include <initializer_list>

namespace quilmar {
namespace {

using Answers = std::array<QByteArray, kMaxAnswers>;

// Fills slots from the front in order and leaves the rest as default-constructed empty byte
// arrays. Callers pass at most kMaxAnswers texts, since n is not checked against the array size.
Answers answers(std::initializer_list<const char16_t*> texts) {
    Answers result;
    int n = 0;
    for (const char16_t* text : texts) {
        result[n++] = Cp1251(text);
    }
    return result;
}

// Only the Answers of the row are set, while the question line, picture and other fields keep
// their defaults. The Show cases are therefore built from answers alone.
QuestionRow rowWith(std::initializer_list<const char16_t*> texts) {
    QuestionRow row;
    row.Answers = answers(texts);
    return row;
}

// Marks are copied from the front like the texts, and slots past the given marks keep their
// initial value. The no-mark cases below depend on that value being unset.
FrameFields marked(std::initializer_list<const char16_t*> texts,
                   std::initializer_list<bool> marks) {
    FrameFields fields;
    fields.answers = answers(texts);
    std::copy(marks.begin(), marks.end(), fields.marks.begin());
    return fields;
}

// An empty mark list gives the answers alone. It serves Order forms and the cases where nothing is
// marked.
FrameFields plain(std::initializer_list<const char16_t*> texts) { return marked(texts, {}); }

// Only inputAnswer is set. That memo is the one field of the frame that Input, Range and Belong
// share, per the first test.
FrameFields input(const char16_t* text) {
    FrameFields fields;
    fields.inputAnswer = Cp1251(text);
    return fields;
}

// Left parts go to answers and right parts to variants, row by row. This matches how the Match
// cases describe a pair split at '='.
FrameFields pairs(std::initializer_list<const char16_t*> lefts,
                  std::initializer_list<const char16_t*> rights) {
    FrameFields fields;
    fields.answers = answers(lefts);
    fields.variants = answers(rights);
    return fields;
}

// Both flags are set independently, so cases can also build the all-false and all-true states that
// the store refuses.
FrameFields fact(bool isTrue, bool isFalse) {
    FrameFields fields;
    fields.factTrue = isTrue;
    fields.factFalse = isFalse;
    return fields;
}

// Turns a UTF-16 case name into std::string so a failing case is named in readable text in gtest's
// output.
std::string describe(const char16_t* text) { return QString::fromUtf16(text).toStdString(); }

// Range and Belong share the Input frame but keep distinct tags. Once stored, only the tag tells
// those three kinds apart.
TEST(QuestionFormsTest, EachKindHasItsFormAndItsWrittenTag) {
    struct Case {
        QuestionKind kind;
        EditFrame frame;
        const char* tag;
    };
    const Case cases[] = {
        {QuestionKind::Single, EditFrame::Single, "{Q}"},
        {QuestionKind::Multiple, EditFrame::Multiple, "{Q=multiple}"},
        {QuestionKind::Input, EditFrame::Input, "{Q=input}"},
        {QuestionKind::Range, EditFrame::Input, "{Q=range}"},
        {QuestionKind::Belong, EditFrame::Input, "{Q=belong}"},
        {QuestionKind::Order, EditFrame::Order, "{Q=order}"},
        {QuestionKind::Match, EditFrame::Match, "{Q=match}"},
        {QuestionKind::Fact, EditFrame::Fact, "{Q=fact}"},
    };
    for (const Case& c : cases) {
        // The tag is streamed as context, so a failing frame comparison names its case.
        EXPECT_EQ(EditFrameOf(c.kind), c.frame) << c.tag;
        EXPECT_EQ(StoredQuestionTag(c.kind), QByteArray(c.tag));
    }
}

// Each case pairs a stored row with the form it must show. Choice kinds lift a leading mark off
// each answer. The Input family shows answer 1 only, minus its leading mark, and Order shows
// answers verbatim. Match splits each answer at its first '=': "а=б=в" gives left "а" and right
// "б=в", while a text with no '=' leaves both sides empty.
TEST(QuestionFormsTest, ShowQuestionFillsTheFormOfEachKind) {
    struct Case {
        const char16_t* name;
        QuestionKind kind;
        QuestionRow row;
        FrameFields shown;
    };
    const Case cases[] = {
        {u"single: the mark on the right answer, its text without the mark", QuestionKind::Single,
         rowWith({u"Пять", u"Семь", u"{A}Четыре"}),
         marked({u"Пять", u"Семь", u"Четыре"}, {false, false, true})},
        {u"single written by hand with two right answers shows both marks", QuestionKind::Single,
         rowWith({u"{A}а", u"б", u"{A}в"}), marked({u"а", u"б", u"в"}, {true, false, true})},
        {u"multiple: a tick on each right answer", QuestionKind::Multiple,
         rowWith({u"{A}а", u"б", u"{A}в", u"г", u"д"}),
         marked({u"а", u"б", u"в", u"г", u"д"}, {true, false, true, false, false})},
        {u"a mark counts only at the very start", QuestionKind::Multiple,
         rowWith({u" {A}а", u"б{A}"}), marked({u" {A}а", u"б{A}"}, {false, false})},
        {u"input: answer 1 without its mark, separators kept", QuestionKind::Input,
         rowWith({u"{A}5; 6;7", u"лишний"}), input(u"5; 6;7")},
        {u"range: the ranges as stored", QuestionKind::Range, rowWith({u"1<>2;5<>6"}),
         input(u"1<>2;5<>6")},
        {u"belong: a mark inside the text stays", QuestionKind::Belong, rowWith({u"1<>2{A}"}),
         input(u"1<>2{A}")},
        {u"order: the answers as stored, a mark included", QuestionKind::Order,
         rowWith({u"{A}первый", u"второй", u"", u"четвёртый"}),
         plain({u"{A}первый", u"второй", u"", u"четвёртый"})},
        {u"match: split at the first \"=\"; no \"=\" leaves the row empty", QuestionKind::Match,
         rowWith({u"время года=лето", u"а=б=в", u"без знака", u"=справа", u"слева="}),
         pairs({u"время года", u"а", u"", u"", u"слева"}, {u"лето", u"б=в", u"", u"справа", u""})},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ShowQuestion(c.kind, c.row), c.shown) << describe(c.name);
    }
}

// Only four answers show as true: the two words exactly as written, with or without one leading
// mark. Other letter case, surrounding spaces, a doubled mark or any other word show false.
// Exactly one of the two flags is set in every case, as fact(isTrue, !isTrue) requires.
TEST(QuestionFormsTest, FactShowsTrueOnlyForTheFourExactTrueAnswers) {
    const std::pair<const char16_t*, bool> cases[] = {
        {u"true", true},      {u"истина", true}, {u"{A}true", true}, {u"{A}истина", true},
        {u"True", false},     {u"false", false}, {u"", false},       {u"ИСТИНА", false},
        {u" true", false},    {u"true ", false}, {u"да", false},     {u"{A}{A}true", false},
        {u"{A}false", false},
    };
    for (const auto& [answer, isTrue] : cases) {
        EXPECT_EQ(ShowQuestion(QuestionKind::Fact, rowWith({answer})), fact(isTrue, !isTrue))
            << describe(answer);
    }
}

// Each successful store carries the answer array and an empty failure. Traced: the memo "5\r\n
// 6\r\n7 " is split at breaks, each item trimmed and joined with ';' into "5;6;7", and a trailing
// break adds no empty item. Single keeps empty rows in place. Match skips rows with both sides
// empty and packs the rest from slot 1, while a row with only one side still stores its '='.
TEST(QuestionFormsTest, StoreQuestionWritesTheAnswersOfEachKind) {
    struct Case {
        const char16_t* name;
        QuestionKind kind;
        FrameFields fields;
        Answers stored;
    };
    const Case cases[] = {
        {u"single: rows 1 and 3 filled, row 3 right, five slots", QuestionKind::Single,
         marked({u"первый", u"", u"третий"}, {false, false, true}),
         answers({u"первый", u"", u"{A}третий", u"", u""})},
        {u"single: two marks from a hand-written test are kept", QuestionKind::Single,
         marked({u"а", u"б"}, {true, true}), answers({u"{A}а", u"{A}б"})},
        {u"single: \";\", \"=\", \"{A}\" and \"\\n\" inside answers are text", QuestionKind::Single,
         marked({u"а;б", u"x=y", u"а{A}б", u"строка\\nвторая"}, {true}),
         answers({u"{A}а;б", u"x=y", u"а{A}б", u"строка\\nвторая"})},
        {u"multiple: two ticked answers both carry the mark", QuestionKind::Multiple,
         marked({u"а", u"б", u"в"}, {true, false, true}), answers({u"{A}а", u"б", u"{A}в"})},
        {u"input: three lines with blanks become one ;-separated answer", QuestionKind::Input,
         input(u"5\r\n 6\r\n7 "), answers({u"5;6;7"})},
        {u"input: lines separated by LF alone and a trailing break", QuestionKind::Input,
         input(u"5\n6\n"), answers({u"5;6"})},
        {u"range: an answer already separated by \";\"", QuestionKind::Range, input(u"1<>2; 5<>6"),
         answers({u"1<>2;5<>6"})},
        {u"order: the fields as typed, gaps included", QuestionKind::Order,
         plain({u"{A}а", u"", u"в;г=д"}), answers({u"{A}а", u"", u"в;г=д"})},
        {u"match: only the right field gives \"=\" and that text", QuestionKind::Match,
         pairs({u""}, {u"справа"}), answers({u"=справа"})},
        {u"match: rows 1 and 3 become answers 1 and 2", QuestionKind::Match,
         pairs({u"а", u"", u"в"}, {u"1", u"", u"3"}), answers({u"а=1", u"в=3"})},
        {u"match: a left field alone and \"=\" in the right part", QuestionKind::Match,
         pairs({u"слева", u"а"}, {u"", u"б=в"}), answers({u"слева=", u"а=б=в"})},
        {u"fact: true", QuestionKind::Fact, fact(true, false), answers({u"true"})},
        {u"fact: false", QuestionKind::Fact, fact(false, true), answers({u"false"})},
    };
    for (const Case& c : cases) {
        const FrameAnswers result = StoreQuestion(c.kind, c.fields);
        // ASSERT ends the whole test before *result.answers could dereference an empty optional.
        ASSERT_TRUE(result.answers.has_value()) << describe(c.name);
        EXPECT_EQ(*result.answers, c.stored) << describe(c.name);
        EXPECT_TRUE(result.failure.isEmpty());
    }
}

// Each kind refuses with its own message and no answers. For Single, a mark on an empty field
// spoils the form even when another marked field is filled. A memo of only blanks and line breaks
// counts as empty.
TEST(QuestionFormsTest, StoreQuestionRefusesWithTheFormsOwnMessage) {
    struct Case {
        const char16_t* name;
        QuestionKind kind;
        FrameFields fields;
        const char16_t* message;
    };
    const char16_t kSingle[] = u"Необходимо указать один верный варант ответа.";
    const char16_t kMultiple[] = u"Необходимо указать хотя бы один верный вариант ответа.";
    const char16_t kInput[] = u"Необходимо указать верный ответ.";
    const Case cases[] = {
        {u"single: row 3 marked with its field empty", QuestionKind::Single,
         marked({u"а", u"б", u""}, {false, false, true}), kSingle},
        {u"single: no mark", QuestionKind::Single, plain({u"а", u"б"}), kSingle},
        {u"single: one of two marks on an empty field", QuestionKind::Single,
         marked({u"а", u""}, {true, true}), kSingle},
        {u"multiple: nothing ticked", QuestionKind::Multiple, plain({u"а", u"б"}), kMultiple},
        {u"multiple: a ticked empty field", QuestionKind::Multiple,
         marked({u"а", u""}, {true, true}), kMultiple},
        {u"input: empty memo", QuestionKind::Input, input(u""), kInput},
        {u"range: a memo of blanks and empty lines", QuestionKind::Range, input(u" \r\n \r\n"),
         kInput},
        {u"belong: empty memo", QuestionKind::Belong, input(u""), kInput},
        {u"order: every field empty", QuestionKind::Order, plain({}),
         u"Необходимо указать верную последовательность ответов."},
        {u"match: all ten fields empty", QuestionKind::Match, pairs({}, {}),
         u"Необходимо указать несколько верных вариантов сопоставления."},
        {u"fact: no mark", QuestionKind::Fact, fact(false, false),
         u"Необходимо указать верный варант ответа."},
        {u"fact: both marks", QuestionKind::Fact, fact(true, true),
         u"Необходимо указать верный варант ответа."},
    };
    for (const Case& c : cases) {
        const FrameAnswers result = StoreQuestion(c.kind, c.fields);
        EXPECT_FALSE(result.answers.has_value()) << describe(c.name);
        EXPECT_EQ(result.failure, QString::fromUtf16(c.message)) << describe(c.name);
    }
}

// A field the test file would read back as something else is refused, naming the field; what
// the file carries as typed is stored.
TEST(QuestionFormsTest, StoreQuestionRefusesAFieldTheFileWouldReadBackOtherwise) {
    struct Case {
        QuestionKind kind;
        FrameFields fields;
        const char16_t* field;   // none when the form is stored
        const char16_t* reason;  // a piece of the reason
    };
    // Refused cases cover '//' anywhere in a field, a leading mark on an unmarked Single row, a
    // leading question tag, a leading picture tag in Order, a leading mark in a Belong memo, and
    // '=' in a Match left part. The stored cases show what passes: a leading mark on the marked
    // row, '{Q}' after text, '=' in a right part and '{A}' opening a later memo line.
    const Case cases[] = {
        {QuestionKind::Single, marked({u"да", u"see http://x.ru"}, {true, false}), u"Ответ 2",
         u"«//»"},
        {QuestionKind::Single, marked({u"да", u"{A}fake"}, {true, false}), u"Ответ 2",
         u"считает верным"},
        {QuestionKind::Multiple, marked({u"а", u"б", u"{Q}Phantom"}, {true}), u"Ответ 3",
         u"начинает новый вопрос"},
        {QuestionKind::Order, plain({u"а", u"{P}рисунок.png"}), u"Ответ 2", u"изображение"},
        {QuestionKind::Belong, input(u"{A}1<>2"), u"Верный ответ", u"отбрасывает"},
        {QuestionKind::Range, input(u"1<>2\r\n3 // 4"), u"Верный ответ", u"«//»"},
        {QuestionKind::Match, pairs({u"а", u"", u"x=y"}, {u"1", u"", u"2"}), u"Вариант 3",
         u"левой части"},
        {QuestionKind::Match, pairs({u"сайт"}, {u"http://x.ru"}), u"Вариант 1", u"«//»"},
        // What the file carries as typed.
        {QuestionKind::Single, marked({u"{A}отмеченный", u"нет"}, {true, false}), nullptr, nullptr},
        {QuestionKind::Order, plain({u"{A}как есть", u"a/b"}), nullptr, nullptr},
        {QuestionKind::Match, pairs({u"{Q}слева"}, {u"x"}), u"Вариант 1", u"новый вопрос"},
        {QuestionKind::Match, pairs({u"слева {Q}"}, {u"x=y"}), nullptr, nullptr},
        {QuestionKind::Input, input(u"5\r\n{A}6"), nullptr, nullptr},
    };
    for (const Case& c : cases) {
        const FrameAnswers result = StoreQuestion(c.kind, c.fields);
        // Case carries no name, so the label is built from the kind name and the field, or
        // "stored" for cases that must store.
        const std::string name = QuestionKindName(c.kind).toStdString() + " " +
                                 (c.field ? describe(c.field) : std::string("stored"));
        // For cases that must store, the failure text is printed, so an unexpected refusal shows
        // its reason.
        if (c.field == nullptr) {
            EXPECT_TRUE(result.answers.has_value()) << name << ": " << result.failure.toStdString();
            continue;
        }
        EXPECT_FALSE(result.answers.has_value()) << name;
        // The message must begin with the field's label in «» quotes, for example «Ответ 2» for
        // the second answer. The reason fragment may appear anywhere after it.
        EXPECT_TRUE(
            result.failure.startsWith(QStringLiteral("Поле «%1»").arg(QString::fromUtf16(c.field))))
            << name << ": " << result.failure.toStdString();
        EXPECT_TRUE(result.failure.contains(QString::fromUtf16(c.reason)))
            << name << ": " << result.failure.toStdString();
    }
}

// What a form stores shows again as the same form, for forms as the author leaves them.
TEST(QuestionFormsTest, AStoredFormShowsAgainUnchanged) {
    // The forms are canonical: input is already ';'-joined, with no blanks to trim and no mark on
    // an empty field. In the Match case, the right part "=" with an empty left stores as "==" and
    // splits back at the first '=' into "" and "=". The empty third right side stores as "в=" and
    // shows again as "в" and "".
    const std::pair<QuestionKind, FrameFields> cases[] = {
        {QuestionKind::Single, marked({u"а", u"", u"в"}, {false, false, true})},
        {QuestionKind::Single, marked({u"а", u"б"}, {true, true})},
        {QuestionKind::Multiple,
         marked({u"а", u"б", u"в", u"г", u"д"}, {true, false, true, true, false})},
        {QuestionKind::Input, input(u"5;6;7")},
        {QuestionKind::Range, input(u"1<>2")},
        {QuestionKind::Order, plain({u"а", u"", u"в;г"})},
        {QuestionKind::Match, pairs({u"а", u"", u"в"}, {u"б=1", u"=", u""})},
        {QuestionKind::Fact, fact(true, false)},
        {QuestionKind::Fact, fact(false, true)},
    };
    for (const auto& [kind, fields] : cases) {
        QuestionRow row;
        // Dereferenced without a check, since every form in this table is one that stores.
        row.Answers = *StoreQuestion(kind, fields).answers;
        EXPECT_EQ(ShowQuestion(kind, row), fields) << QuestionKindName(kind).toStdString();
    }
}

// Storing trims the whole text, turns each break (CRLF, lone LF or lone CR) into the two
// characters backslash and n, and drops one blank on each side of a break. So one blank on each
// side vanishes and two leave one. Inner empty lines stay as consecutive "\n" pairs, and text of
// only breaks stores empty. Showing turns "\n" back into CRLF and drops the blanks beside it.
TEST(QuestionFormsTest, QuestionTextIsStoredOnOneLineAndShownOnSeveral) {
    const std::pair<const char16_t*, const char16_t*> stored[] = {
        {u"Первая строка\r\nвторая", u"Первая строка\\nвторая"},
        {u"Первая \r\n вторая", u"Первая\\nвторая"},
        {u"Первая  \r\n  вторая", u"Первая \\n вторая"},
        {u"а\nб\rв", u"а\\nб\\nв"},
        {u"Одна строка\r\n", u"Одна строка"},
        {u"  Одна строка\r\n\r\n", u"Одна строка"},
        {u"а\r\n\r\nб", u"а\\n\\nб"},
        {u"\r\n", u""},
        {u"", u""},
    };
    for (const auto& [typed, line] : stored) {
        EXPECT_EQ(StoredQuestionText(Cp1251(typed)), Cp1251(line)) << describe(typed);
    }
    const std::pair<const char16_t*, const char16_t*> shown[] = {
        {u"Первая\\nвторая", u"Первая\r\nвторая"},
        {u"Первая \\n вторая", u"Первая\r\nвторая"},
        {u"а\\n\\nб", u"а\r\n\r\nб"},
        {u"Без переноса", u"Без переноса"},
    };
    for (const auto& [line, text] : shown) {
        EXPECT_EQ(ShownQuestionText(Cp1251(line)), Cp1251(text)) << describe(line);
    }
}

// Range and Belong extend the Input header with the '<>' separator hint, differing only in the
// word for the span. The footnote takes no kind and is the same for all.
TEST(QuestionFormsTest, InputFormNamesWhatEachKindExpects) {
    EXPECT_EQ(InputFrameHeader(QuestionKind::Input),
              QStringLiteral("Верный ответ (если несколько - каждый через точку с запятой или с "
                             "новой строки):"));
    EXPECT_EQ(InputFrameHeader(QuestionKind::Range),
              QStringLiteral("Верный ответ (если несколько - каждый через точку с запятой или с "
                             "новой строки; диапазон разделять знаком неравенства \"<>\", "
                             "например: 5<>10):"));
    EXPECT_EQ(InputFrameHeader(QuestionKind::Belong),
              QStringLiteral("Верный ответ (если несколько - каждый через точку с запятой или с "
                             "новой строки; интервал разделять знаком неравенства \"<>\", "
                             "например: 5<>10):"));
    EXPECT_EQ(InputFrameFootnote(),
              QStringLiteral("* При использовании нескольких верных ответов необходимо так же "
                             "установить соответствующую опцию в разделе \"Параметры вопроса\""));
}

}  // namespace
}  // namespace quilmar
