/*
 * Tests the guide page that GuidePage builds as Windows-1251 byte lines, which pageLines decodes
 * with a fixed program folder, theme and version. Helpers strip markup to compare what a reader
 * sees, cut a sample test out of the page and run it through ParseTestLines, and walk an HTML
 * line's tags to find the colour, bold and italic in force at a fragment. The tests cover the
 * document type and encoding, the order of headings, the examples, the numbered lists and the
 * feature table. They also check that both samples parse into valid tests, the colour code of
 * sample lines, escaping of angle brackets, and the percent-escaped theme path in image URLs.
 */
#include "settings/GuidePage.h"

#include "base/Cp1251.h"
#include "content/Markup.h"
#include "content/TestLoader.h"
#include "content/TestSlot.h"

#include <gtest/gtest.h>

#include <QRegularExpression>

#include <optional>

namespace quilmar {
namespace {

// Passed to GuidePage and read back as the parsed sample's Version header; the examples test also
// searches for "Version=9.87" literally, so changing this value means changing that string too.
constexpr char kVersion[] = "9.87";

// The defaults are the first, plain case of the theme path test. Each byte line is decoded from
// CP1251 on its own, so the list holds one string per page line.
QStringList pageLines(const QString& exeDir = QStringLiteral("/opt/Quilmar"),
                      const QString& theme = QStringLiteral("Classic")) {
    QStringList lines;
    for (const QByteArray& line : GuidePage(exeDir, theme, kVersion)) {
        lines.append(FromCp1251(line));
    }
    return lines;
}

// The text a reader sees in one line of the page: no elements, entities resolved.
QString plainText(QString html) {
    // Static, so the pattern is built once; "[^>]*" stops at the first ">", so each element goes
    // whole, with its attributes.
    static const QRegularExpression element(QStringLiteral("<[^>]*>"));
    // Elements go before entities are resolved, so an escaped "&lt;b&gt;" survives as visible
    // "<b>" text. "&amp;" is resolved last, so "&amp;lt;" becomes "&lt;" and not "<".
    return html.remove(element)
        .replace(QStringLiteral("&lt;"), QStringLiteral("<"))
        .replace(QStringLiteral("&gt;"), QStringLiteral(">"))
        .replace(QStringLiteral("&quot;"), QStringLiteral("\""))
        .replace(QStringLiteral("&amp;"), QStringLiteral("&"));
}

// Returns the first index at or after `from` whose whole visible text equals `text`, or -1 when
// none does, including when `from` is past the end.
qsizetype indexOfPlainLine(const QStringList& page, const QString& text, qsizetype from = 0) {
    for (qsizetype index = from; index < page.size(); ++index) {
        if (plainText(page[index]) == text) {
            return index;
        }
    }
    return -1;
}

// A sample test as it would be typed: the page lines from its title to the end of its block.
QByteArrayList sampleTest(const QStringList& page, const QString& title) {
    // When the title is missing the start index is -1 and the loop never runs, giving an empty
    // sample.
    QByteArrayList lines;
    for (qsizetype index = indexOfPlainLine(page, title); index >= 0 && index < page.size();
         ++index) {
        // Compared against the raw line, so only a line that is exactly "</p>" ends the block; the
        // title line itself is kept.
        if (page[index] == QStringLiteral("</p>")) {
            break;
        }
        // Re-encoded to CP1251, as the lines of a test file would be held.
        lines.append(ToCp1251(plainText(page[index])));
    }
    return lines;
}

// ParseTestLines fills the slot's header and questions in place from SlotLines.
TestSlot parsedSample(const QString& title) {
    TestSlot slot;
    slot.SlotLines = sampleTest(pageLines(), title);
    ParseTestLines(slot);
    return slot;
}

// An empty colour means no font element is open at that point.
struct TextStyle {
    QString colour;
    bool bold = false;
    bool italic = false;
};

// The style in force where `text` first starts outside the markup of an HTML line.
std::optional<TextStyle> styleOf(const QString& html, const QString& text) {
    // `colours` is a stack of open font colours, and the counters track nested b and i elements,
    // so closing one of two nested b elements leaves the text bold.
    QStringList colours;
    int bold = 0;
    int italic = 0;
    qsizetype position = 0;
    while (position < html.size()) {
        if (html[position] != u'<') {
            // The fragment is matched against raw HTML, so text holding brackets must be given
            // with its entities, as in "5&lt;&gt;10".
            if (html.sliced(position).startsWith(text)) {
                return TextStyle{colours.isEmpty() ? QString() : colours.last(), bold > 0,
                                 italic > 0};
            }
            ++position;
            continue;
        }
        // The element is the text between the brackets; a leading '/' marks a closing tag, which
        // undoes what the opening tag added.
        const qsizetype end = html.indexOf(u'>', position);
        const QString element = html.sliced(position + 1, end - position - 1);
        const int change = element.startsWith(u'/') ? -1 : 1;
        // The name is the first word after any slash, so `font color="#FF0000"` gives "font".
        const QString name = element.sliced(change < 0 ? 1 : 0).section(u' ', 0, 0);
        if (name == u"b") {
            bold += change;
        } else if (name == u"i") {
            italic += change;
        } else if (name == u"font" && change > 0) {
            // The colour is whatever stands between the first pair of double quotes; a closing
            // font element pops the latest one.
            colours.append(element.section(u'"', 1, 1));
        } else if (name == u"font") {
            colours.removeLast();
        }
        position = end + 1;
    }
    // Reached when the fragment never starts outside an element.
    return std::nullopt;
}

// The first line must open with the HTML 4.01 Transitional doctype, the last must be "</html>",
// and no line may hold a line break of its own.
TEST(GuidePageTest, IsAWindows1251Html401TransitionalDocument) {
    const QStringList page = pageLines();
    const QString document = page.join(u'\n');
    EXPECT_TRUE(page.first().startsWith(
        QStringLiteral("<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\"")));
    EXPECT_TRUE(document.contains(QStringLiteral("\"http://www.w3.org/TR/html4/loose.dtd\">")));
    EXPECT_TRUE(document.contains(QStringLiteral(
        "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=windows-1251\">")));
    EXPECT_TRUE(document.contains(
        QStringLiteral("<title>Добро пожаловать в текстовый редактор тестов!</title>")));
    EXPECT_TRUE(page.contains(QStringLiteral("<body style=\"margin:0px\">")));
    EXPECT_TRUE(document.contains(QStringLiteral("<a href=\"%1\">").arg(kGuideWebAddress)));
    EXPECT_EQ(page.last(), QStringLiteral("</html>"));
    for (const QString& line : page) {
        EXPECT_FALSE(line.contains(u'\n') || line.contains(u'\r')) << line.toStdString();
    }
}

// Each heading is searched from the line after the previous one, so the headings must occur in
// this order; a missing one gives -1 and fails the assertion at once.
TEST(GuidePageTest, SectionsFollowInOrder) {
    const QStringList page = pageLines();
    const QStringList headings = {
        QStringLiteral("Добро пожаловать в текстовый редактор тестов!"),
        QStringLiteral("Первый вариант: простой тест и общие правила составления тестов"),
        QStringLiteral("[Простой тест]"),
        QStringLiteral("Второй вариант: сложный тест и расширенные возможности редактора"),
        QStringLiteral("Параметры теста"),
        QStringLiteral("Параметры вопросов"),
        QStringLiteral("Особенности вопросов"),
        QStringLiteral("[Типы вопросов]"),
    };
    qsizetype from = 0;
    for (const QString& heading : headings) {
        const qsizetype found = indexOfPlainLine(page, heading, from);
        ASSERT_GE(found, from) << heading.toStdString();
        from = found + 1;
    }
}

TEST(GuidePageTest, EveryRuleAndParameterIsExplainedWithAnExample) {
    // The whole page is joined and stripped once, so every example is searched in the visible
    // text, each right after "Пример: ".
    const QString text = plainText(pageLines().join(u'\n'));
    const QStringList examples = {
        QStringLiteral("Version=9.87"),     QStringLiteral("Group=Примеры тестов"),
        QStringLiteral("Time=00:45"),       QStringLiteral("Enlarge=10"),
        QStringLiteral("Select=20"),        QStringLiteral("Description=Примечание к тесту"),
        QStringLiteral("{S}file=file.exe"), QStringLiteral("{S}text=text.txt"),
        QStringLiteral("{S}type=2"),        QStringLiteral("{S}register=yes"),
        QStringLiteral("{S}some=yes"),      QStringLiteral("{S}true=Верно"),
        QStringLiteral("{S}false=Неверно"), QStringLiteral("{S}from=от (число)"),
        QStringLiteral("{S}to=до (число)"),
    };
    for (const QString& example : examples) {
        EXPECT_TRUE(text.contains(QStringLiteral("Пример: ") + example)) << example.toStdString();
    }
    EXPECT_TRUE(text.contains(QStringLiteral("в какой версии Quilmar был создан тест")));
    EXPECT_TRUE(
        text.contains(QStringLiteral("Этот параметр не учитывается в режиме проверки "
                                     "знаний.")));
    // Every question kind's title, taken by its index in the enumeration, must appear somewhere on
    // the page.
    for (int index = 0; index < kQuestionKindCount; ++index) {
        const QString title = QuestionKindTitle(static_cast<QuestionKind>(index));
        EXPECT_TRUE(text.contains(title)) << title.toStdString();
    }
}

// The counts assume one list item per line: eight lines between the first "<ol>" and its "</ol>",
// five in the second, and mid(firstList, 9) takes the first "<ol>" plus its eight items.
TEST(GuidePageTest, NumberedRulesComeWithBoldCapitalKeyWords) {
    const QStringList page = pageLines();
    const qsizetype firstList = page.indexOf(QStringLiteral("<ol>"));
    const qsizetype secondList = page.indexOf(QStringLiteral("<ol>"), firstList + 1);
    ASSERT_GE(firstList, 0);
    ASSERT_GT(secondList, firstList);
    EXPECT_EQ(page.indexOf(QStringLiteral("</ol>"), firstList) - firstList - 1, 8);
    EXPECT_EQ(page.indexOf(QStringLiteral("</ol>"), secondList) - secondList - 1, 5);
    const QString rules = page.mid(firstList, 9).join(u'\n');
    for (const QString& keyWord :
         {QStringLiteral("ПЯТИ"), QStringLiteral("ОДИН"), QStringLiteral("ВЕРНЫЙ")}) {
        // Each key word must be wrapped in exactly one b element with nothing else inside it.
        EXPECT_TRUE(rules.contains(QStringLiteral("<b>") + keyWord + QStringLiteral("</b>")))
            << keyWord.toStdString();
    }
}

TEST(GuidePageTest, QuestionFeatureTableHasItsColumnsAndElevenRows) {
    const QStringList page = pageLines();
    const qsizetype heading = indexOfPlainLine(page, QStringLiteral("Особенности вопросов"));
    ASSERT_GE(heading, 0);
    // The slice runs from the line after the heading up to and including the "</table>" line.
    const QString table =
        page.mid(heading + 1, page.indexOf(QStringLiteral("</table>"), heading) - heading)
            .join(u'\n');
    EXPECT_TRUE(table.startsWith(QStringLiteral("<table")));
    EXPECT_TRUE(table.contains(QStringLiteral("border-collapse:collapse")));
    EXPECT_TRUE(table.contains(QStringLiteral("<tr bgcolor=\"#C0C0C0\">")));

    static const QRegularExpression header(QStringLiteral("<th[^>]*>([^<]*)</th>"));
    QStringList columns;
    for (const QRegularExpressionMatch& match : header.globalMatch(table)) {
        columns.append(match.captured(1));
    }
    EXPECT_EQ(columns,
              (QStringList{QStringLiteral("Тип вопроса"), QStringLiteral("Параметр вопроса"),
                           QStringLiteral("Количество верных ответов (не более)"),
                           QStringLiteral("Количество вариантов ответов (не более)"),
                           QStringLiteral("Особенности записи вариантов ответов"),
                           QStringLiteral("Обозначение верного/верных ответа/ответов")}));
    // One header row plus eleven rows of six cells: 12 "<tr" and 66 "<td"; "<th" and "<table"
    // match neither pattern.
    EXPECT_EQ(table.count(QStringLiteral("<tr")), 12);
    EXPECT_EQ(table.count(QStringLiteral("<td")), 11 * 6);
    const qsizetype cells = table.count(QStringLiteral("<td")) + table.count(QStringLiteral("<th"));
    // Every cell, header cells included, must carry the same centred, bordered style.
    EXPECT_EQ(table.count(QStringLiteral("align=\"center\" style=\"border:1px solid #000000\"")),
              cells);
    // The cell holds the escaped form, and plainText turns it back into the literal answer.
    EXPECT_TRUE(plainText(table).contains(QStringLiteral("5<>10; 15<>20")));
}

// Answers keep their tags, so index 2 of the first question carries {A} while index 3 of the third
// question is untagged text.
TEST(GuidePageTest, SimpleSampleIsAValidTest) {
    const TestSlot slot = parsedSample(QStringLiteral("[Простой тест]"));
    ASSERT_EQ(slot.Questions.size(), 3);
    EXPECT_EQ(FromCp1251(slot.Questions[0].QuestionLine),
              QStringLiteral("{Q}Сколько будет дважды два?"));
    EXPECT_EQ(FromCp1251(slot.Questions[0].Answers[2]), QStringLiteral("{A}Четыре"));
    EXPECT_EQ(FromCp1251(slot.Questions[1].Answers[0]), QStringLiteral("{A}Бензин"));
    EXPECT_EQ(slot.Questions[2].Picture, "car.jpg");
    EXPECT_EQ(FromCp1251(slot.Questions[2].Answers[3]), QStringLiteral("Корабль"));
}

// The questions come in the order of the QuestionKind enumeration, each with picture "img.jpg";
// "Time=00:45" parses to 2700 seconds.
TEST(GuidePageTest, SampleOfEveryKindIsAValidTestInTagOrder) {
    const TestSlot slot = parsedSample(QStringLiteral("[Типы вопросов]"));
    EXPECT_EQ(slot.Header.Version, kVersion);
    EXPECT_EQ(FromCp1251(slot.Header.Group), QStringLiteral("Примеры тестов"));
    EXPECT_EQ(slot.Header.TimeLimit, 45 * 60);
    EXPECT_EQ(slot.Header.Enlarge, 10);
    EXPECT_EQ(slot.Header.Select, 3);
    EXPECT_EQ(FromCp1251(slot.Header.Description), QStringLiteral("Примечание к тесту"));
    ASSERT_EQ(slot.Questions.size(), kQuestionKindCount);
    for (int index = 0; index < kQuestionKindCount; ++index) {
        const QuestionRow& question = slot.Questions[index];
        const auto tag = ParseQuestionTag(question.QuestionLine);
        ASSERT_TRUE(tag.has_value()) << index;
        EXPECT_EQ(tag->kind, static_cast<QuestionKind>(index));
        EXPECT_EQ(question.Picture, "img.jpg");
    }
    EXPECT_EQ(FromCp1251(slot.Questions[2].QuestionLine),
              QStringLiteral("{Q=input}Ручной ввод ответа (ответ: \"Ответ\")"));
    // The "\\n" in the literal is two characters: notes keep a backslash and an n, not a line
    // break.
    EXPECT_EQ(FromCp1251(slot.Questions[2].Notes),
              QStringLiteral("Примечание:\\nПри вводе ответа учитывается регистр символов"));
    EXPECT_EQ(slot.Questions[3].Answers[0], "5<>10");
    EXPECT_EQ(slot.Questions[4].Answers[0], "5<>10; 15<>20");
    EXPECT_EQ(FromCp1251(slot.Questions[7].Params), QStringLiteral("true=Верно; false=Неверно"));
}

// Each line is found by its visible text, then its raw HTML is scanned for the fragment; every
// case expects italic, so the whole sample is set in italics.
TEST(GuidePageTest, SampleLinesFollowTheColourCode) {
    const struct {
        const char16_t* line;
        const char16_t* fragment;
        const char* colour;
        bool bold;
    } cases[] = {
        {u"{Q}Сколько будет дважды два?", u"{Q}", "#FF0000", true},
        {u"{Q=belong}Принадлежность к интервалу (ответ: любое число в диапазоне от 5 до 10 или "
         u"от 15 до 20)",
         u"{Q=belong}", "#FF0000", true},
        {u"{P}car.jpg", u"{P}", "#0000FF", true},
        {u"{A}Автомобиль", u"{A}", "#008000", true},
        {u"{S}type=2", u"{S}", "#FF6600", true},
        {u"{N}Примечание:\\nПри вводе ответа учитывается регистр символов", u"{N}", "#FF6600",
         true},
        {u"//Далее следуют вопросы", u"//", "#808080", false},
        {u"{A}Автомобиль", u"Автомобиль", "", false},
        {u"Select=3", u"Select=3", "", false},
        {u"5<>10", u"5&lt;&gt;10", "", false},
    };
    const QStringList page = pageLines();
    for (const auto& example : cases) {
        const QString line = QString::fromUtf16(example.line);
        const qsizetype found = indexOfPlainLine(page, line);
        ASSERT_GE(found, 0) << line.toStdString();
        const auto style = styleOf(page[found], QString::fromUtf16(example.fragment));
        ASSERT_TRUE(style.has_value()) << page[found].toStdString();
        EXPECT_EQ(style->colour, QLatin1String(example.colour)) << line.toStdString();
        EXPECT_EQ(style->bold, example.bold) << line.toStdString();
        EXPECT_TRUE(style->italic) << line.toStdString();
    }
}

TEST(GuidePageTest, MarkupTextWithAngleBracketsShowsLiterally) {
    const QString document = pageLines().join(u'\n');
    // Outside an element's own brackets, a browser would take "<" or ">" for markup.
    static const QRegularExpression strayBracket(
        QStringLiteral("<(?![a-zA-Z/!])|(?<![\"a-zA-Z0-9/])>"));
    EXPECT_FALSE(strayBracket.match(document).hasMatch())
        << strayBracket.match(document).captured().toStdString();
    EXPECT_TRUE(document.contains(QStringLiteral("5&lt;&gt;10; 15&lt;&gt;20")));
    EXPECT_TRUE(document.contains(QStringLiteral("«&lt;нет группы&gt;»")));
}

TEST(GuidePageTest, ThemePathEscapesSpacesAndBrackets) {
    const struct {
        const char16_t* exeDir;
        const char16_t* theme;
        const char16_t* expected;
    } cases[] = {
        {u"/opt/Quilmar", u"Classic", u"/opt/Quilmar/Skins/Classic"},
        {u"/home/user/Мои программы/Quilmar", u"Моя тема (2)",
         u"/home/user/Мои%20программы/Quilmar/Skins/Моя%20тема%20%282%29"},
        {u"/srv/(a) b", u"((x))", u"/srv/%28a%29%20b/Skins/%28%28x%29%29"},
    };
    for (const auto& example : cases) {
        const QString exeDir = QString::fromUtf16(example.exeDir);
        const QString theme = QString::fromUtf16(example.theme);
        const QString expected = QString::fromUtf16(example.expected);
        EXPECT_EQ(GuideThemePath(exeDir, theme), expected);
        const QString document = pageLines(exeDir, theme).join(u'\n');
        EXPECT_TRUE(document.contains(
            QStringLiteral("background-image:url('file://%1/header.png')").arg(expected)))
            << expected.toStdString();
        EXPECT_TRUE(document.contains(
            QStringLiteral("<img src=\"file://%1/weblogo.png\" border=\"0\" alt=\"\"")
                .arg(expected)))
            << expected.toStdString();
    }
}

}  // namespace
}  // namespace quilmar
