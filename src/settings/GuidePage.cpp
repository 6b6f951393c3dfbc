/*
 * Builds the welcome page of the test text editor as a list of HTML lines, with all text encoded
 * in Windows-1251 to match the charset the page head declares. GuidePage assembles the document
 * head, a header band drawn from the theme's pictures, a title, and the guide body. The body
 * consists of an introduction, two variants of rules, two parameter sections, a table of question
 * features and a full sample test. Explanatory prose passes through proseHtml, which escapes it,
 * bolds words written in Cyrillic capitals and colours the markup tags. Sample markup lines pass
 * through markupLineHtml, which colours only a tag at the start of a line and greys out a trailing
 * comment.
 */
#include "settings/GuidePage.h"

#include "base/Cp1251.h"
#include "base/Text.h"
#include "content/Markup.h"

#include <algorithm>
#include <array>
#include <initializer_list>

namespace quilmar {
namespace {

constexpr char16_t kPageTitle[] = u"Добро пожаловать в текстовый редактор тестов!";

// Question tags are red, the picture tag blue, the right-answer mark green, and parameter and note
// tags orange.
constexpr char kQuestionTagColour[] = "#FF0000";
constexpr char kPictureTagColour[] = "#0000FF";
constexpr char kRightAnswerColour[] = "#008000";
constexpr char kParamsAndNotesColour[] = "#FF6600";
constexpr char kCommentColour[] = "#808080";
constexpr char kTableHeaderColour[] = "#C0C0C0";

// A comment runs from the first occurrence of this pair to the end of the line.
constexpr char kCommentStart[] = "//";
// Shown in table cells that have no value.
constexpr char kNoValue[] = "&mdash;";
// Added to every cell, so each cell draws its own black border.
constexpr char kTableCellStyle[] = "style=\"border:1px solid #000000\"";

// The long form of a question tag. It braces the kind's name after "Q=".
QByteArray longTag(QuestionKind kind) { return "{Q=" + QuestionKindName(kind) + '}'; }

QList<QByteArray> questionTags() {
    // The short tag comes first, then one long tag for each kind in enum order, from 0 to
    // kQuestionKindCount − 1.
    QList<QByteArray> tags = {"{Q}"};
    for (int kind = 0; kind < kQuestionKindCount; ++kind) {
        tags.append(longTag(static_cast<QuestionKind>(kind)));
    }
    return tags;
}

QList<QByteArray> allTags() {
    // These are the tags withTagsColoured looks for in prose. They are replaced one after another
    // in this order.
    return questionTags() + QList<QByteArray>{kPictureTag, kRightAnswerMark, kParamsTag, kNotesTag};
}

const char* tagColour(const QByteArray& tag) {
    // Any text that ParseQuestionTag accepts, in either its short or its long form, counts as a
    // question tag.
    if (ParseQuestionTag(tag)) {
        return kQuestionTagColour;
    }
    if (tag == kPictureTag) {
        return kPictureTagColour;
    }
    // Every tag that reaches this point and is not the right-answer mark takes the parameter and
    // note colour. Callers pass only tags from allTags or leadingTag.
    return tag == kRightAnswerMark ? kRightAnswerColour : kParamsAndNotesColour;
}

// The colour is spliced in as given. The html is not escaped here, so callers escape first.
QByteArray coloured(const QByteArray& html, const char* colour) {
    return QByteArray("<font color=\"") + colour + "\">" + html + "</font>";
}

// The tag text goes into the markup as it stands, so tags must contain no characters that need
// escaping.
QByteArray tagHtml(const QByteArray& tag) { return "<b>" + coloured(tag, tagColour(tag)) + "</b>"; }

QByteArray commentHtml(const QByteArray& comment) {
    // The comment, including its leading "//", is escaped and then shown in grey italics.
    return coloured("<i>" + HtmlEscape(comment) + "</i>", kCommentColour);
}

// Tags count only at the very start of a markup line, exactly as a reader of tests sees them.
QByteArray leadingTag(const QByteArray& line) {
    // The length that ParseQuestionTag reports keeps a long tag such as "{Q=multiple}" whole
    // instead of cutting it at "{Q".
    if (const auto questionTag = ParseQuestionTag(line)) {
        return line.first(questionTag->length);
    }
    // The other tags are tested by prefix in this order. The first match wins, and an empty result
    // means the line has no tag.
    for (const char* tag : {kPictureTag, kParamsTag, kNotesTag, kRightAnswerMark}) {
        if (line.startsWith(tag)) {
            return tag;
        }
    }
    return {};
}

// A line without a tag gets no empty bold element.
QByteArray tagPrefixHtml(const QByteArray& tag) { return tag.isEmpty() ? tag : tagHtml(tag); }

// One line of a test as an author types it, shown in the colour code.
QByteArray markupLineHtml(const QByteArray& line) {
    // Only the text before the comment is searched for a tag. For example, in "Group=Физика
    // //раздел 1" the content is "Group=Физика " and "//раздел 1" turns grey.
    const qsizetype commentAt = line.indexOf(kCommentStart);
    const QByteArray content = commentAt < 0 ? line : line.first(commentAt);
    const QByteArray tag = leadingTag(content);
    // The tag is cut off before escaping, so only the rest of the line is escaped. The tag itself
    // is emitted coloured and bold.
    QByteArray html = tagPrefixHtml(tag) + HtmlEscape(content.sliced(tag.size()));
    if (commentAt >= 0) {
        html += commentHtml(line.sliced(commentAt));
    }
    return "<i>" + html + "</i>";
}

QByteArrayList markupBlockHtml(const QByteArrayList& lines) {
    // The whole block is one paragraph, with a "<br>" after every line.
    QByteArrayList html = {"<p>"};
    for (const QByteArray& line : lines) {
        // An empty line keeps its place as a bare break. This preserves the blank line between
        // questions in the samples.
        html.append(line.isEmpty() ? QByteArray("<br>") : markupLineHtml(line) + "<br>");
    }
    html.append("</p>");
    return html;
}

// Windows-1251 places: Ё and ё apart, then А to Я and а to я in a row.
constexpr uchar kCapitalYo = 0xA8;
// Any byte from 0xC0 up is a Cyrillic letter of either case, because the small letters follow the
// capitals.
constexpr uchar kSmallYo = 0xB8;
constexpr uchar kFirstCapital = 0xC0;
constexpr uchar kLastCapital = 0xDF;

bool isCapitalCyrillic(char byte) {
    // The cast avoids a negative value for bytes of 0x80 and above, where char is signed.
    const auto value = static_cast<uchar>(byte);
    return value == kCapitalYo || (value >= kFirstCapital && value <= kLastCapital);
}

bool isWordByte(char byte) {
    const auto value = static_cast<uchar>(byte);
    // Below 0x80 only ASCII letters and digits count. Other high bytes, punctuation, spaces and
    // entity symbols such as '&' and ';' split words.
    const bool asciiLetterOrDigit = value < 0x80 && QChar::isLetterOrNumber(value);
    return asciiLetterOrDigit || value == kCapitalYo || value == kSmallYo || value >= kFirstCapital;
}

// A lone capital merely starts a sentence.
bool isKeyWord(QByteArrayView word) {
    // The word must be longer than one character and consist only of capitals, so a Latin letter
    // or a digit disqualifies it. "ПЯТИ" qualifies; "В" and "ПЯТИ5" do not.
    return word.size() > 1 && std::all_of(word.begin(), word.end(), isCapitalCyrillic);
}

// A word written all in Cyrillic capitals is a key word of the guide and shows in bold.
QByteArray withKeyWordsBold(const QByteArray& html) {
    // The text is split into maximal runs of word bytes and non-word bytes, and each run is copied
    // unchanged or wrapped in bold.
    QByteArray result;
    qsizetype position = 0;
    while (position < html.size()) {
        qsizetype end = position;
        // The first comparison always holds, so end advances at least once and the loop always
        // progresses. For example, "не более ПЯТИ" gives runs "не", " ", "более", " ", "ПЯТИ", and
        // only the last is wrapped.
        while (end < html.size() && isWordByte(html[end]) == isWordByte(html[position])) {
            ++end;
        }
        const QByteArrayView piece = QByteArrayView(html).sliced(position, end - position);
        // Entity names such as "lt" in "&lt;" are Latin, so escaping never produces a key word.
        result += isKeyWord(piece) ? "<b>" + piece.toByteArray() + "</b>" : piece.toByteArray();
        position = end;
    }
    return result;
}

QByteArray withTagsColoured(QByteArray html) {
    for (const QByteArray& tag : allTags()) {
        // Every occurrence is replaced, anywhere in the text, not only at a line start as in
        // leadingTag.
        html.replace(tag, tagHtml(tag));
    }
    return html;
}

// Explanatory text: plain text whose tags and key words the page highlights.
QByteArray proseHtml(const QByteArray& text) {
    // The order matters. Escaping first keeps the prose's own "<>", as in "5<>10", from becoming
    // markup. Colouring last keeps the inserted font elements away from the escaping and the
    // bolding.
    return withTagsColoured(withKeyWordsBold(HtmlEscape(text)));
}

// Converts the UTF-16 literal to Windows-1251 before the byte-level processing above.
QByteArray proseHtml(const char16_t* text) { return proseHtml(Cp1251(text)); }

QByteArray paragraph(const char16_t* text) { return "<p>" + proseHtml(text) + "</p>"; }

QByteArrayList numberedList(std::initializer_list<QByteArray> items) {
    QByteArrayList html = {"<ol>"};
    for (const QByteArray& item : items) {
        html.append("  <li>" + item + "</li>");
    }
    html.append("</ol>");
    return html;
}

QByteArray variantHeading(const char16_t* label, const char16_t* subject) {
    // The label is underlined, and the label and subject are bold together.
    return "<p><b><u>" + Cp1251(label) + "</u> " + Cp1251(subject) + "</b></p>";
}

QByteArray sectionHeading(const char16_t* title) { return "<h3>" + Cp1251(title) + "</h3>"; }

QByteArray kindTags(QuestionKind kind) {
    // The single-answer kind has both a short and a long tag, and the guide shows both joined by "
    // или ". Every other kind shows only its long tag.
    return kind == QuestionKind::Single ? "{Q}" + Cp1251(u" или ") + longTag(kind) : longTag(kind);
}

// The kind title is converted with ToCp1251 so it matches the page's byte encoding.
QByteArray kindTitle(QuestionKind kind) { return ToCp1251(QuestionKindTitle(kind)); }

QByteArray kindListHtml() {
    QByteArray html = "<ul>";
    // One list item per kind in enum order, built from the same tags as the feature table's first
    // column.
    for (int index = 0; index < kQuestionKindCount; ++index) {
        const auto kind = static_cast<QuestionKind>(index);
        html += "<li>" + proseHtml(kindTags(kind)) + " &mdash; " + kindTitle(kind) + "</li>";
    }
    return html + "</ul>";
}

QByteArray pictureUrl(const QString& themePath, const char* picture) {
    // themePath is absolute, so a third slash follows the scheme's two.
    return ToCp1251(QStringLiteral("file://") + themePath + u'/' + QLatin1String(picture));
}

QByteArrayList head() {
    return {
        "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\"",
        "    \"http://www.w3.org/TR/html4/loose.dtd\">",
        "<html>",
        "<head>",
        "  <meta http-equiv=\"Content-Type\" content=\"text/html; charset=windows-1251\">",
        "  <title>" + Cp1251(kPageTitle) + "</title>",
        "</head>",
        "<body style=\"margin:0px\">",
    };
}

QByteArrayList headerBand(const QString& themePath) {
    return {
        "<table width=\"100%\" cellpadding=\"0\" cellspacing=\"0\" border=\"0\">",
        "  <tr style=\"background-image:url('" + pictureUrl(themePath, "header.png") +
            "'); background-repeat:repeat-x; background-position:left top\">",
        "    <td><img src=\"" + pictureUrl(themePath, "weblogo.png") +
            "\" border=\"0\" alt=\"\" style=\"float:right\"></td>",
        "  </tr>",
        "</table>",
    };
}

QByteArray welcomeHeading() {
    // Absolutely positioned at 85px from the top, over the band. The guide body starts below it,
    // at 130px.
    return "<div style=\"position:absolute; top:85px; width:100%\" align=\"center\"><b>" +
           Cp1251(kPageTitle) + "</b></div>";
}

QByteArrayList introduction() {
    return {
        paragraph(u"Это краткое руководство по составлению тестов в текстовом редакторе. Оно "
                  u"состоит из двух вариантов. Первый вариант предназначен для первого "
                  u"знакомства: на примере простого теста с выбором одного ответа и картинками "
                  u"в нем изложены общие правила составления тестов. Второй вариант показывает "
                  u"все возможности редактора: несколько типов вопросов, параметры теста и "
                  u"вопросов, варианты отображения, прикрепленные файлы и тексты, примечания и "
                  u"комментарии. Второй вариант можно изучить и на готовом примере, открыв файл "
                  u"«Пример теста.qlm» из папки «Пример теста»."),
        "<p>" + proseHtml(u"Полное руководство находится на ") + "<a href=\"" + kGuideWebAddress +
            "\">" + Cp1251(u"сайте программы") + "</a>.</p>",
    };
}

QByteArrayList cp1251Lines(std::initializer_list<const char16_t*> literals) {
    // Order is kept, and an empty literal becomes an empty line, which markupBlockHtml turns into
    // a bare break.
    QByteArrayList lines;
    for (const char16_t* literal : literals) {
        lines.append(Cp1251(literal));
    }
    return lines;
}

QByteArrayList simpleSampleTest() {
    // Each question here follows the rules listed in firstVariant, with one marked answer and at
    // most one picture.
    return cp1251Lines({
        u"[Простой тест]",
        u"",
        u"{Q}Сколько будет дважды два?",
        u"Пять",
        u"Семь",
        u"{A}Четыре",
        u"Девять",
        u"",
        u"{Q}Какая из перечисленных жидкостей огнеопасна?",
        u"{A}Бензин",
        u"Молоко",
        u"Сок яблочный",
        u"",
        u"{Q}Что изображено на фотографии?",
        u"{P}car.jpg",
        u"Поезд",
        u"Самолет",
        u"{A}Автомобиль",
        u"Корабль",
    });
}

QByteArrayList firstVariant() {
    // The rules come first, then the sample test between two horizontal rules.
    QByteArrayList html = {
        variantHeading(u"Первый вариант:", u"простой тест и общие правила составления тестов")};
    html += numberedList({
        proseHtml(u"В простом вопросе может быть не более ПЯТИ вариантов ответов."),
        proseHtml(u"Верным может быть ТОЛЬКО ОДИН из вариантов ответов."),
        proseHtml(u"К вопросу можно прикрепить только ОДНУ картинку."),
        proseHtml(u"Текст теста ВСЕГДА начинается с названия теста в квадратных скобках: ") +
            markupLineHtml(Cp1251(u"[Название теста]")) + '.',
        proseHtml(u"Каждый вопрос НАЧИНАЕТСЯ с тега {Q}, за которым следует текст вопроса."),
        proseHtml(u"Следующая строка МОЖЕТ начинаться с тега {P}, за которым следует имя файла "
                  u"картинки: путь указывается относительно папки теста или полностью. Эта "
                  u"строка необязательна."),
        proseHtml(u"Далее с новой строки перечисляются варианты ответов, ВЕРНЫЙ ответ "
                  u"отмечается тегом {A}."),
        proseHtml(u"После вариантов ответов с новой строки начинается СЛЕДУЮЩИЙ вопрос."),
    });
    html += "<hr>";
    html += markupBlockHtml(simpleSampleTest());
    html += "<hr>";
    return html;
}

QByteArrayList secondVariant() {
    QByteArrayList html = {
        variantHeading(u"Второй вариант:", u"сложный тест и расширенные возможности редактора")};
    html += numberedList({
        proseHtml(u"Редактор поддерживает ВОСЕМЬ типов вопросов, тип задается тегом "
                  u"вопроса:") +
            kindListHtml(),
        proseHtml(u"В тексте вопроса, в примечаниях, в примечании к тесту и в прикрепленном "
                  u"тексте знак \\n ПЕРЕНОСИТ строку."),
        proseHtml(u"Параметры теста записываются между названием теста и первым вопросом, по "
                  u"одному на строке: ") +
            markupLineHtml(Cp1251(u"Параметр1=Значение")) +
            proseHtml(u". Регистр букв в названиях параметров НЕ ВАЖЕН, названия пишутся "
                      u"по-английски или по-русски."),
        proseHtml(u"Параметры вопроса записываются после тега {S} через точку с запятой. "
                  u"Примечания к вопросам с ручным вводом ответа, диапазоном значений, "
                  u"принадлежностью к интервалу и истинностью утверждения записываются после "
                  u"тега {N}; несколько примечаний разделяются точкой с запятой, внутри "
                  u"примечания допускается перенос строки \\n."),
        proseHtml(u"Комментарий начинается с двух косых черт и может стоять в любой строке, "
                  u"КРОМЕ строки с названием теста; все, что стоит после них, редактор "
                  u"пропускает: ") +
            markupLineHtml(Cp1251(u"Group=Физика //раздел 1")),
    });
    // The second variant has no sample here; guide appends typesSampleTest after the tables.
    return html;
}

// All four texts are already in Windows-1251. The example is rendered as markup, while the
// explanation is rendered as prose.
struct ParameterEntry {
    QByteArray englishKey;
    QByteArray russianKey;
    QByteArray explanation;
    QByteArray example;
};

QByteArrayList parameterHtml(const ParameterEntry& entry) {
    // The two lines together form one paragraph: bold keys with an explanation, then a break and
    // the example.
    return {
        "<p><b>" + entry.englishKey + "</b> (<b>" + entry.russianKey + "</b>) &mdash; " +
            proseHtml(entry.explanation) + "<br>",
        Cp1251(u"Пример: ") + markupLineHtml(entry.example) + "</p>",
    };
}

QByteArrayList parametersSection(const char16_t* title, const QList<ParameterEntry>& entries) {
    QByteArrayList html = {sectionHeading(title)};
    for (const ParameterEntry& entry : entries) {
        html += parameterHtml(entry);
    }
    return html;
}

// Shared by the Version example and the sample test, so both show the running program's version.
QByteArray versionLine(const QByteArray& programVersion) { return "Version=" + programVersion; }

QList<ParameterEntry> testParameters(const QByteArray& programVersion) {
    // Only the Version example depends on programVersion; the other entries are fixed.
    return {
        {"Version", Cp1251(u"Версия"),
         Cp1251(u"указывает, в какой версии Quilmar был создан тест; редактор записывает его "
                u"сам."),
         versionLine(programVersion)},
        {"Group", Cp1251(u"Группа"),
         Cp1251(u"группа (раздел), в которой тест показывается в списке тестов; без этого "
                u"параметра тест попадает в группу «<нет группы>»."),
         Cp1251(u"Group=Примеры тестов")},
        {"Time", Cp1251(u"Время"),
         Cp1251(u"время на весь тест в виде часы:минуты или часы:минуты:секунды. Этот параметр "
                u"не учитывается в режиме проверки знаний."),
         "Time=00:45"},
        {"Enlarge", Cp1251(u"Увеличение"),
         Cp1251(u"насколько увеличиваются картинки вопросов при тестировании: целое число от 0 "
                u"(не увеличиваются) до 100 (до наибольшего размера)."),
         "Enlarge=10"},
        {"Select", Cp1251(u"Выбрать"),
         Cp1251(u"сколько вопросов выбирается случайным образом из всего теста."), "Select=20"},
        {"Description", Cp1251(u"Примечание"),
         Cp1251(u"примечание, которое показывается перед началом теста; \\n переносит строку."),
         Cp1251(u"Description=Примечание к тесту")},
    };
}

QList<ParameterEntry> questionParameters() {
    // Each example begins with a question-parameter line, so markupLineHtml can colour its tag
    // when it recognises one.
    return {
        {"file", Cp1251(u"файл"),
         Cp1251(u"для всех типов вопросов: файл любого типа, который открывается по ссылке "
                u"«ФАЙЛ» окна вопроса; путь указывается относительно папки теста или полностью. "
                u"По умолчанию ссылки нет."),
         "{S}file=file.exe"},
        {"text", Cp1251(u"текст"),
         Cp1251(u"для всех типов вопросов: текст, который показывается по ссылке «ТЕКСТ» окна "
                u"вопроса, — имя файла .txt (простой текст) или .htm (HTML-файл) либо сам "
                u"текст, \\n переносит строку. По умолчанию ссылки нет."),
         "{S}text=text.txt"},
        {"type", Cp1251(u"тип"),
         Cp1251(u"для последовательности и сопоставления вариантов: 1 — общие кнопки "
                u"перемещения, 2 — кнопки перемещения у каждого варианта. По умолчанию 1."),
         "{S}type=2"},
        {"register", Cp1251(u"регистр"),
         Cp1251(u"для ручного ввода ответа и диапазона значений: yes (да) — при проверке "
                u"ответа учитывается регистр букв. По умолчанию регистр не учитывается."),
         "{S}register=yes"},
        {"some", Cp1251(u"несколько"),
         Cp1251(u"для ручного ввода ответа, диапазона значений и принадлежности к интервалу: "
                u"yes (да) — несколько равноправных верных ответов записываются в одну строку "
                u"через точку с запятой. По умолчанию верный ответ один."),
         "{S}some=yes"},
        {"true", Cp1251(u"истина"),
         Cp1251(u"для истинности утверждения: надпись варианта «истинно». По умолчанию «Да»."),
         Cp1251(u"{S}true=Верно")},
        {"false", Cp1251(u"ложь"),
         Cp1251(u"для истинности утверждения: надпись варианта «ложно». По умолчанию «Нет»."),
         Cp1251(u"{S}false=Неверно")},
        {"from", Cp1251(u"от"),
         Cp1251(u"для диапазона значений: надпись перед первым полем ввода. По умолчанию «от»."),
         Cp1251(u"{S}from=от (число)")},
        {"to", Cp1251(u"до"),
         Cp1251(u"для диапазона значений: надпись перед вторым полем ввода. По умолчанию «до»."),
         Cp1251(u"{S}to=до (число)")},
    };
}

struct FeatureRow {
    QuestionKind kind;
    // When severalAnswers is true, the row shows the parameter "{S}some=yes" and omits the kind
    // title.
    bool severalAnswers;  // the row for "some=yes", which repeats the kind without its name
    // A null text is shown as a dash, as for the order and match kinds, whose right answers the
    // table gives no number for.
    const char16_t* rightAnswers;
    const char16_t* answerLines;
    const char16_t* writing;
    const char16_t* rightMark;
};

struct FeatureColumn {
    const char16_t* title;
    int widthPercent;  // the long texts of how answers are written get the most room
};

// The widths add up to 100 percent: 16 + 12 + 13 + 13 + 28 + 18.
constexpr std::array<FeatureColumn, 6> kFeatureColumns = {{
    {u"Тип вопроса", 16},
    {u"Параметр вопроса", 12},
    {u"Количество верных ответов (не более)", 13},
    {u"Количество вариантов ответов (не более)", 13},
    {u"Особенности записи вариантов ответов", 28},
    {u"Обозначение верного/верных ответа/ответов", 18},
}};

constexpr char16_t kUnlimited[] = u"неогр.";
constexpr char16_t kNewLines[] = u"с новой строки";
constexpr char16_t kMarkOptional[] = u"{A} необязательно";
constexpr char16_t kMarkForbidden[] = u"{A} недопустимо";

// The table has eleven rows: one per kind, plus a "some=yes" row placed right after the input,
// range and belong kinds.
constexpr std::array<FeatureRow, 11> kFeatureRows = {{
    {QuestionKind::Single, false, u"1", u"5", kNewLines, u"обозначается {A}"},
    {QuestionKind::Multiple, false, u"5", u"5", kNewLines, u"обозначаются {A}"},
    {QuestionKind::Input, false, u"1", u"1", u"в одну строку", kMarkOptional},
    {QuestionKind::Input, true, kUnlimited, kUnlimited,
     u"в одну строку, ответы разделяются точкой с запятой", kMarkOptional},
    {QuestionKind::Range, false, u"1", u"1",
     u"в одну строку, диапазон записывается через <>: 5<>10", kMarkOptional},
    {QuestionKind::Range, true, kUnlimited, kUnlimited,
     u"в одну строку, ответы разделяются точкой с запятой, диапазон записывается через <>: "
     u"5<>10; 15<>20",
     kMarkOptional},
    {QuestionKind::Belong, false, u"1", u"1",
     u"в одну строку, интервал записывается через <>: 5<>10", kMarkOptional},
    {QuestionKind::Belong, true, kUnlimited, kUnlimited,
     u"в одну строку, ответы разделяются точкой с запятой, интервал записывается через <>: "
     u"5<>10; 15<>20",
     kMarkOptional},
    {QuestionKind::Order, false, nullptr, u"5", kNewLines, kMarkForbidden},
    {QuestionKind::Match, false, nullptr, u"5",
     u"с новой строки, левая и правая части соединяются знаком =", kMarkForbidden},
    {QuestionKind::Fact, false, u"1", u"1",
     u"в одну строку, ответ — true (истинно) или false (ложно)", kMarkOptional},
}};

QByteArray tableCell(const char* element, const QByteArray& attributes, const QByteArray& html) {
    // Each cell is indented by four spaces, centred, and bordered.
    return QByteArray("    <") + element + attributes + " align=\"center\" " + kTableCellStyle +
           '>' + html + "</" + element + '>';
}

QByteArray headerCell(const FeatureColumn& column) {
    // A width of 28 gives ` width="28%"`.
    const QByteArray width = " width=\"" + QByteArray::number(column.widthPercent) + "%\"";
    return tableCell("th", width, Cp1251(column.title));
}

QByteArray dataCell(const QByteArray& html) { return tableCell("td", {}, html); }

// Null becomes "&mdash;". Any other text goes through proseHtml, so tags and capital words in a
// cell are highlighted.
QByteArray cellHtml(const char16_t* text) { return text ? proseHtml(text) : kNoValue; }

QByteArray kindCellHtml(const FeatureRow& row) {
    const QByteArray tags = proseHtml(kindTags(row.kind));
    // A several-answers row sits under its kind's first row, so it repeats only the tags.
    return row.severalAnswers ? tags : tags + "<br>(" + kindTitle(row.kind) + ')';
}

QByteArray parameterCellHtml(const FeatureRow& row) {
    // The literal is ASCII, so it uses the byte overload of proseHtml without conversion.
    return row.severalAnswers ? proseHtml("{S}some=yes") : kNoValue;
}

QByteArrayList featureHeaderRow() {
    // The header row is grey.
    QByteArrayList html = {QByteArray("  <tr bgcolor=\"") + kTableHeaderColour + "\">"};
    for (const FeatureColumn& column : kFeatureColumns) {
        html.append(headerCell(column));
    }
    html.append("  </tr>");
    return html;
}

QByteArrayList featureRowHtml(const FeatureRow& row) {
    // The cells follow the order of kFeatureColumns.
    return {
        "  <tr>",
        dataCell(kindCellHtml(row)),
        dataCell(parameterCellHtml(row)),
        dataCell(cellHtml(row.rightAnswers)),
        dataCell(cellHtml(row.answerLines)),
        dataCell(cellHtml(row.writing)),
        dataCell(cellHtml(row.rightMark)),
        "  </tr>",
    };
}

QByteArrayList featureTable() {
    QByteArrayList html = {sectionHeading(u"Особенности вопросов")};
    html.append(
        QByteArray("<table width=\"100%\" cellpadding=\"3\" cellspacing=\"0\" "
                   "style=\"border-collapse:collapse; border:1px solid #000000\">"));
    html += featureHeaderRow();
    for (const FeatureRow& row : kFeatureRows) {
        html += featureRowHtml(row);
    }
    html.append("</table>");
    return html;
}

QByteArrayList typesSampleTest(const QByteArray& programVersion) {
    QByteArrayList lines = cp1251Lines({
        u"[Типы вопросов]",
        u"//В этом тесте представлены все восемь типов вопросов программы Quilmar",
        u"//Определяются параметры теста",
    });
    // The version line is the first parameter after the title and the two comment lines.
    lines += versionLine(programVersion);
    lines += cp1251Lines({
        u"Group=Примеры тестов",
        u"Time=00:45",
        u"Enlarge=10",
        u"Select=3",
        u"Description=Примечание к тесту",
        u"//Далее следуют вопросы",
        u"",
        u"{Q}Единичный выбор",
        u"{P}img.jpg",
        u"{S}text=text.txt",
        u"Ответ 1",
        u"{A}Верный вариант ответа",
        u"Ответ 2",
        u"Ответ 3",
        u"",
        u"{Q=multiple}Множественный выбор",
        u"{P}img.jpg",
        u"{S}text=Текст, прикрепленный к вопросу; file=file.exe",
        u"Ответ 1",
        u"{A}Верный вариант ответа 1",
        u"{A}Верный вариант ответа 2",
        u"Ответ 2",
        u"",
        u"{Q=input}Ручной ввод ответа (ответ: \"Ответ\")",
        u"{P}img.jpg",
        u"{S}register=yes",
        u"{N}Примечание:\\nПри вводе ответа учитывается регистр символов",
        u"Ответ",
        u"",
        u"{Q=range}Диапазон значений (ответ: от 5 до 10)",
        u"{P}img.jpg",
        u"{S}from=от (число); to=до (число)",
        u"5<>10",
        u"",
        u"{Q=belong}Принадлежность к интервалу (ответ: любое число в диапазоне от 5 до 10 "
        u"или от 15 до 20)",
        u"{P}img.jpg",
        u"{S}some=yes",
        u"5<>10; 15<>20",
        u"",
        u"{Q=order}Последовательность вариантов",
        u"{P}img.jpg",
        u"{S}type=2",
        u"Ответ 1",
        u"Ответ 2",
        u"Ответ 3",
        u"Ответ 4",
        u"",
        u"{Q=match}Сопоставление вариантов",
        u"{P}img.jpg",
        u"Вариант A=Вариант 1",
        u"Вариант B=Вариант 2",
        u"Вариант C=Вариант 3",
        u"Вариант D=Вариант 4",
        u"",
        u"{Q=fact}Истинность утверждения (ответ: Верно)",
        u"{P}img.jpg",
        u"{S}true=Верно; false=Неверно",
        u"true",
    });
    return lines;
}

QByteArrayList guide(const QByteArray& programVersion) {
    // The body sits in a full-width table absolutely positioned at 130px, below the 85px heading.
    // Its padding and justification apply to every section.
    QByteArrayList html = {
        "<table width=\"100%\" cellpadding=\"0\" cellspacing=\"0\" border=\"0\" "
        "style=\"position:absolute; top:130px\">",
        "<tr><td style=\"padding-left:10px; padding-right:10px; text-align:justify\">",
    };
    html += introduction();
    html += firstVariant();
    html += secondVariant();
    html += parametersSection(u"Параметры теста", testParameters(programVersion));
    html += parametersSection(u"Параметры вопросов", questionParameters());
    html += featureTable();
    html += "<hr>";
    html += markupBlockHtml(typesSampleTest(programVersion));
    // These close the wrapper table opened above.
    html += {"</td></tr>", "</table>"};
    return html;
}

}  // namespace

// Builds the theme folder path used in the page's picture URLs.
QString GuideThemePath(const QString& exeDir, const QString& themeName) {
    // "/" is this platform's path separator.
    QString path = exeDir + QStringLiteral("/Skins/") + themeName;
    // Spaces and parentheses are percent-encoded because the path goes into url('…') and src
    // attributes; every other character stays as it is, across the whole path including exeDir.
    // For example, "/opt/My App/Skins/Blue (2)" becomes "/opt/My%20App/Skins/Blue%20%282%29".
    return path.replace(u' ', QStringLiteral("%20"))
        .replace(u'(', QStringLiteral("%28"))
        .replace(u')', QStringLiteral("%29"));
}

QByteArrayList GuidePage(const QString& exeDir, const QString& themeName,
                         const QByteArray& programVersion) {
    // The order of sections is head, header band, heading, guide, then the closing tags of body
    // and html.
    QByteArrayList lines = head();
    lines += headerBand(GuideThemePath(exeDir, themeName));
    lines += welcomeHeading();
    lines += guide(programVersion);
    lines += {"</body>", "</html>"};
    return lines;
}

}  // namespace quilmar
