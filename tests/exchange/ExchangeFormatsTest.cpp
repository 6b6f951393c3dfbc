// Questions go between the test markup and the GIFT, Aiken and XML formats of the learning
// platforms as the mapping table says, and whatever does not fit is reported, never lost.

#include "ExchangePrinting.h"
#include "NestedQuiz.h"
#include "authoring/SlotWriter.h"
#include "base/Cp1251.h"
#include "base/FileIo.h"
#include "content/TestLoader.h"
#include "exchange/AikenFormat.h"
#include "exchange/ExchangeFormats.h"
#include "exchange/ExtractedFiles.h"
#include "exchange/GiftFormat.h"
#include "exchange/MoodleXmlFormat.h"
#include "support/TempFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace quilmar {
namespace {

// The markup of a slot's questions (after the title, the empty line and Version), in UTF-8.
QStringList markupAfterVersion(const TestSlot& slot) {
    QStringList lines;
    // CanonicalTestLines writes the slot under the title "T", and mid(3) drops its first three
    // lines. Every expected list below therefore starts at the empty line before the first
    // question, or at the Group line when the test has a group.
    for (const QByteArray& line : CanonicalTestLines(slot, "T").mid(3)) {
        // Lines come back in Windows-1251, so each is converted to a QString. Only then can it be
        // compared with the UTF-8 literals in the tables below.
        lines.append(FromCp1251(line));
    }
    return lines;
}

// Builds a one-test slot the way a file holds it: a "[T]" header line, then each question line
// encoded to Windows-1251, then ParseTestLines to fill in the parsed questions.
TestSlot slotOf(const QStringList& questionLines) {
    TestSlot slot;
    slot.SlotLines.append("[T]");
    for (const QString& line : questionLines) {
        slot.SlotLines.append(ToCp1251(line));
    }
    ParseTestLines(slot);
    return slot;
}

// The result of one import. When the reader refuses the content, markup is empty and error holds
// the message. The report is filled either way, so a test can also see notes made before a
// refusal.
struct Imported {
    QStringList markup;
    QString error;
    ExchangeReport report;
};

// Reads the content in the given format and converts it into a slot only when a bank came out.
// BankToSlot gets read.report itself, so its notes are added after the reader's own and are
// returned in that order.
Imported import(ExchangeFormat format, const QByteArray& content) {
    BankRead read = ReadBank(format, content);
    // No bank means a refusal: the error is passed on and no conversion is tried.
    if (!read.bank) {
        return {{}, read.error, read.report};
    }
    // The slot is rendered the same way as in the export helpers, so an import can be compared
    // with the very list that was exported.
    const TestSlot slot = BankToSlot(*read.bank, read.report);
    return {markupAfterVersion(slot), QString(), read.report};
}

// The result of one export: the written bytes decoded as UTF-8, and every note made while
// converting and writing.
struct Exported {
    QString content;
    ExchangeReport report;
};

// Goes from slot to bank to text. SlotToBank is told the format's reach, so questions the format
// cannot hold are left out and noted there. WriteBank may add notes of its own to the same report.
Exported exportQuestions(ExchangeFormat format, const QStringList& questionLines) {
    ExchangeReport report;
    const QuestionBank bank = SlotToBank(slotOf(questionLines), ReachOf(format), QString(), report);
    const QByteArray content = WriteBank(format, bank, report);
    return {QString::fromUtf8(content), report};
}

// Flattens a report into "position: reason" strings. A note at "вопрос 1" with reason "X" becomes
// "вопрос 1: X", the form every expected note in this file is written in.
QStringList reasons(const ExchangeReport& report) {
    QStringList found;
    for (const ExchangeNote& note : report) {
        found.append(note.position + QStringLiteral(": ") + note.reason);
    }
    return found;
}

// One row of the mapping table: a question in markup and, where the format holds it, the
// same question in GIFT and the element that marks it in XML.
struct MappingCase {
    const char* name;
    // Markup after Version, starting with its empty line. The same list serves as the input of an
    // export and as the expected result of an import.
    QStringList markup;
    const char* gift;       // nullptr: GIFT does not hold it
    const char* xmlMarker;  // nullptr: XML does not hold it
    const char* aiken;      // nullptr: Aiken does not hold it
};

// One row per kind and per notable parameter. Every row has an XML marker, so the XML round trip
// is checked for all of them. GIFT lacks the letter-case and order rows. Only the single-choice
// rows carry Aiken text: options lettered A, B, C with the right letter after ANSWER.
const MappingCase kMapping[] = {
    {"single",
     {"", "{Q}Сколько будет 2+2?", "3", "{A}4", "5"},
     "Сколько будет 2+2? {~3 =4 ~5}",
     "<single>true</single>",
     "Сколько будет 2+2?\nA. 3\nB. 4\nC. 5\nANSWER: B"},
    {"multiple",
     {"", "{Q=multiple}Какие числа чётные?", "{A}2", "3", "{A}4"},
     "Какие числа чётные? {~%50%2 ~%-100%3 ~%50%4}",
     "<single>false</single>",
     nullptr},
    {"input",
     {"", "{Q=input}Два слова", "да нет"},
     "Два слова {=да нет}",
     "<usecase>0</usecase>",
     nullptr},
    {"input, several answers",
     {"", "{Q=input}Столица России?", "{S}some=yes", "Москва;Moscow"},
     "Столица России? {=Москва =Moscow}",
     "<question type=\"shortanswer\">",
     nullptr},
    {"input, letter case",
     {"", "{Q=input}Символ натрия?", "{S}register=yes", "Na"},
     nullptr,
     "<usecase>1</usecase>",
     nullptr},
    {"belong",
     {"", "{Q=belong}Число от 5 до 10", "5<>10"},
     "Число от 5 до 10 {#5..10}",
     "<tolerance>2.5</tolerance>",
     nullptr},
    {"belong, several intervals",
     {"", "{Q=belong}Числа", "{S}some=yes", "1,5<>2,5;7<>7"},
     "Числа {# =1.5..2.5 =7}",
     "<question type=\"numerical\">",
     nullptr},
    {"order",
     {"", "{Q=order}По возрастанию", "Один", "Два", "Три"},
     nullptr,
     "<question type=\"ordering\">",
     nullptr},
    {"match",
     {"", "{Q=match}Кто что ест?", "Кошка=мышь", "Собака=кость"},
     "Кто что ест? {=Кошка -> мышь =Собака -> кость}",
     "<subquestion",
     nullptr},
    {"fact, true",
     {"", "{Q=fact}Земля круглая", "true"},
     "Земля круглая {TRUE}",
     "<question type=\"truefalse\">",
     nullptr},
    {"fact, false",
     {"", "{Q=fact}Луна квадратная", "false"},
     "Луна квадратная {FALSE}",
     "<question type=\"truefalse\">",
     nullptr},
    {"escapes",
     {"", "{Q}a=b: {c} ~d #e \\f?", "{A}1=1", "~2"},
     "a\\=b\\: \\{c\\} \\~d \\#e \\\\f? {=1\\=1 ~\\~2}",
     "<single>true</single>",
     "a=b: {c} ~d #e \\f?\nA. 1=1\nB. ~2\nANSWER: A"},
};

// Each row of kMapping runs through the three tests below as its own parameterized case.
class MappingTest : public ::testing::TestWithParam<MappingCase> {};

// For a null GIFT text, the test only requires a non-empty report, so the question is named as not
// carried rather than silently dropped. Otherwise the export must equal the literal exactly with
// nothing reported, and importing the literal must give back the very markup.
TEST_P(MappingTest, GiftCarriesTheQuestionBothWays) {
    const MappingCase& mapping = GetParam();
    const Exported exported = exportQuestions(ExchangeFormat::Gift, mapping.markup);
    if (mapping.gift == nullptr) {
        EXPECT_FALSE(exported.report.isEmpty());
        return;
    }
    // Every written question is followed by an empty line, so even a single question ends in two
    // line feeds.
    EXPECT_EQ(exported.content, QString::fromUtf8(mapping.gift) + QStringLiteral("\n\n"));
    EXPECT_EQ(exported.report, ExchangeReport());
    const Imported imported = import(ExchangeFormat::Gift, mapping.gift);
    EXPECT_EQ(imported.markup, mapping.markup);
    EXPECT_EQ(imported.report, ExchangeReport())
        << reasons(imported.report).join(u'\n').toStdString();
}

// Unlike GIFT, the XML text is not pinned. Only one marker element must appear, and the written
// text itself is imported back, so the round trip is checked without fixing the rest of the
// layout.
TEST_P(MappingTest, XmlCarriesTheQuestionBothWays) {
    const MappingCase& mapping = GetParam();
    const Exported exported = exportQuestions(ExchangeFormat::MoodleXml, mapping.markup);
    EXPECT_EQ(exported.report, ExchangeReport());
    EXPECT_TRUE(exported.content.contains(QString::fromUtf8(mapping.xmlMarker)))
        << exported.content.toStdString();
    const Imported imported = import(ExchangeFormat::MoodleXml, exported.content.toUtf8());
    EXPECT_EQ(imported.markup, mapping.markup);
    EXPECT_EQ(imported.report, ExchangeReport())
        << reasons(imported.report).join(u'\n').toStdString();
}

// For a row without Aiken text, the export must be empty and carry exactly one note: the refusal
// of that one question.
TEST_P(MappingTest, AikenCarriesOnlySingleChoice) {
    const MappingCase& mapping = GetParam();
    const Exported exported = exportQuestions(ExchangeFormat::Aiken, mapping.markup);
    if (mapping.aiken == nullptr) {
        EXPECT_EQ(exported.content, QString());
        EXPECT_EQ(exported.report.size(), 1);
        return;
    }
    EXPECT_EQ(exported.content, QString::fromUtf8(mapping.aiken) + QStringLiteral("\n\n"));
    // Only the markup of the Aiken import is compared; notes made while reading the Aiken literal
    // are not checked here.
    EXPECT_EQ(import(ExchangeFormat::Aiken, mapping.aiken).markup, mapping.markup);
}

// Test names may hold only letters, digits and underscores. Each character that is not a Latin
// letter becomes an underscore, so "input, several answers" gives "input__several_answers": the
// comma and the space each take one.
INSTANTIATE_TEST_SUITE_P(EveryKind, MappingTest, ::testing::ValuesIn(kMapping),
                         [](const ::testing::TestParamInfo<MappingCase>& info) {
                             QString name = QString::fromLatin1(info.param.name);
                             return name
                                 .replace(QRegularExpression(QStringLiteral("[^A-Za-z]")),
                                          QStringLiteral("_"))
                                 .toStdString();
                         });

// "->" parts a GIFT pair wherever it stands before the right side, and nothing escapes it:
// such a text is written "- >" and reported; everywhere else it comes back as it was.
struct ArrowCase {
    const char* name;
    QStringList markup;
    const char* gift;
    QStringList reported;
    QStringList markupBack;
};

// Starts with the closing quote, so "«a->b» записано как «a- >b" + kArrowAltered makes one
// balanced note.
const QString kArrowAltered = QStringLiteral("»: «->» в GIFT разделяет пару сопоставления");

// Worked through the third row: "a->b=c" has the arrow on its left side, so the writer inserts a
// space, writes "a- >b -> c" and reports it, and the import reads the left side back as "a- >b".
// In the second row, "a-" and ">b" are joined as "a- -> >b", where the first arrow is still the
// separator, so nothing changes and nothing is reported.
const ArrowCase kArrows[] = {
    {"on a right side",
     {"", "{Q=match}Стрелки", "a=b->c", "d=e"},
     "Стрелки {=a -> b->c =d -> e}",
     {},
     {"", "{Q=match}Стрелки", "a=b->c", "d=e"}},
    {"a left side ending in a dash, a right side starting with >",
     {"", "{Q=match}Стрелки", "a-=>b", "d=e"},
     "Стрелки {=a- -> >b =d -> e}",
     {},
     {"", "{Q=match}Стрелки", "a-=>b", "d=e"}},
    {"on a left side",
     {"", "{Q=match}Стрелки", "a->b=c", "d=e"},
     "Стрелки {=a- >b -> c =d -> e}",
     {"вопрос 1: «a->b» записано как «a- >b" + kArrowAltered},
     {"", "{Q=match}Стрелки", "a- >b=c", "d=e"}},
    {"in a typed answer",
     {"", "{Q=input}Стрелка?", "{S}some=yes", "->;-->"},
     "Стрелка? {=- > =-- >}",
     {"вопрос 1: «->» записано как «- >" + kArrowAltered,
      "вопрос 1: «-->» записано как «-- >" + kArrowAltered},
     {"", "{Q=input}Стрелка?", "{S}some=yes", "- >;-- >"}},
};

// Each row checks the written text and the notes made while writing. It then checks the markup
// read back from that very text, and that reading back adds no notes of its own.
TEST(GiftWritingTest, AnArrowIsNeverReadBackOtherwise) {
    for (const ArrowCase& arrow : kArrows) {
        SCOPED_TRACE(arrow.name);
        const Exported exported = exportQuestions(ExchangeFormat::Gift, arrow.markup);
        EXPECT_EQ(exported.content, QString::fromUtf8(arrow.gift) + QStringLiteral("\n\n"));
        EXPECT_EQ(reasons(exported.report), arrow.reported);
        const Imported imported = import(ExchangeFormat::Gift, exported.content.toUtf8());
        EXPECT_EQ(imported.markup, arrow.markupBack);
        EXPECT_EQ(imported.report, ExchangeReport());
    }
}

// What a format cannot hold is named with its question and the reason.
struct ReportedCase {
    const char* name;
    ExchangeFormat format;
    QStringList markup;
    const char* reason;
};

// These rows only export, so their markup has no leading empty line. Each must yield exactly one
// note, compared by prefix, because some reasons run on past the text given here. The
// missing-picture row is one example. A header parameter such as Time is reported under "заголовок
// теста" rather than under a question.
const ReportedCase kReportedOnExport[] = {
    {"range into GIFT",
     ExchangeFormat::Gift,
     {"{Q=range}От и до", "5<>10"},
     "вопрос 1: вопрос пропущен: вид «диапазон значений» в этом формате не переносится"},
    {"range into XML",
     ExchangeFormat::MoodleXml,
     {"{Q=range}От и до", "5<>10"},
     "вопрос 1: вопрос пропущен: вид «диапазон значений» в этом формате не переносится"},
    {"order into GIFT",
     ExchangeFormat::Gift,
     {"{Q=order}Порядок", "a", "b"},
     "вопрос 1: вопрос пропущен: вид «последовательность вариантов» в этом формате не переносится"},
    {"letter case into GIFT",
     ExchangeFormat::Gift,
     {"{Q=input}Na?", "{S}register=yes", "Na"},
     "вопрос 1: параметр вопроса register не переносится"},
    {"picture into GIFT",
     ExchangeFormat::Gift,
     {"{Q}Что на рисунке?", "{P}car.jpg", "{A}a"},
     "вопрос 1: рисунок «car.jpg» не переносится"},
    {"missing picture into XML",
     ExchangeFormat::MoodleXml,
     {"{Q}Что на рисунке?", "{P}нет.jpg", "{A}a"},
     "вопрос 1: рисунок «нет.jpg» не перенесён: "},
    {"notes",
     ExchangeFormat::MoodleXml,
     {"{Q=fact}Да?", "{N}Пояснение", "true"},
     "вопрос 1: примечания ({N}) не переносятся"},
    {"captions",
     ExchangeFormat::MoodleXml,
     {"{Q=fact}Да?", "{S}true=Верно", "true"},
     "вопрос 1: параметр вопроса true не переносится"},
    {"time limit",
     ExchangeFormat::Gift,
     {"Time=00:45", "{Q}a", "{A}b"},
     "заголовок теста: параметр теста Time не переносится"},
    {"line break into Aiken",
     ExchangeFormat::Aiken,
     {"{Q}Первая\\nвторая", "{A}a"},
     "вопрос 1: переносы строк заменены пробелами"},
};

// The ASSERT inside the loop ends the whole test at the first case with a wrong note count, so
// later cases do not run after such a failure. SCOPED_TRACE names the case that stopped it.
TEST(ExchangeReportTest, WhatAFormatCannotHoldIsReportedOnExport) {
    for (const ReportedCase& reported : kReportedOnExport) {
        SCOPED_TRACE(reported.name);
        const QStringList found = reasons(exportQuestions(reported.format, reported.markup).report);
        ASSERT_EQ(found.size(), 1) << found.join(u'\n').toStdString();
        EXPECT_TRUE(found.first().startsWith(QString::fromUtf8(reported.reason)))
            << found.first().toStdString();
    }
}

struct ImportReportedCase {
    const char* name;
    ExchangeFormat format;
    const char* content;
    QStringList markup;
    const char* reason;  // nullptr: nothing to report
};

// An empty markup list means no question was kept, so nothing follows the Version line. In
// "partial weights only", every answer with a positive weight becomes a right answer of a
// multiple-choice question: a, b and d (50, 50 and 33.3) are marked {A}, c is not, and nothing is
// reported.
const ImportReportedCase kReportedOnImport[] = {
    {"sixth answer",
     ExchangeFormat::Gift,
     "Буквы {~a ~b ~c ~d ~e =f}",
     {"", "{Q}Буквы", "a", "b", "c", "d", "{A}f"},
     "строка 1: оставлено пять ответов из 6: в вопросе теста их не больше пяти"},
    {"sixth option",
     ExchangeFormat::Aiken,
     "Буквы\nA. a\nB. b\nC. c\nD. d\nE. e\nF. f\nANSWER: A",
     {"", "{Q}Буквы", "{A}a", "b", "c", "d", "e"},
     "строка 1: оставлено пять ответов из 6: в вопросе теста их не больше пяти"},
    {"partial weight on single choice",
     ExchangeFormat::Gift,
     "Q {=a ~%33.3%b}",
     {"", "{Q}Q", "{A}a", "b"},
     "строка 1: вес 33.3% не перенесён: ответ единичного выбора либо верен, либо нет"},
    {"partial weights only",
     ExchangeFormat::Gift,
     "Q {=%50%a =%50%b ~c ~%33.3%d}",
     {"", "{Q=multiple}Q", "{A}a", "{A}b", "c", "{A}d"},
     nullptr},
    {"two right answers on single choice",
     ExchangeFormat::Gift,
     "Q {=a =b ~c}",
     {},
     "строка 1: вопрос пропущен: верных ответов 2, а в единичном выборе он один"},
    {"feedback",
     ExchangeFormat::Gift,
     "Q {=a#Верно ~b}",
     {"", "{Q}Q", "{A}a", "b"},
     "строка 1: отзыв к ответу не перенесён"},
    {"essay",
     ExchangeFormat::Gift,
     "Эссе {}",
     {},
     "строка 1: вопрос-эссе не перенесён: ответ пишется свободно"},
    {"description",
     ExchangeFormat::Gift,
     "Только текст",
     {},
     "строка 1: описание без ответов не перенесено"},
    {"comment mark",
     ExchangeFormat::Gift,
     "См. http://example.org {T}",
     {"", "{Q=fact}См. http:/ /example.org", "true"},
     "строка 1: «//» записано как «/ /»: в тесте с него начинается комментарий"},
    {"not in Windows-1251",
     ExchangeFormat::Gift,
     "Ω? {T}",
     {"", "{Q=fact}??", "true"},
     "строка 1: знаки, которых нет в Windows-1251, заменены на «?»: Ω?"},
    {"second category",
     ExchangeFormat::Gift,
     "$CATEGORY: A\n\n$CATEGORY: B\n\nQ {T}",
     {"Group=A", "", "{Q=fact}Q", "true"},
     "строка 3: категория «B» не перенесена: у теста одна группа, «A»"},
    {"XML essay",
     ExchangeFormat::MoodleXml,
     "<quiz><question type=\"essay\"><questiontext><text>Q</text></questiontext></question></quiz>",
     {},
     "<question> в строке 1: вопрос вида «essay» не перенесён"},
};

// No row here may be refused, so the error is asserted empty before markup and notes are compared.
// The notes must be exactly the one given, or none for a null reason.
TEST(ExchangeReportTest, WhatTheTestCannotHoldIsReportedOnImport) {
    for (const ImportReportedCase& reported : kReportedOnImport) {
        SCOPED_TRACE(reported.name);
        const Imported imported = import(reported.format, reported.content);
        ASSERT_EQ(imported.error, QString());
        EXPECT_EQ(imported.markup, reported.markup);
        EXPECT_EQ(reasons(imported.report), reported.reason == nullptr
                                                ? QStringList()
                                                : QStringList{QString::fromUtf8(reported.reason)});
    }
}

// A GIFT text, the test it makes and every item reported on the way.
struct GiftReadingCase {
    const char* name;
    const char* content;
    QStringList markup;
    QStringList reported;
};

// Begins with ": ", so a line position such as "строка 4" plus this string forms a whole note.
const QString kOtherNumberLeftOut = QStringLiteral(
    ": ответ на любое другое число («~») не перенесён: в тесте такой ответ и так неверен");

// Numerical and short answers as the platform's own GIFT export writes them ("#" after every
// answer, "=%0%" answers, "~#feedback" for any other number) are read, and what the test
// cannot hold is reported.
const GiftReadingCase kPlatformForms[] = {
    {"catch-all after a tolerance",
     "Q {#3:2~#Completely wrong}",
     {"", "{Q=belong}Q", "1<>5"},
     {"строка 1" + kOtherNumberLeftOut}},
    {"catch-all without feedback",
     "Q {#1..5 ~}",
     {"", "{Q=belong}Q", "1<>5"},
     {"строка 1" + kOtherNumberLeftOut}},
    {"numerical export",
     "Q {#\n\t=%100%3:2#\n\t=%0%10:0#Close\n\t~#Wrong\n}",
     {"", "{Q=belong}Q", "1<>5"},
     {"строка 3: отзыв к ответу не перенесён",
      "строка 3: числовой ответ «10:0» с весом 0% не перенесён", "строка 4" + kOtherNumberLeftOut}},
    {"first answer without its mark",
     "Q {#3:2 =%100%7 ~#Wrong}",
     {"", "{Q=belong}Q", "{S}some=yes", "1<>5;7<>7"},
     {"строка 1" + kOtherNumberLeftOut}},
    {"short-answer export",
     "Q {\n\t=%100%Paris#\n\t=%0%London#No\n}",
     {"", "{Q=input}Q", "Paris"},
     {"строка 3: отзыв к ответу не перенесён",
      "строка 3: ответ «London» с весом 0% не перенесён: в тесте ответ либо верен, либо нет"}},
};

// Shared by the GIFT reading tables: each row must import without error, to the exact markup and
// the exact notes in order. Worked row: "{#3:2 ...}" is 3 with tolerance 2, so the belong question
// gets 1<>5. The extra answer "=%100%7" adds 7<>7 and turns on some=yes.
void expectReadings(const GiftReadingCase* begin, const GiftReadingCase* end) {
    for (const GiftReadingCase* reading = begin; reading != end; ++reading) {
        SCOPED_TRACE(reading->name);
        const Imported imported = import(ExchangeFormat::Gift, reading->content);
        EXPECT_EQ(imported.error, QString());
        EXPECT_EQ(imported.markup, reading->markup);
        EXPECT_EQ(reasons(imported.report), reading->reported);
    }
}

TEST(GiftReadingTest, NumericalAndShortAnswerExportsAreRead) {
    expectReadings(std::begin(kPlatformForms), std::end(kPlatformForms));
}

// Choice answers and the left sides of pairs are HTML in an HTML question or with their own
// "[html]", and become plain text as question texts do; a picture they lose is reported.
const GiftReadingCase kHtmlTexts[] = {
    {"answers of an HTML question",
     "[html]<p>Какой формат?</p>{=<p>Растровый<br></p> ~<b>Векторный</b>}",
     {"", "{Q}Какой формат?", "{A}Растровый", "Векторный"},
     {"строка 1: оформление HTML в ответе снято"}},
    {"an answer's own format",
     "Q {=[html]a &amp; b ~[plain]<i>c</i>}",
     {"", "{Q}Q", "{A}a & b", "<i>c</i>"},
     {}},
    {"pairs of an HTML question",
     "[html]Пары {=<b>a</b> -> x =b -> <i>y</i>}",
     {"", "{Q=match}Пары", "a=x", "b=<i>y</i>"},
     {"строка 1: оформление HTML в ответе снято"}},
    {"a picture in the question text",
     "[html]<p>Что это?</p><img src=\"@@PLUGINFILE@@/a.png\"> {T}",
     {"", "{Q=fact}Что это?", "true"},
     {"строка 1: рисунок (<img>) в тексте вопроса не перенесён: файла рисунка в GIFT нет"}},
    {"a picture in an answer",
     "[html]Кто?\n{=<img src\\=\"cat.png\">Кот ~Пёс}",
     {"", "{Q}Кто?", "{A}Кот", "Пёс"},
     {"строка 2: рисунок (<img>) в ответе не перенесён: файла рисунка в GIFT нет"}},
};

// From the HTML rows: "[html]" on the question makes its answers HTML too, so
// "<p>Растровый<br></p>" comes out as "Растровый" with one note that formatting was removed.
// "[plain]" on a single answer keeps "<i>c</i>" as written, and "[html]a &amp; b" gives "a & b"
// without a note.
TEST(GiftReadingTest, HtmlAnswersBecomePlainText) {
    expectReadings(std::begin(kHtmlTexts), std::end(kHtmlTexts));
}

// Reads a file from the exchange data folder named at build time, up to 1 MiB (1024 * 1024 bytes).
QByteArray dataFile(const char* name) {
    const QString path =
        QDir(QString::fromUtf8(QUILMAR_EXCHANGE_DATA)).filePath(QString::fromUtf8(name));
    // An unreadable file yields the bytes "missing", so the test fails on a mismatch instead of on
    // an empty optional.
    return ReadWholeFile(path, 1024 * 1024).bytes.value_or("missing");
}

// A file ending in a line feed splits into a last empty string. Only that one is dropped, so the
// list matches markup without a trailing empty line.
QStringList expectedLines(const char* name) {
    QStringList lines = QString::fromUtf8(dataFile(name)).split(u'\n');
    if (lines.last().isEmpty()) {
        lines.removeLast();
    }
    return lines;
}

TEST(PublishedExamplesTest, TheGiftExamplesImportLineForLine) {
    const Imported imported = import(ExchangeFormat::Gift, dataFile("published-examples.gift"));
    ASSERT_EQ(imported.error, QString());
    EXPECT_EQ(imported.markup, expectedLines("published-examples.gift.expected.txt"));
    EXPECT_EQ(
        reasons(imported.report),
        QStringList(
            {"строка 9: отзыв к ответу не перенесён", "строка 9: отзыв к ответу не перенесён",
             "строка 9: отзыв к ответу не перенесён", "строка 26: отзыв к ответу не перенесён",
             "строка 27: отзыв к ответу не перенесён",
             "строка 27: числовой ответ «1822:2» с весом 50% не перенесён",
             "строка 31: вопрос-эссе не перенесён: ответ пишется свободно",
             "строка 33: описание без ответов не перенесено",
             "строка 42: оформление HTML в тексте вопроса снято",
             "строка 45: вес 33.3% не перенесён: ответ единичного выбора либо "
             "верен, либо нет",
             "строка 50: знаки, которых нет в Windows-1251, заменены на «?»: "
             "Число π примерно равно _____ ."}));
}

// Reads the XML directly so the bank can be checked before conversion: the first question's
// picture bytes must already be in it. Conversion then adds to the same report. The notes are
// compared in the list's own order, which is not line order: the line-22 note comes before the
// line-13 one.
TEST(PublishedExamplesTest, TheXmlExamplesImportLineForLine) {
    BankRead read = ReadMoodleXml(dataFile("published-examples.xml"));
    ASSERT_TRUE(read.bank) << read.error.toStdString();
    EXPECT_EQ(read.bank->questions.first().pictureBytes, QByteArray("PNGDATA"));
    const TestSlot slot = BankToSlot(*read.bank, read.report);
    EXPECT_EQ(markupAfterVersion(slot), expectedLines("published-examples.xml.expected.txt"));
    EXPECT_EQ(reasons(read.report),
              QStringList({"<answer> в строке 22: отзыв к ответу не перенесён",
                           "<file> в строке 13: у рисунка «../../pic.png» взято только имя файла, "
                           "«pic.png»",
                           "<answer> в строке 53: ответ «A half-right answer» с весом 50% не "
                           "перенесён: в тесте ответ либо верен, либо нет",
                           "<subquestion> в строке 71: лишний вариант «Extra distractor» без пары "
                           "не перенесён",
                           "<question> в строке 83: вопрос вида «essay» не перенесён",
                           "<question> в строке 87: вопрос вида «description» не перенесён"}));
}

QByteArray quizOf(const char* questions) {
    return QByteArray("<quiz>\n") + questions + "\n</quiz>";
}

// The XML reader reads each item as the platform does; what a test cannot hold is left out and
// reported, the rest of the bank still carried over.
struct XmlImportCase {
    const char* name;
    const char* questions;  // inside "<quiz>", from line 2 on
    QStringList markup;
    QStringList reasons;
};

const XmlImportCase kXmlImports[] = {
    {"single 0 is multiple choice",
     R"(<question type="multichoice"><questiontext><text>Q</text></questiontext><single>0</single>
<answer fraction="50"><text>a</text></answer><answer fraction="50"><text>b</text></answer>
</question>)",
     {"", "{Q=multiple}Q", "{A}a", "{A}b"},
     {}},
    {"single false is multiple choice",
     R"(<question type="multichoice"><questiontext><text>Q</text></questiontext>
<single> false </single><answer fraction="100"><text>a</text></answer>
<answer fraction="0"><text>b</text></answer></question>)",
     {"", "{Q=multiple}Q", "{A}a", "b"},
     {}},
    {"empty single is multiple choice",
     R"(<question type="multichoice"><questiontext><text>Q</text></questiontext><single/>
<answer fraction="100"><text>a</text></answer><answer fraction="0"><text>b</text></answer>
</question>)",
     {"", "{Q=multiple}Q", "{A}a", "b"},
     {}},
    {"single 1 is single choice",
     R"(<question type="multichoice"><questiontext><text>Q</text></questiontext><single>1</single>
<answer fraction="100"><text>a</text></answer><answer fraction="0"><text>b</text></answer>
</question>)",
     {"", "{Q}Q", "{A}a", "b"},
     {}},
    {"localised true of the whole mark",
     R"(<question type="truefalse"><questiontext><text>Q</text></questiontext>
<answer fraction="100"><text>Верно</text></answer><answer fraction="0"><text>Неверно</text></answer>
</question>)",
     {"", "{Q=fact}Q", "true"},
     {}},
    {"localised false of the whole mark",
     R"(<question type="truefalse"><questiontext><text>Q</text></questiontext>
<answer fraction="0"><text>Верно</text></answer><answer fraction="100"><text>Неверно</text></answer>
</question>)",
     {"", "{Q=fact}Q", "false"},
     {}},
    {"false written first",
     R"(<question type="truefalse"><questiontext><text>Q</text></questiontext>
<answer fraction="100"><text>false</text></answer><answer fraction="0"><text>true</text></answer>
</question>)",
     {"", "{Q=fact}Q", "false"},
     {}},
    {"picture-only wrong answer",
     R"(<question type="multichoice"><questiontext><text>Q</text></questiontext>
<answer fraction="100"><text>a</text></answer>
<answer fraction="0" format="html"><text><![CDATA[<p><img src="@@PLUGINFILE@@/b.png"></p>]]></text>
<file name="b.png" encoding="base64">UE5H</file></answer>
<answer fraction="0"><text>c</text></answer></question>)",
     {"", "{Q}Q", "{A}a", "c"},
     {"<answer> в строке 4: ответ без текста (рисунок или файл) не перенесён: ответ в тесте — "
      "только текст"}},
    {"picture-only right answer",
     R"(<question type="multichoice"><questiontext><text>Q</text></questiontext>
<answer fraction="0"><text>a</text></answer>
<answer fraction="100" format="html"><text><![CDATA[<img src="http://example.org/b.png">]]></text>
</answer></question>)",
     {},
     {"<answer> в строке 4: ответ без текста (рисунок или файл) не перенесён: ответ в тесте — "
      "только текст",
      "<question> в строке 2: вопрос пропущен: верных ответов 0, а в единичном выборе он один"}},
    {"picture beside an answer's text",
     R"(<question type="multichoice"><questiontext><text>Q</text></questiontext>
<answer fraction="100" format="html"><text><![CDATA[a <IMG src="@@PLUGINFILE@@/a.png">]]></text>
</answer><answer fraction="0"><text>b</text></answer></question>)",
     {"", "{Q}Q", "{A}a", "b"},
     {"<answer> в строке 3: рисунок или файл в ответе не перенесён: ответ в тесте — только "
      "текст"}},
    {"picture-only pair",
     R"(<question type="matching"><questiontext><text>Q</text></questiontext>
<subquestion><text>a</text><answer><text>1</text></answer></subquestion>
<subquestion format="html"><text><![CDATA[<img src="@@PLUGINFILE@@/b.png">]]></text>
<file name="b.png" encoding="base64">UE5H</file><answer><text>2</text></answer></subquestion>
<subquestion><text>c</text><answer><text>3</text></answer></subquestion></question>)",
     {"", "{Q=match}Q", "a=1", "c=3"},
     {"<subquestion> в строке 4: ответ без текста (рисунок или файл) не перенесён: ответ в тесте "
      "— только текст"}},
    {"picture-only pair leaving one",
     R"(<question type="matching"><questiontext><text>Q</text></questiontext>
<subquestion><text>a</text><answer><text>1</text></answer></subquestion>
<subquestion format="html"><text><![CDATA[<img src="@@PLUGINFILE@@/b.png">]]></text>
<answer><text>2</text></answer></subquestion></question>)",
     {},
     {"<subquestion> в строке 4: ответ без текста (рисунок или файл) не перенесён: ответ в тесте "
      "— только текст",
      "<question> в строке 2: вопрос пропущен: в сопоставлении осталось меньше двух пар"}},
    {"picture-only item of an order",
     R"(<question type="ordering"><questiontext><text>Q</text></questiontext>
<answer fraction="1"><text>a</text></answer>
<answer fraction="2"><text/><file name="b.png" encoding="base64">UE5H</file></answer>
<answer fraction="3"><text>c</text></answer></question>)",
     {"", "{Q=order}Q", "a", "c"},
     {"<answer> в строке 4: ответ без текста (рисунок или файл) не перенесён: ответ в тесте — "
      "только текст"}},
    {"hints",
     R"(<question type="truefalse"><questiontext><text>Q</text></questiontext>
<answer fraction="100"><text>true</text></answer><answer fraction="0"><text>false</text></answer>
<hint format="html"><text>Подумайте</text></hint>
<hint format="html"><text></text><shownumcorrect/></hint>
<hint format="html"><text>Ещё раз</text></hint></question>)",
     {"", "{Q=fact}Q", "true"},
     {"<hint> в строке 4: подсказка не перенесена", "<hint> в строке 6: подсказка не перенесена"}},
    {"default grade of one",
     R"(<question type="truefalse"><questiontext><text>Q</text></questiontext>
<defaultgrade>1.0000000</defaultgrade><answer fraction="100"><text>true</text></answer>
</question>)",
     {"", "{Q=fact}Q", "true"},
     {}},
    {"default grade of two",
     R"(<question type="truefalse"><questiontext><text>Q</text></questiontext>
<defaultgrade>2.0000000</defaultgrade><answer fraction="100"><text>true</text></answer>
</question>)",
     {"", "{Q=fact}Q", "true"},
     {"<defaultgrade> в строке 3: вес вопроса 2 не перенесён: в тесте вопросы весят поровну"}},
    {"attached file with a parameter separator in its name",
     R"(<question type="truefalse"><questiontext><text>Q</text>
<file name="a;b.mp3" encoding="base64">TVAz</file></questiontext>
<answer fraction="100"><text>true</text></answer></question>)",
     {"", "{Q=fact}Q", "true"},
     {"<question> в строке 2: прикреплённый файл «a;b.mp3» не указан в вопросе: «;» в имени "
      "разделяет параметры"}},
    {"old picture form without its content",
     R"(<question type="truefalse"><questiontext><text>Q</text></questiontext>
<image>course/pic.png</image><answer fraction="100"><text>true</text></answer></question>)",
     {"", "{Q=fact}Q", "true"},
     {"<image> в строке 3: рисунок «course/pic.png» не перенесён: файл не несёт его "
      "содержимого"}},
};

