/*
 * Tests the checks that tell whether a field's text would read back from the test file unchanged
 * and, if not, why. Each Case pairs a value with a fragment that the returned reason must contain,
 * or with null when no reason is expected; expectReason checks either outcome. The cases cover
 * answer lines, question lines, picture names, the Group and Description parameters, question
 * parameters and notes, the message wrapper and ReadBackQuestionOptions.
 */
#include "authoring/FieldReadBack.h"

#include "base/Cp1251.h"

#include <gtest/gtest.h>

namespace quilmar {
namespace {

// A reason is told by a piece of its text; none when the value reads back as written.
struct Case {
    const char16_t* value;
    const char16_t* reasonHolds;
};

std::string describe(const char16_t* value) { return QString::fromUtf16(value).toStdString(); }

// A null reasonHolds expects no reason. Otherwise the reason must exist and contain the fragment,
// so a case pins the cause without fixing the whole wording.
void expectReason(const std::optional<QString>& reason, const Case& c) {
    if (c.reasonHolds == nullptr) {
        EXPECT_FALSE(reason.has_value()) << describe(c.value) << ": " << reason->toStdString();
        return;
    }
    ASSERT_TRUE(reason.has_value()) << describe(c.value);
    EXPECT_TRUE(reason->contains(QString::fromUtf16(c.reasonHolds)))
        << describe(c.value) << ": " << reason->toStdString();
}

// Fragments of the reasons checked below: the comment marker, a line that starts a new question,
// blanks at the edges, and a value that names another parameter.
constexpr char16_t kComment[] = u"«//»";
constexpr char16_t kNewQuestion[] = u"начинает новый вопрос";
constexpr char16_t kBlanks[] = u"пробелы";
constexpr char16_t kOtherKey[] = u"название другого параметра";

// Tags are matched exactly and case-sensitively: "{Q=fact}" is refused, while "{q}" and "{Q=Fact}"
// are kept. "{A}" at the start of an answer is allowed. A single slash, "http:/" and "x=1" are
// harmless.
TEST(FieldReadBackTest, AnAnswerLineMustNotHoldACommentNorBeginWithATag) {
    const Case cases[] = {
        {u"see http://x.ru", kComment},
        {u"a // b", kComment},
        {u"{Q}Phantom", u"«{Q}», в файле теста начинает новый вопрос"},
        {u"{Q=fact}Земля круглая", u"«{Q=fact}»"},
        {u"{P}рисунок.png", u"«{P}», в файле теста задаёт изображение вопроса"},
        {u"{S}type=2", u"задаёт параметры вопроса"},
        {u"{N}заметка", u"задаёт примечание к вопросу"},
        // What the file keeps as it is.
        {u"{A}верный", nullptr},
        {u"{q}не метка", nullptr},
        {u"{Q=Fact}не метка", nullptr},
        {u" с пробелами ", nullptr},
        {u"a/b/c и http:/x", nullptr},
        {u"x=1; y=2", nullptr},
    };
    for (const Case& c : cases) {
        expectReason(BlockFieldChange(BlockField::Answer, Cp1251(c.value)), c);
    }
}

TEST(FieldReadBackTest, AQuestionLineOrAPictureNameMustNotHoldAComment) {
    // On a question line, a leading tag, a second tag, an escaped "\n" and blanks at the edges are
    // all accepted; only "//" is refused. The same holds for a picture name, which may even begin
    // with a tag or a blank.
    const std::pair<BlockField, Case> cases[] = {
        {BlockField::QuestionLine, {u"{Q}Откройте http://x.ru", kComment}},
        {BlockField::QuestionLine, {u"{Q=input}{Q}двойная метка\\nи строка", nullptr}},
        {BlockField::QuestionLine, {u"{Q} пробелы по краям ", nullptr}},
        {BlockField::Picture, {u"//server/p.png", kComment}},
        {BlockField::Picture, {u"{Q}p.png", nullptr}},
        {BlockField::Picture, {u" p.png", nullptr}},
    };
    for (const auto& [field, c] : cases) {
        expectReason(BlockFieldChange(field, Cp1251(c.value)), c);
    }
}

// Group is refused for a trailing blank, for "//" and for holding another parameter's "key=", such
// as time= or группа=. A semicolon is allowed. Description keeps its lines, blanks around the
// breaks included.
TEST(FieldReadBackTest, AGroupOrADescriptionMustReadBackAsItsOwnValueAlone) {
    const std::pair<TextTestParameter, Case> cases[] = {
        {TextTestParameter::Group, {u"Физика", nullptr}},
        {TextTestParameter::Group, {u"Физика; 9 класс", nullptr}},
        {TextTestParameter::Group, {u"Физика // 9 класс", kComment}},
        {TextTestParameter::Group, {u"Физика ", kBlanks}},
        {TextTestParameter::Group, {u"a time=01:00", kOtherKey}},
        {TextTestParameter::Group, {u"a группа=b", kOtherKey}},
        // The Version line comes first, so a later "version=" changes nothing.
        {TextTestParameter::Group, {u"a version=9", nullptr}},
        {TextTestParameter::Description, {u"Строка 1\r\nСтрока 2", nullptr}},
        {TextTestParameter::Description, {u"Строка 1 \r\n Строка 2\r\n", nullptr}},
        {TextTestParameter::Description, {u"См. http://x.ru", kComment}},
        {TextTestParameter::Description, {u"выбрать=3", kOtherKey}},
    };
    for (const auto& [parameter, c] : cases) {
        expectReason(TestParameterChange(parameter, Cp1251(c.value)), c);
    }
}

// A question parameter value is refused for "//", for ";", for a leading blank and for holding
// another key. Notes are checked here only for "//".
TEST(FieldReadBackTest, AParameterValueIsExplainedByWhatTheFileDoesToIt) {
    const Case cases[] = {
        {u"http://x.ru", kComment},
        {u"a;b", u"«;»"},
        {u" a", kBlanks},
        {u"see file=x", kOtherKey},
    };
    for (const Case& c : cases) {
        expectReason(QuestionParameterChangeReason(Cp1251(c.value)), c);
    }
    EXPECT_TRUE(NotesChangeReason(Cp1251(u"a // b")).contains(QString::fromUtf16(kComment)));
}

TEST(FieldReadBackTest, TheMessageNamesTheFieldAndTheReason) {
    EXPECT_EQ(UnwritableFieldMessage(QStringLiteral("Ответ 2"), QStringLiteral("причина")),
              QStringLiteral("Поле «Ответ 2» нельзя сохранить так, как оно написано: причина."));
}

TEST(FieldReadBackTest, ParametersAndNotesComeBackAsTheFileReadsThem) {
    EXPECT_EQ(ReadBackQuestionOptions({"file=a.pdf;", "n1;n2"}),
              (QuestionOptions{"file=a.pdf;", "n1;n2"}));
    EXPECT_EQ(ReadBackQuestionOptions({"text=http://x.ru;type=2;", "n"}),
              (QuestionOptions{"text=http:", "n"}));
}

}  // namespace
}  // namespace quilmar
