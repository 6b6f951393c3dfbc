/*
 * Tests the logic behind the test-parameters and question-parameters forms. ShowTestParameters
 * turns a TestHeader into text boxes. StoreTestParameters checks the boxes in a fixed order and
 * returns either a new header or the first failure message, writing "0" into the empty number
 * boxes of the fields it is given. ShowQuestionParameters parses a params line and notes into
 * boxes, using a callback to decide whether an attached text names an existing file.
 * StoreQuestionParameters writes the boxes back in a fixed key order, and
 * UnwritableQuestionParameter names a box whose text the file would change.
 */
#include "authoring/QuestionParametersForm.h"
#include "authoring/TestParametersForm.h"
#include "base/Cp1251.h"

#include <QByteArrayList>

#include <gtest/gtest.h>

namespace quilmar {
namespace {

// The exact failure texts, one for each numeric check, that StoreTestParameters is expected to
// report.
const QString kTimeMessage =
    QStringLiteral("Время, отведенное на тестирование указано неверно. Укажите корректное время.");
const QString kEnlargeMessage = QStringLiteral(
    "Коэффициент увеличения изображений указан неверно. Укажите корректный коэффициент.");
const QString kSelectMessage = QStringLiteral(
    "Количество вопросов, выбираемых случайным образом указано неверно. Укажите "
    "корректное количество вопросов.");

// Converts the literal test texts to CP1251 bytes, the form the fields hold.
QByteArray cp(const char16_t* text) { return Cp1251(text); }

std::string describe(const char16_t* text) { return QString::fromUtf16(text).toStdString(); }

// ---------------------------------------------------------------- test parameters

TEST(TestParametersFormTest, ShowsTheHeaderWithTwoDigitTimePartsAndTheProgramsVersionForNone) {
    // A header and the boxes that ShowTestParameters is expected to fill from it.
    struct Case {
        TestHeader header;
        TestParameterFields shown;
    };
    TestHeader full;
    full.Version = "2.1";
    full.Group = cp(u"Физика");
    // 1 h 30 min 15 s is 5415 seconds, which must be split back into "01", "30" and "15".
    full.TimeLimit = (1 * 60 + 30) * 60 + 15;
    full.Enlarge = 40;
    full.Select = 7;
    full.Description = cp(u"Строка 1\r\nСтрока 2");
    TestHeader latest;
    // 23:59:59 is 86399 seconds, the largest time the form accepts, and it must split back into
    // its parts unchanged.
    latest.TimeLimit = 23 * 3600 + 59 * 60 + 59;
    // A default header has no version of its own, so the version passed in ("2.35") is shown,
    // while full keeps its own "2.1". Time parts always have two digits.
    const Case cases[] = {
        {TestHeader(), {"2.35", "", "00", "00", "00", "0", "0", ""}},
        {full, {"2.1", cp(u"Физика"), "01", "30", "15", "40", "7", cp(u"Строка 1\r\nСтрока 2")}},
        {latest, {"2.35", "", "23", "59", "59", "0", "0", ""}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ShowTestParameters(c.header, "2.35"), c.shown) << c.header.TimeLimit;
    }
}

// Raw texts of the five number boxes and the expected failure message, which is empty when the
// header is stored.
struct NumberCase {
    const char* hours;
    const char* minutes;
    const char* seconds;
    const char* enlarge;
    const char* select;
    QString failure;  // empty: stored
};

TestParameterFields numberFields(const NumberCase& c) {
    TestParameterFields fields;
    fields.hours = c.hours;
    fields.minutes = c.minutes;
    fields.seconds = c.seconds;
    fields.enlarge = c.enlarge;
    fields.select = c.select;
    return fields;
}

// Hours must be 0 to 23, minutes and seconds 0 to 59, and enlargement 0 to 100. Selection accepts
// 2147483647 but refuses 2147483648. Signs, letters and a leading blank are refused. Time is
// checked first, then enlargement, then selection, and only the first refusal is reported.
TEST(TestParametersFormTest, DoneChecksTimeThenEnlargementThenSelection) {
    const NumberCase cases[] = {
        {"23", "59", "59", "100", "0", {}},
        {"0", "0", "0", "0", "2147483647", {}},
        {"24", "0", "0", "0", "0", kTimeMessage},
        {"0", "60", "0", "0", "0", kTimeMessage},
        {"0", "0", "60", "0", "0", kTimeMessage},
        {"-1", "0", "0", "0", "0", kTimeMessage},
        {"1a", "0", "0", "0", "0", kTimeMessage},
        {" 1", "0", "0", "0", "0", kTimeMessage},
        {"0", "0", "0", "101", "0", kEnlargeMessage},
        {"0", "0", "0", "-1", "0", kEnlargeMessage},
        {"0", "0", "0", "x", "0", kEnlargeMessage},
        {"0", "0", "0", "0", "-1", kSelectMessage},
        {"0", "0", "0", "0", "два", kSelectMessage},
        {"0", "0", "0", "0", "2147483648", kSelectMessage},
        // The first refusal is the one reported.
        {"25", "0", "0", "101", "-1", kTimeMessage},
        {"0", "0", "0", "101", "-1", kEnlargeMessage},
    };
    for (const NumberCase& c : cases) {
        TestParameterFields fields = numberFields(c);
        const TestParametersDone done = StoreTestParameters(fields, TestHeader());
        EXPECT_EQ(done.failure, c.failure) << c.hours << ':' << c.minutes << ':' << c.seconds << ' '
                                           << c.enlarge << ' ' << c.select;
        // A header is returned exactly when there is no failure.
        EXPECT_EQ(done.header.has_value(), c.failure.isEmpty());
    }
}

// The fields are passed by non-const reference, and every empty number box is rewritten as "0".
// The second part shows that this happens even when the time check then fails.
TEST(TestParametersFormTest, EmptyNumberBoxesBecomeZeroAlsoWhenACheckFails) {
    TestParameterFields fields = numberFields({"", "", "", "", "", {}});
    const TestParametersDone stored = StoreTestParameters(fields, TestHeader());
    ASSERT_TRUE(stored.header);
    EXPECT_EQ(stored.header->TimeLimit, 0);
    EXPECT_EQ(stored.header->Enlarge, 0);
    EXPECT_EQ(stored.header->Select, 0);
    EXPECT_EQ(QByteArrayList(
                  {fields.hours, fields.minutes, fields.seconds, fields.enlarge, fields.select}),
              QByteArrayList({"0", "0", "0", "0", "0"}));

    // Only the empty boxes change; the refused "60" stays as typed.
    TestParameterFields refused = numberFields({"", "60", "", "", "", {}});
    EXPECT_EQ(StoreTestParameters(refused, TestHeader()).failure, kTimeMessage);
    EXPECT_EQ(QByteArrayList({refused.hours, refused.minutes, refused.seconds, refused.enlarge,
                              refused.select}),
              QByteArrayList({"0", "60", "0", "0", "0"}));
}

// The version comes from the header passed as the second argument, not from the boxes. "05"
// seconds parses as 5, giving (1*60+30)*60+5 = 5405 seconds.
TEST(TestParametersFormTest, StoresTheBoxesAndKeepsTheVersion) {
    TestHeader shown;
    shown.Version = "1.9";
    shown.Group = "old";
    TestParameterFields fields = ShowTestParameters(shown, "2.35");
    fields.group = cp(u"Группа А; 1");
    fields.hours = "1";
    fields.minutes = "30";
    fields.seconds = "05";
    fields.enlarge = "40";
    fields.select = "12";
    const TestParametersDone done = StoreTestParameters(fields, shown);
    ASSERT_TRUE(done.header);
    TestHeader expected;
    expected.Version = "1.9";
    expected.Group = cp(u"Группа А; 1");
    expected.TimeLimit = (1 * 60 + 30) * 60 + 5;
    expected.Enlarge = 40;
    expected.Select = 12;
    EXPECT_EQ(*done.header, expected);
}

// Each description line loses its edge blanks and trailing empty lines are dropped. A typed "\n"
// escape becomes a CRLF break, so "a\\nb \\n c" gives the three lines a, b and c.
TEST(TestParametersFormTest, DescriptionKeepsItsLinesAndTurnsTypedBreaksIntoLines) {
    const struct {
        const char16_t* typed;
        const char16_t* stored;
    } cases[] = {
        {u"Первая\r\nВторая\r\nТретья", u"Первая\r\nВторая\r\nТретья"},
        {u"  Первая \r\n Вторая\r\n", u"Первая\r\nВторая"},
        {u"a\\nb \\n c", u"a\r\nb\r\nc"},
        {u"a\\n", u"a"},
        {u"", u""},
    };
    for (const auto& c : cases) {
        TestParameterFields fields = ShowTestParameters(TestHeader(), "2.35");
        fields.description = cp(c.typed);
        const TestParametersDone done = StoreTestParameters(fields, TestHeader());
        ASSERT_TRUE(done.header);
        EXPECT_EQ(done.header->Description, cp(c.stored)) << FromCp1251(cp(c.typed)).toStdString();
    }
}

// A refused case must carry no header and a failure that starts with the field's name in «». The
// last case shows that semicolons and CRLF breaks are stored.
TEST(TestParametersFormTest, DoneRefusesAGroupOrDescriptionTheFileWouldReadBackOtherwise) {
    const struct {
        const char16_t* group;
        const char16_t* description;
        const char16_t* refused;  // the field named, none when stored
    } cases[] = {
        {u"Физика ", u"", u"Группа"},
        {u"Физика // 9 класс", u"", u"Группа"},
        {u"a time=01:00", u"", u"Группа"},
        {u"Физика", u"См. http://x.ru", u"Примечание к тесту"},
        {u"Физика", u"выбрать=3", u"Примечание к тесту"},
        {u"Физика; 9 класс", u"Строка\r\nещё", nullptr},
    };
    for (const auto& c : cases) {
        TestParameterFields fields = ShowTestParameters(TestHeader(), "2.35");
        fields.group = cp(c.group);
        fields.description = cp(c.description);
        const TestParametersDone done = StoreTestParameters(fields, TestHeader());
        // Names the case in failure output.
        const std::string name =
            FromCp1251(fields.group + " | " + fields.description).toStdString();
        if (c.refused == nullptr) {
            EXPECT_TRUE(done.header.has_value()) << name << ": " << done.failure.toStdString();
            continue;
        }
        EXPECT_FALSE(done.header.has_value()) << name;
        EXPECT_TRUE(
            done.failure.startsWith(QStringLiteral("Поле «%1»").arg(QString::fromUtf16(c.refused))))
            << name << ": " << done.failure.toStdString();
    }
}

// ---------------------------------------------------------------- question parameters

// Only "notes.txt" and "С пробелом.htm" exist.
bool existing(const QByteArray& name) {
    return name == "notes.txt" || name == cp(u"С пробелом.htm");
}

// Parses a params line and notes, both converted to CP1251, with existing deciding which names are
// files.
QuestionParameterFields shown(const char16_t* params, const char16_t* notes = u"") {
    return ShowQuestionParameters({cp(params), cp(notes)}, existing);
}

// Each key has an English and a Russian spelling; Russian keys match regardless of case (ФАЙЛ) and
// may be followed by blanks after the ";". yes/да give First and no/нет give Second for register
// and some, while type=1 is First and type=2 Second. An escaped "\n" in the notes becomes CRLF and
// their semicolons stay.
TEST(QuestionParametersFormTest, ReadsEveryKeyInEitherSpelling) {
    QuestionParameterFields english;
    english.attachedFile = "a.doc";
    english.attachedTextFile = "notes.txt";
    english.layout = PairChoice::Second;
    english.trueCaption = cp(u"Верно");
    english.falseCaption = cp(u"Неверно");
    english.fromCaption = cp(u"с");
    english.toCaption = cp(u"по");
    english.caseSensitive = PairChoice::First;
    english.severalAnswers = PairChoice::Second;
    english.notes = cp(u"Первое;второе\r\nстрока");
    EXPECT_EQ(shown(u"file=a.doc;text=notes.txt;type=2;true=Верно;false=Неверно;from=с;to=по;"
                    u"register=yes;some=no;",
                    u"Первое;второе\\nстрока"),
              english);

    QuestionParameterFields russian;
    russian.attachedFile = cp(u"б.doc");
    russian.attachedTextFile = cp(u"С пробелом.htm");
    russian.layout = PairChoice::First;
    russian.trueCaption = cp(u"И");
    russian.falseCaption = cp(u"Л");
    russian.fromCaption = cp(u"О");
    russian.toCaption = cp(u"Д");
    russian.caseSensitive = PairChoice::First;
    russian.severalAnswers = PairChoice::Second;
    EXPECT_EQ(shown(u"ФАЙЛ=б.doc; текст=С пробелом.htm; тип=1; истина=И; ложь=Л; от=О; до=Д; "
                    u"регистр=да; несколько=нет"),
              russian);
}

// When both spellings appear, the Russian value is used whatever the order, unless it is empty:
// "файл=;file=a;" gives "a".
TEST(QuestionParametersFormTest, TheRussianValueWinsWhenItIsGiven) {
    EXPECT_EQ(shown(u"file=a;файл=b;").attachedFile, "b");
    EXPECT_EQ(shown(u"файл=b;file=a;").attachedFile, "b");
    EXPECT_EQ(shown(u"файл=;file=a;").attachedFile, "a");
    EXPECT_EQ(shown(u"type=1;тип=2;").layout, PairChoice::Second);
    EXPECT_EQ(shown(u"type=2;тип=1;").layout, PairChoice::First);
    EXPECT_EQ(shown(u"register=no;регистр=да;").caseSensitive, PairChoice::First);
}

// The text= value goes to attachedTextFile only when existing accepts it. Otherwise it fills
// attachedText, with "\n" escapes turned into CRLF and the blank after a break removed.
TEST(QuestionParametersFormTest, AnAttachedTextGoesToTheFileBoxOnlyWhenThatFileExists) {
    const struct {
        const char16_t* params;
        const char* textFile;
        const char16_t* text;
    } cases[] = {
        {u"text=notes.txt;", "notes.txt", u""},
        {u"text=missing.txt;", "", u"missing.txt"},
        {u"text=Строка 1\\n Строка 2;", "", u"Строка 1\r\nСтрока 2"},
        {u"text=;", "", u""},
        {u"", "", u""},
    };
    for (const auto& c : cases) {
        const QuestionParameterFields fields = shown(c.params);
        EXPECT_EQ(fields.attachedTextFile, QByteArray(c.textFile));
        EXPECT_EQ(fields.attachedText, cp(c.text));
    }
}

// Values are matched exactly: "3", "Yes", "maybe", an empty value, "два" or a missing key leave
// the pair at Neither.
TEST(QuestionParametersFormTest, RadioPairsShowNeitherForValuesTheyDoNotKnow) {
    for (const char16_t* params :
         {u"", u"type=3;register=Yes;some=maybe;", u"type=;register=;some=;", u"тип=два;"}) {
        const QuestionParameterFields fields = shown(params);
        EXPECT_EQ(fields.layout, PairChoice::Neither);
        EXPECT_EQ(fields.caseSensitive, PairChoice::Neither);
        EXPECT_EQ(fields.severalAnswers, PairChoice::Neither);
    }
}

// Keys are written in the order file, text, type, true, false, from, to, register, some, each
// ended by ";", and only for filled boxes and pairs that are not Neither. Notes have their CRLF
// breaks turned back into "\n" escapes, edge blanks trimmed and trailing breaks dropped. Default
// fields give empty options.
TEST(QuestionParametersFormTest, DoneWritesTheGivenBoxesInTheirFixedOrder) {
    QuestionParameterFields layoutAndCase;
    layoutAndCase.layout = PairChoice::Second;
    layoutAndCase.caseSensitive = PairChoice::First;
    EXPECT_EQ(StoreQuestionParameters(layoutAndCase),
              QuestionOptions({"type=2;register=yes;", ""}));

    QuestionParameterFields all;
    all.attachedFile = "f.doc";
    all.attachedTextFile = "t.txt";
    all.layout = PairChoice::First;
    all.trueCaption = "T";
    all.falseCaption = "F";
    all.fromCaption = "A";
    all.toCaption = "B";
    all.caseSensitive = PairChoice::Second;
    all.severalAnswers = PairChoice::First;
    all.notes = cp(u"Первое; второе\r\n третье\r\n");
    EXPECT_EQ(StoreQuestionParameters(all),
              QuestionOptions({"file=f.doc;text=t.txt;type=1;true=T;false=F;from=A;to=B;"
                               "register=no;some=yes;",
                               cp(u"Первое; второе\\nтретье")}));

    EXPECT_EQ(StoreQuestionParameters(QuestionParameterFields()), QuestionOptions());
}

// A non-blank attached text is written as text= in place of the file name, with its breaks
// escaped. A text of only blanks and breaks falls back to the file.
TEST(QuestionParametersFormTest, TheAttachedTextWinsOverTheTextFile) {
    const struct {
        const char16_t* text;
        const char16_t* params;
    } cases[] = {
        {u"Свой текст", u"text=Свой текст;"},
        {u"Строка 1 \r\n Строка 2\r\n", u"text=Строка 1\\nСтрока 2;"},
        // A text of blanks and line breaks gives nothing, so the file counts.
        {u" \r\n", u"text=t.txt;"},
    };
    for (const auto& c : cases) {
        QuestionParameterFields fields;
        fields.attachedTextFile = "t.txt";
        fields.attachedText = cp(c.text);
        EXPECT_EQ(StoreQuestionParameters(fields).params, cp(c.params));
    }
}

// A round trip through Store and Show gives equal fields; missing.txt is no existing file, so it
// travels in attachedText. A box value holding ";" is written as typed but reads back cut at the
// semicolon, while the notes line keeps it.
TEST(QuestionParametersFormTest, ReadingBackGivesTheSameBoxesExceptValuesCutAtASemicolon) {
    QuestionParameterFields fields =
        shown(u"file=a b.doc;text=missing.txt;type=1;true=Да!;from=[1];register=no;some=yes;",
              u"Первое;второе");
    const QuestionOptions written = StoreQuestionParameters(fields);
    EXPECT_EQ(written.params, "file=a b.doc;text=missing.txt;type=1;true=" + cp(u"Да!") +
                                  ";from=[1];register=no;some=yes;");
    EXPECT_EQ(ShowQuestionParameters(written, existing), fields);

    fields.trueCaption = "a;b";
    fields.notes = "x;y";
    const QuestionOptions cut = StoreQuestionParameters(fields);
    EXPECT_TRUE(cut.params.contains("true=a;b;"));
    const QuestionParameterFields readBack = ShowQuestionParameters(cut, existing);
    EXPECT_EQ(readBack.trueCaption, "a");
    EXPECT_EQ(readBack.notes, "x;y");
}

// Each box is read back alone, so the box named is the one whose text the file would change.
TEST(QuestionParametersFormTest, DoneRefusesABoxTheFileWouldReadBackOtherwise) {
    // box points at the QByteArray member under test, so each case fills exactly one box.
    const struct {
        QByteArray QuestionParameterFields::*box;
        const char16_t* typed;
        const char16_t* refused;  // the box named, none when stored
    } cases[] = {
        {&QuestionParameterFields::attachedFile, u"a;b.pdf", u"Прикрепленный файл любого формата"},
        {&QuestionParameterFields::attachedFile, u"//server/a.pdf",
         u"Прикрепленный файл любого формата"},
        {&QuestionParameterFields::attachedTextFile, u" t.txt",
         u"Прикрепленный текстовый или HTML-файл"},
        {&QuestionParameterFields::attachedText, u"see http://x.ru", u"Прикрепленный текст"},
        {&QuestionParameterFields::attachedText, u"see file=x", u"Прикрепленный текст"},
        {&QuestionParameterFields::trueCaption, u"Верно;", u"Заголовок для варианта «истина»"},
        {&QuestionParameterFields::toCaption, u"photo=1", u"Заголовок для конца диапазона"},
        {&QuestionParameterFields::notes, u"a // b", u"Примечание к вопросу"},
        {&QuestionParameterFields::attachedText, u"Строка 1 \r\n Строка 2", nullptr},
        {&QuestionParameterFields::attachedText, u"notes.txt", nullptr},
        {&QuestionParameterFields::fromCaption, u"от", nullptr},
        {&QuestionParameterFields::notes, u"Первое;второе", nullptr},
    };
    for (const auto& c : cases) {
        // Every case starts from default fields with layout set, then fills its one box through
        // the member pointer.
        QuestionParameterFields fields;
        fields.layout = PairChoice::Second;
        fields.*c.box = cp(c.typed);
        const std::optional<QString> refusal = UnwritableQuestionParameter(fields, existing);
        const std::string name = describe(c.typed);
        if (c.refused == nullptr) {
            // A case with no refused name must yield no refusal at all.
            EXPECT_FALSE(refusal.has_value()) << name << ": " << refusal->toStdString();
            continue;
        }
        // The refusal must start with the box's name in «».
        ASSERT_TRUE(refusal.has_value()) << name;
        EXPECT_TRUE(
            refusal->startsWith(QStringLiteral("Поле «%1»").arg(QString::fromUtf16(c.refused))))
            << name << ": " << refusal->toStdString();
    }

    // The text file is not written when an attached text is given, so it is not examined.
    QuestionParameterFields both;
    both.attachedTextFile = "a//b.txt";
    both.attachedText = "text";
    EXPECT_FALSE(UnwritableQuestionParameter(both, existing).has_value());
}

}  // namespace
}  // namespace quilmar