TEST(XmlImportTest, EachItemIsReadAsThePlatformReadsItOrReported) {
    for (const XmlImportCase& imported : kXmlImports) {
        SCOPED_TRACE(imported.name);
        const Imported result = import(ExchangeFormat::MoodleXml, quizOf(imported.questions));
        EXPECT_EQ(result.error, QString());
        EXPECT_EQ(result.markup, imported.markup);
        EXPECT_EQ(reasons(result.report), imported.reasons);
    }
}

// A file of the question text is its picture when the program shows pictures of that kind, and
// its attached file otherwise; the old "<image>" form is a picture of the question too.
struct XmlFilesCase {
    // An empty string in any of these fields means the question must carry no such name or bytes.
    const char* name;
    const char* files;  // after the question text, on line 3
    const char* picture;
    const char* pictureBytes;
    const char* attachedFile;
    const char* attachedFileBytes;
    QStringList reasons;
};

// A sound becomes the attached file and a picture becomes the picture, whatever their order or the
// letter case of the names. A second file in the same role is dropped and reported, and a path
// keeps only its file name.
const XmlFilesCase kXmlFiles[] = {
    {"a sound",
     R"(<questiontext><text>Q</text><file name="bonjour.mp3" encoding="base64">TVAz</file>
</questiontext>)",
     "",
     "",
     "bonjour.mp3",
     "MP3",
     {}},
    {"a picture and a sound",
     R"(<questiontext><text>Q</text><file name="bonjour.mp3" encoding="base64">TVAz</file>
<file name="PIC.PNG" encoding="base64">UE5H</file></questiontext>)",
     "PIC.PNG",
     "PNG",
     "bonjour.mp3",
     "MP3",
     {}},
    {"two sounds",
     R"(<questiontext><text>Q</text><file name="a.mp3" encoding="base64">TVAz</file>
<file name="b.mp3" encoding="base64">TVAz</file></questiontext>)",
     "",
     "",
     "a.mp3",
     "MP3",
     {"<file> в строке 4: второй вложенный файл «b.mp3» не перенесён: у вопроса один "
      "прикреплённый файл"}},
    {"a sound in a folder",
     R"(<questiontext><text>Q</text><file name="../a.mp3" encoding="base64">TVAz</file>
</questiontext>)",
     "",
     "",
     "a.mp3",
     "MP3",
     {"<file> в строке 3: у прикреплённого файла «../a.mp3» взято только имя файла, «a.mp3»"}},
    {"the old picture form",
     R"(<questiontext><text>Q</text></questiontext><image>moodle.png</image>
<image_base64>
UE5H
</image_base64>)",
     "moodle.png",
     "PNG",
     "",
     "",
     {}},
    {"the old picture form beside a picture",
     R"(<questiontext><text>Q</text><file name="a.png" encoding="base64">UE5H</file>
</questiontext><image>b.png</image><image_base64>UE5H</image_base64>)",
     "a.png",
     "PNG",
     "",
     "",
     {"<image_base64> в строке 4: второй вложенный файл «b.png» не перенесён: у вопроса один "
      "рисунок"}},
};

TEST(XmlImportTest, FilesOfTheQuestionTextAreCarried) {
    for (const XmlFilesCase& files : kXmlFiles) {
        SCOPED_TRACE(files.name);
        BankRead read =
            ReadMoodleXml(quizOf((QByteArray("<question type=\"truefalse\">\n") + files.files +
                                  "<answer fraction=\"100\"><text>true</text></answer></question>")
                                     .constData()));
        ASSERT_TRUE(read.bank) << read.error.toStdString();
        // Exactly one question must come out; this also makes first() below valid.
        ASSERT_EQ(read.bank->questions.size(), 1);
        const BankQuestion& question = read.bank->questions.first();
        EXPECT_EQ(question.pictureName, QString::fromUtf8(files.picture));
        EXPECT_EQ(question.pictureBytes, QByteArray(files.pictureBytes));
        EXPECT_EQ(question.attachedFileName, QString::fromUtf8(files.attachedFile));
        EXPECT_EQ(question.attachedFileBytes, QByteArray(files.attachedFileBytes));
        EXPECT_EQ(reasons(read.report), files.reasons);
    }
}

// With a sound and a picture in the question text, the markup names the picture with {P} and the
// sound through the file parameter of {S}, and nothing is reported.
TEST(XmlImportTest, TheAttachedFileIsNamedByTheFileParameter) {
    const Imported imported = import(
        ExchangeFormat::MoodleXml, quizOf(R"(<question type="truefalse"><questiontext><text>Q</text>
<file name="bonjour.mp3" encoding="base64">TVAz</file><file name="a.png" encoding="base64">UE5H</file>
</questiontext><answer fraction="100"><text>true</text></answer></question>)"));
    EXPECT_EQ(imported.markup,
              QStringList({"", "{Q=fact}Q", "{P}a.png", "{S}file=bonjour.mp3", "true"}));
    EXPECT_EQ(imported.report, ExchangeReport());
}

// The declared encoding must govern. The two bytes of the question text are not valid UTF-8, which
// elsewhere refuses a file. The expected markup holds the text as read in the declared encoding.
TEST(XmlImportTest, ADeclaredEncodingOtherThanUtf8IsRead) {
    const Imported imported =
        import(ExchangeFormat::MoodleXml,
               "<?xml version=\"1.0\" encoding=\"windows-1251\"?>\n" +
                   quizOf("<question type=\"truefalse\"><questiontext><text>\xC4\xE0?</text>"
                          "</questiontext><answer fraction=\"100\"><text>true</text></answer>"
                          "</question>"));
    EXPECT_EQ(imported.error, QString());
    EXPECT_EQ(imported.markup, QStringList({"", "{Q=fact}Да?", "true"}));
}

// A file the reader refuses names the line (or element) of the fault.
struct BadInputCase {
    // Content is a QByteArray rather than a literal, so generated inputs such as the deep nesting
    // and the oversized pictures fit in the same table.
    const char* name;
    ExchangeFormat format;
    QByteArray content;
    const char* error;
};

// Base64 turns every 4 characters into 3 bytes, so (limit / 3 + 2) * 4 characters decode to (limit
// / 3 + 2) * 3 bytes, more than the limit whatever its remainder by 3. With a limit of 10: (3 + 2)
// * 4 = 20 characters, 15 bytes. All-"A" text is valid base64, so only the size can refuse the
// file.
QByteArray hugePictureQuiz() {
    const QByteArray picture((kMaxEmbeddedPictureBytes / 3 + 2) * 4, 'A');
    return "<quiz>\n<question type=\"truefalse\"><questiontext><text>Q</text>\n"
           "<file name=\"big.png\" encoding=\"base64\">" +
           picture + "</file></questiontext></question></quiz>";
}

// Same size, carried by the old <image_base64> element, so that path's limit is checked too.
QByteArray hugeOldImageQuiz() {
    const QByteArray picture((kMaxEmbeddedPictureBytes / 3 + 2) * 4, 'A');
    return "<quiz>\n<question type=\"truefalse\"><image>big.png</image>\n<image_base64>" + picture +
           "</image_base64></question></quiz>";
}

const BadInputCase kBadInputs[] = {
    {"unclosed brace", ExchangeFormat::Gift, "Вопрос 1 {T}\n\nВопрос 2 {=a ~b\n",
     "строка 3: «{» не закрыта"},
    {"stray brace", ExchangeFormat::Gift, "Вопрос } {T}", "строка 1: лишняя «}» без «{»"},
    {"brace after the answers", ExchangeFormat::Gift, "Вопрос {T}\n}",
     "строка 2: лишняя «}» без «{»"},
    {"weight over 100", ExchangeFormat::Gift, "Вопрос {\n~%50%a\n~%150%b\n}",
     "строка 3: вес «150%» вне пределов от -100 до 100"},
    {"matching with one pair", ExchangeFormat::Gift, "\n\nПары {=a -> b}",
     "строка 3: в сопоставлении нужно не меньше двух пар"},
    {"empty answer", ExchangeFormat::Gift, "Вопрос {=a ~ }", "строка 1: пустой ответ"},
    {"answers without marks", ExchangeFormat::Gift, "Вопрос {a b}",
     "строка 1: ответ должен начинаться с «=» или «~»"},
    {"numerical with only the catch-all", ExchangeFormat::Gift, "Вопрос {#~#Неверно}",
     "строка 1: у числового вопроса нет ответа"},
    {"not UTF-8", ExchangeFormat::Gift, "Вопрос {T}\n\n\xC0\xEF\xF0 {T}",
     "строка 3: текст не в UTF-8"},
    {"Aiken without answer", ExchangeFormat::Aiken, "Q\nA. a\nB. b\n",
     "строка 1: у вопроса нет строки «ANSWER: буква»"},
    {"Aiken answer letter", ExchangeFormat::Aiken, "Q\nA. a\nB. b\nANSWER: C",
     "строка 4: буквы «C» нет среди вариантов"},
    {"Aiken stray line", ExchangeFormat::Aiken, "Q\nA. a\nпросто текст\nANSWER: A",
     "строка 3: ожидается вариант вида «A. текст» или «ANSWER: буква»"},
    {"Aiken empty option", ExchangeFormat::Aiken, "Q\nA. a\nB.\nANSWER: A",
     "строка 3: пустой ответ"},
    {"entity expansion bomb", ExchangeFormat::MoodleXml,
     "<?xml version=\"1.0\"?>\n<!DOCTYPE quiz [\n<!ENTITY a \"aaaaaaaaaa\">\n"
     "<!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;\">\n<!ENTITY c "
     "\"&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;\">\n]>\n"
     "<quiz>&c;</quiz>",
     "строка 6: объявление типа документа (DTD) не принимается"},
    {"external entity", ExchangeFormat::MoodleXml,
     "<!DOCTYPE quiz [<!ENTITY secret SYSTEM \"file:///etc/passwd\">]><quiz>&secret;</quiz>",
     "строка 1: объявление типа документа (DTD) не принимается"},
    {"undeclared entity", ExchangeFormat::MoodleXml, "<quiz>\n&secret;</quiz>",
     "строка 2: ссылка на неизвестную сущность «&secret;»"},
    {"undeclared entity in an attribute", ExchangeFormat::MoodleXml,
     "<quiz>\n\n<question type=\"&nbsp;\"/></quiz>",
     "строка 3: ссылка на неизвестную сущность «&nbsp;»"},
    {"reference to no character", ExchangeFormat::MoodleXml, "<quiz>\n&#0;</quiz>",
     "строка 2: ссылка на символ, которого в XML быть не может"},
    {"bad byte on a later line", ExchangeFormat::MoodleXml,
     "<quiz>\n<question type=\"truefalse\">\n<questiontext><text>\xC0\xEF\xF0</text>",
     "строка 3: текст не в UTF-8"},
    {"bad byte after a declaration", ExchangeFormat::MoodleXml,
     "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<quiz>\r\n\r\n<a>\xFF</a></quiz>",
     "строка 4: текст не в UTF-8"},
    {"nesting deeper than a bank", ExchangeFormat::MoodleXml, DeeplyNestedQuiz(),
     "<a> в строке 2: элементы вложены глубже 64 уровней"},
    {"more elements than a bank", ExchangeFormat::MoodleXml,
     "<quiz>" + QByteArray("<a/>").repeated(1'000'000) + "</quiz>",
     "<a> в строке 1: элементов больше 1000000"},
    {"unclosed element", ExchangeFormat::MoodleXml,
     "<quiz>\n<question type=\"truefalse\">\n</quiz>", "строка 3: "},
    {"not a quiz", ExchangeFormat::MoodleXml, "<html/>", "<html> в строке 1: ожидается <quiz>"},
    {"matching with one pair in XML", ExchangeFormat::MoodleXml,
     "<quiz><question type=\"matching\"><subquestion><text>a</text><answer><text>b</text></answer>"
     "</subquestion></question></quiz>",
     "<question> в строке 1: в сопоставлении нужно не меньше двух пар"},
    {"picture over the limit", ExchangeFormat::MoodleXml, hugePictureQuiz(),
     "<file> в строке 3: вложенный файл больше 16 МБ"},
    {"old picture form over the limit", ExchangeFormat::MoodleXml, hugeOldImageQuiz(),
     "<image_base64> в строке 3: вложенный файл больше 16 МБ"},
};

// Every row must be refused: no bank, and an error beginning with the expected text.
TEST(BadInputTest, EachFaultRefusesTheFileNamingWhere) {
    for (const BadInputCase& bad : kBadInputs) {
        SCOPED_TRACE(bad.name);
        const BankRead read = ReadBank(bad.format, bad.content);
        EXPECT_FALSE(read.bank.has_value());
        EXPECT_TRUE(read.error.startsWith(QString::fromUtf8(bad.error)))
            << read.error.toStdString();
    }
}

// Three variants of one GIFT text must import to the same markup without error. The size check
// keeps the comparison from passing on two empty results.
TEST(BadInputTest, AByteOrderMarkAndOldLineEndsReadAsPlainLineFeeds) {
    const QByteArray plain = "$CATEGORY: Физика\n\nВопрос {\n=a\n~b\n}\n\nДа? {T}\n";
    const Imported expected = import(ExchangeFormat::Gift, plain);
    ASSERT_EQ(expected.markup.size(), 8);
    // The variants are the text with a UTF-8 byte order mark in front, with each line feed turned
    // into a lone carriage return, and with CR LF pairs.
    for (const QByteArray& variant : {"\xEF\xBB\xBF" + plain, QByteArray(plain).replace('\n', '\r'),
                                      QByteArray(plain).replace("\n", "\r\n")}) {
        const Imported imported = import(ExchangeFormat::Gift, variant);
        EXPECT_EQ(imported.markup, expected.markup);
        EXPECT_EQ(imported.error, QString());
    }
}

// Files taken out of a bank land beside the test under names that hold nothing else: each
// case places pictures into a folder holding some files and names what each question refers
// to, what the folder holds afterwards and what is reported.
struct PlacementCase {
    const char* name;
    QList<std::pair<QString, QByteArray>> folderHolds;
    // One entry per bank question, in order; positions are numbered from 1 to match the notes.
    QList<std::pair<QString, QByteArray>> bankCarries;
    QStringList referredTo;
    QList<std::pair<QString, QByteArray>> folderHoldsAfter;  // besides what it held
    QStringList reported;
};

// Worked through the letter-case row: Pic.png is placed as it is. pic.PNG holds other bytes under
// a name equal but for case, so it becomes pic-2.PNG. PIC.png holds the same bytes as Pic.png and
// is pointed at that file, with a note. In the row after it, 1.png and 1-2.png are taken by other
// bytes, so both identical bank files share 1-3.png.
const PlacementCase kPlacements[] = {
    {"a free name", {}, {{"pic.png", "A"}}, {"pic.png"}, {{"pic.png", "A"}}, {}},
    {"two pictures of one name in the bank",
     {},
     {{"pic.png", "A"}, {"pic.png", "B"}, {"pic.png", "A"}},
     {"pic.png", "pic-2.png", "pic.png"},
     {{"pic.png", "A"}, {"pic-2.png", "B"}},
     {"вопрос 2: файл «pic.png» записан как «pic-2.png»: другой файл банка уже носит это имя"}},
    {"names that differ in letter case only",
     {},
     {{"Pic.png", "A"}, {"pic.PNG", "B"}, {"PIC.png", "A"}},
     {"Pic.png", "pic-2.PNG", "Pic.png"},
     {{"Pic.png", "A"}, {"pic-2.PNG", "B"}},
     {"вопрос 2: файл «pic.PNG» записан как «pic-2.PNG»: другой файл банка уже носит это имя",
      "вопрос 3: файл «PIC.png» записан как «Pic.png»: тот же файл уже записан под этим именем"}},
    {"a different file of the name in the folder",
     {{"1.png", "old"}, {"1-2.png", "older"}},
     {{"1.png", "new"}, {"1.png", "new"}},
     {"1-3.png", "1-3.png"},
     {{"1-3.png", "new"}},
     {"вопрос 1: файл «1.png» записан как «1-3.png»: в папке уже есть другой файл с этим "
      "именем",
      "вопрос 2: файл «1.png» записан как «1-3.png»: в папке уже есть другой файл с этим "
      "именем"}},
    {"the very same file in the folder",
     {{"1.png", "same"}},
     {{"1.png", "same"}},
     {"1.png"},
     {},
     {}},
    {"the bank's own name",
     {{"bank.xml", "<quiz/>"}},
     {{"bank.xml", "<quiz/>"}},
     {"bank-2.xml"},
     {{"bank-2.xml", "<quiz/>"}},
     {"вопрос 1: файл «bank.xml» записан как «bank-2.xml»: так называется сам банк"}},
    {"the test's name, not written yet",
     {},
     {{"out.qlm", "picture"}},
     {"out-2.qlm"},
     {{"out-2.qlm", "picture"}},
     {"вопрос 1: файл «out.qlm» записан как «out-2.qlm»: так называется записываемый тест"}},
};

TEST(ExtractedFilesTest, EachFileGetsANameThatHoldsNothingElse) {
    for (const PlacementCase& placement : kPlacements) {
        SCOPED_TRACE(placement.name);
        const test::TempFolder folder;
        for (const auto& [name, bytes] : placement.folderHolds) {
            folder.write(name, bytes);
        }
        // Taken before placing, so the final check can require exactly the old entries plus the
        // expected new ones.
        const QStringList before = folder.entries();
        // Given the folder, the bank's path and the test's path, so both of those names count as
        // taken, even when, as with out.qlm, no such file exists yet.
        ExtractedFiles files(folder.path(QString()), folder.path(QStringLiteral("bank.xml")),
                             folder.path(QStringLiteral("out.qlm")));
        QuestionBank bank;
        for (const auto& [name, bytes] : placement.bankCarries) {
            BankQuestion question;
            question.position = QStringLiteral("вопрос %1").arg(bank.questions.size() + 1);
            question.pictureName = name;
            question.pictureBytes = bytes;
            bank.questions.append(question);
        }
        ExchangeReport report;
        // Only chooses names and rewrites each question's pictureName; the files appear when
        // write() runs.
        PlaceBankFiles(bank, files, report);
        QStringList referredTo;
        for (const BankQuestion& question : bank.questions) {
            referredTo.append(question.pictureName);
        }
        EXPECT_EQ(referredTo, placement.referredTo);
        EXPECT_EQ(reasons(report), placement.reported);
        QString error;
        ASSERT_TRUE(files.write(error)) << error.toStdString();
        // Files already in the folder must keep their bytes, whatever names were chosen.
        for (const auto& [name, bytes] : placement.folderHolds) {
            EXPECT_EQ(folder.read(name), bytes) << name.toStdString();
        }
        QStringList after = before;
        for (const auto& [name, bytes] : placement.folderHoldsAfter) {
            EXPECT_EQ(folder.read(name), bytes) << name.toStdString();
            after.append(name);
        }
        // Sorted without regard to case, which is the order the folder's entries must come in for
        // the comparison to pass.
        after.sort(Qt::CaseInsensitive);
        EXPECT_EQ(folder.entries(), after);
    }
}

// A symbolic link to a file that does not exist still occupies its name. The file goes to
// pic-2.png, and writing creates nothing through the link, so its target is still absent
// afterwards.
TEST(ExtractedFilesTest, ALinkAtTheNameKeepsTheNameTaken) {
    const test::TempFolder folder;
    const QString outside = folder.path(QStringLiteral("outside.png"));
    ASSERT_TRUE(QFile::link(outside, folder.path(QStringLiteral("pic.png"))));
    ExtractedFiles files(folder.path(QString()), QString(), QString());
    ExchangeReport report;
    EXPECT_EQ(files.place(QStringLiteral("pic.png"), "A", QString(), report),
              QStringLiteral("pic-2.png"));
    QString error;
    ASSERT_TRUE(files.write(error));
    EXPECT_FALSE(QFileInfo::exists(outside));
}

// A file that appears between placing and writing is kept; what this write created is
// removed again.
TEST(ExtractedFilesTest, AFileThatAppearsMeanwhileFailsTheWriteAndIsKept) {
    // Placing reserves names without writing, so a file created at b.png afterwards makes write()
    // fail with an error naming it. Any a.png this write created is gone again, and the other file
    // keeps its bytes as the only entry.
    const test::TempFolder folder;
    ExtractedFiles files(folder.path(QString()), QString(), QString());
    ExchangeReport report;
    files.place(QStringLiteral("a.png"), "A", QString(), report);
    files.place(QStringLiteral("b.png"), "B", QString(), report);
    folder.write(QStringLiteral("b.png"), "theirs");
    QString error;
    EXPECT_FALSE(files.write(error));
    EXPECT_TRUE(error.contains(QStringLiteral("b.png"))) << error.toStdString();
    EXPECT_EQ(folder.entries(), QStringList{QStringLiteral("b.png")});
    EXPECT_EQ(folder.read(QStringLiteral("b.png")), QByteArray("theirs"));
}

}  // namespace
}  // namespace quilmar
