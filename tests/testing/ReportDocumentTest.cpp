/*
 * Checks the report generator from the full HTML and text forms, line by line, through the printed
 * page header, both time stamps and the log file naming, to writing the file. Most tests start
 * from one sample run and change a field or two. Expected strings are built as Cp1251 bytes and
 * turned back into UTF-8 before comparing, so gtest prints a readable difference. The mark line
 * reaches the report as ready text made by the marks code, so the report only places it.
 */
#include "testing/ReportDocument.h"

#include "base/Cp1251.h"
#include "base/Lines.h"
#include "support/TempFolder.h"
#include "testing/Marks.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

namespace quilmar {
namespace {

// Converts each UTF-16 literal to Cp1251 bytes, keeping the order; the expected tables are written
// as lists of such literals.
QByteArrayList cp1251Lines(std::initializer_list<const char16_t*> lines) {
    QByteArrayList converted;
    for (const char16_t* line : lines) {
        converted.append(Cp1251(line));
    }
    return converted;
}

// UTF-8 text of the lines, one per row, so a failure shows a readable difference.
std::string readable(const QByteArrayList& lines) {
    return FromCp1251(lines.join('\n')).toStdString();
}

std::string readable(const QByteArray& text) { return FromCp1251(text).toStdString(); }

// A finished run: the test name carries markup of its author, the name ends in an initial.
ReportInputs sampleRun() {
    // 3 right of 4 shows as 1 wrong, and 125 seconds prints as 00:02:05. The percent is given, not
    // computed. The markup in the test name shows the name is copied into titles unescaped, unlike
    // the user name.
    ReportInputs inputs;
    inputs.testName = Cp1251(u"Сети <i>TCP/IP</i>");
    inputs.userName = Cp1251(u"Иванов И.");
    inputs.rightCount = 3;
    inputs.questionCount = 4;
    inputs.elapsedSeconds = 125;
    inputs.percent = 75;
    inputs.markLine = Cp1251(u"Оценка: 4");
    inputs.programVersion = "2.35";
    inputs.reportStamp = Cp1251(u"14:05:09 Пн 03 мар 2025");
    inputs.printStamp = "14:05:09 03.03.2025";
    // The text lines open with an empty one, which the text form keeps, so the body starts with a
    // blank line after the rule.
    inputs.htmlLines = {"<p>1</p>", "<p>2</p>"};
    inputs.textLines = {"", "1. first", "", "2. second"};
    return inputs;
}

// The reports treat this placeholder as no name at all: no name line appears in any form.
ReportInputs withoutName() {
    ReportInputs inputs = sampleRun();
    inputs.userName = Cp1251(u"<без имени>");
    return inputs;
}

// In HTML the percent line carries a percent sign, unlike the text form. The body lines sit
// unchanged between the begin and end comment markers.
TEST(ReportLinesTest, HtmlFormLineByLine) {
    const QByteArrayList expected = cp1251Lines({
        u"<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\"",
        u"    \"http://www.w3.org/TR/html4/loose.dtd\">",
        u"",
        u"<html>",
        u"",
        u"<head>",
        u"  <meta http-equiv=\"Content-Type\" content=\"text/html; charset=windows-1251\">",
        u"  <title>Quilmar v2.35 - Отчет по тесту: \"Сети <i>TCP/IP</i>\"</title>",
        u"</head>",
        u"",
        u"<body>",
        u"",
        u"<table style=\"width:100%\">",
        u"  <tr>",
        u"    <td style=\"width:25px\" align=\"right\"></td>",
        u"    <td colspan=\"2\"><b>Отчет по тесту: \"Сети <i>TCP/IP</i>\"</b></td>",
        u"  </tr>",
        u"  <tr>",
        u"    <td style=\"width:25px\" align=\"right\"></td>",
        u"    <td colspan=\"2\"><b>Имя тестируемого: Иванов И.</b></td>",
        u"  </tr>",
        u"  <tr>",
        u"    <td style=\"width:25px\" align=\"right\"></td>",
        u"    <td><i>",
        u"    Верных ответов: 3<br>",
        u"    Неверных ответов: 1<br>",
        u"    Процент верных: 75 %<br>",
        u"    Затраченное время: 00:02:05<br>",
        u"    Оценка: 4<br>",
        u"    </i></td>",
        u"    <td align=\"right\"></td>",
        u"  </tr>",
        u"</table>",
        u"",
        u"<hr>",
        u"",
        u"<!--Report BEGIN-->",
        u"<p>1</p>",
        u"<p>2</p>",
        u"<!--Report END-->",
        u"",
        u"<hr>",
        u"",
        u"<table style=\"width:100%\">",
        u"  <tr>",
        u"    <td  style=\"width:25px\" align=\"right\"></td>",
        u"    <td colspan=\"2\" align=\"right\"><i>Отчет подготовлен программой Quilmar v2.35 в "
        u"14:05:09 Пн 03 мар 2025 г.</i></td>",
        u"  </tr>",
        u"</table>",
        u"",
        u"</body>",
        u"",
        u"</html>",
    });
    EXPECT_EQ(readable(ReportLines(sampleRun(), ReportForm::Html)), readable(expected));
}

// The text form has no markup: tilde rules frame the figures, the body lines follow as given, and
// the footer repeats the report stamp.
TEST(ReportLinesTest, TextFormLineByLine) {
    const QByteArrayList expected = cp1251Lines({
        u"Отчет по тесту: \"Сети <i>TCP/IP</i>\"",
        u"Имя тестируемого: Иванов И.",
        u"~~~~~~~~~~~~~~~~~~~~~~~~~~~",
        u"Верных ответов: 3",
        u"Неверных ответов: 1",
        u"Процент верных: 75",
        u"Затраченное время: 00:02:05",
        u"Оценка: 4",
        u"~~~~~~~~~~~~~~~~~~~~~~~~~~~",
        u"",
        u"1. first",
        u"",
        u"2. second",
        u"",
        u"~~~~~~~~~~~~~~~~~~~~~~~~~~~",
        u"Отчет подготовлен программой Quilmar v2.35 в 14:05:09 Пн 03 мар 2025 г.",
    });
    EXPECT_EQ(readable(ReportLines(sampleRun(), ReportForm::Text)), readable(expected));
}

// The line after the time line in each place the figures appear, or what closes the
// figures when no mark was given.
struct MarkPlaces {
    QByteArray html;
    QByteArray text;
    QByteArray pageHeader;
};

// Returns the line after the first line starting with the prefix. The loop bound stops before the
// last line, so a match there has no follower to return. With no match it records a non-fatal
// failure and returns an empty array, so the other checks of the case still run.
QByteArray lineAfter(const QByteArrayList& lines, const QByteArray& prefix) {
    for (qsizetype index = 0; index + 1 < lines.size(); ++index) {
        if (lines[index].startsWith(prefix)) {
            return lines[index + 1];
        }
    }
    ADD_FAILURE() << "no line starts with " << readable(prefix);
    return {};
}

// HTML indents its figure lines by four spaces and the text form does not. The page header comes
// as one string and is split back into lines, so each form gets its own prefix.
MarkPlaces markPlaces(const ReportInputs& inputs) {
    const QByteArray timeLine = Cp1251(u"Затраченное время: ");
    const QByteArrayList pageHeader =
        SplitLines(PrintPageHeader(inputs, PageHeaderMode::Long, 1, 1));
    return {lineAfter(ReportLines(inputs, ReportForm::Html), "    " + timeLine),
            lineAfter(ReportLines(inputs, ReportForm::Text), timeLine),
            lineAfter(pageHeader, timeLine)};
}

TEST(ReportLinesTest, MarkLineTakesItsPlaceInEveryForm) {
    struct Case {
        const char* what;
        bool mark;
        bool rating;
        bool header;
        int percent;
        const char16_t* line;  // nullptr: no mark line
    };
    const Case cases[] = {
        {"scale with its header", true, true, true, 80, u"Оценка: 4"},
        {"scale without the header", true, true, false, 100, u"Оценка/балл: 5"},
        {"pass", true, false, true, 80, u"Результат: Зачёт"},
        {"fail", true, false, true, 79, u"Результат: Незачёт"},
        {"marks off", false, true, true, 100, nullptr},
    };
    for (const Case& c : cases) {
        AppSettings settings = FallbackSettings();
        settings.Mark = c.mark;
        settings.MarkRating = c.rating;
        settings.MarkHeader = c.header;
        ReportInputs inputs = sampleRun();
        inputs.percent = c.percent;
        // The mark line is built through MarkForPercent and then MarkLine, so these cases tie the
        // marks code to the report layout.
        inputs.markLine = MarkLine(settings, MarkForPercent(settings, c.percent).text);

        // With marks off, the line after the time line is whatever closes the figures: the closing
        // italic cell in HTML, the tilde rule in text, and the row end in the page header.
        const MarkPlaces expected = c.line != nullptr
                                        ? MarkPlaces{"    " + Cp1251(c.line) + "<br>",
                                                     Cp1251(c.line), Cp1251(c.line) + "<br>"}
                                        : MarkPlaces{"    </i></td>", "~~~~~~~~~~~~~~~~~~~~~~~~~~~",
                                                     "</i></td><td align=\"right\"></td></tr>"};
        const MarkPlaces actual = markPlaces(inputs);
        EXPECT_EQ(readable(actual.html), readable(expected.html)) << c.what;
        EXPECT_EQ(readable(actual.text), readable(expected.text)) << c.what;
        EXPECT_EQ(readable(actual.pageHeader), readable(expected.pageHeader)) << c.what;
    }
}

// A resumed run says how often it was interrupted, last among its figures, in the HTML and
// text forms and on the first printed page; the line after which it stands differs with the mark.
TEST(ReportLinesTest, InterruptionsFollowTheFiguresInEveryForm) {
    // Without a mark the interruptions line follows the time line directly. The bare time caption
    // is enough for lineAfter because it matches by prefix.
    const struct {
        const char* what;
        QByteArray markLine;
        QByteArray lastFigure;
    } cases[] = {
        {"with a mark", Cp1251(u"Оценка: 4"), Cp1251(u"Оценка: 4")},
        {"without a mark", QByteArray(), Cp1251(u"Затраченное время: ")},
    };
    const QByteArray line = Cp1251(u"Тестирование прерывалось: 2 раз(а)");
    for (const auto& c : cases) {
        ReportInputs inputs = sampleRun();
        inputs.markLine = c.markLine;
        inputs.interruptions = 2;
        const QByteArrayList pageHeader =
            SplitLines(PrintPageHeader(inputs, PageHeaderMode::Long, 1, 1));
        EXPECT_EQ(readable(lineAfter(ReportLines(inputs, ReportForm::Html), "    " + c.lastFigure)),
                  readable("    " + line + "<br>"))
            << c.what;
        EXPECT_EQ(readable(lineAfter(ReportLines(inputs, ReportForm::Text), c.lastFigure)),
                  readable(line))
            << c.what;
        EXPECT_EQ(readable(lineAfter(pageHeader, c.lastFigure)), readable(line + "<br>")) << c.what;
    }
}

// The text form's second line is the rule, so the name line is dropped, not left blank.
TEST(ReportLinesTest, RunWithoutANameHasNoNameLineAnywhere) {
    const QByteArray nameCaption = Cp1251(u"Имя тестируемого");
    const ReportInputs inputs = withoutName();
    EXPECT_FALSE(ReportLines(inputs, ReportForm::Html).join().contains(nameCaption));
    EXPECT_FALSE(ReportLines(inputs, ReportForm::Text).join().contains(nameCaption));
    EXPECT_FALSE(PrintPageHeader(inputs, PageHeaderMode::Long, 1, 2).contains(nameCaption));
    EXPECT_EQ(ReportLines(inputs, ReportForm::Text).at(1), "~~~~~~~~~~~~~~~~~~~~~~~~~~~");
}

// HTML and the page header escape angle brackets, ampersands and double quotes in the name; the
// text form keeps the name as typed.
TEST(ReportLinesTest, NameIsEscapedInHtmlOnly) {
    ReportInputs inputs = sampleRun();
    inputs.userName = Cp1251(u"<b>Петров</b> & \"Сын\"");
    const QByteArray escaped =
        Cp1251(u"Имя тестируемого: &lt;b&gt;Петров&lt;/b&gt; &amp; &quot;Сын&quot;");
    const QByteArray asTyped = Cp1251(u"Имя тестируемого: <b>Петров</b> & \"Сын\"");

    EXPECT_TRUE(ReportLines(inputs, ReportForm::Html).join().contains(escaped));
    EXPECT_FALSE(ReportLines(inputs, ReportForm::Html).join().contains(asTyped));
    EXPECT_TRUE(PrintPageHeader(inputs, PageHeaderMode::Long, 1, 1).contains(escaped));
    EXPECT_TRUE(ReportLines(inputs, ReportForm::Text).contains(asTyped));
}

// Long mode repeats the heading, name and figures below the page line with its page numbers and
// print stamp; lines are joined with CR LF.
TEST(PageHeaderTest, LongHeaderRepeatsTheHeading) {
    const QByteArrayList expected = cp1251Lines({
        u"<table style=\"width:100%\">",
        u"<tr><td style=\"width:25px\" align=\"right\"></td><td></td><td align=\"right\">"
        u"<font size=\"-1\"><i>Quilmar v2.35 (стр. 1 из 3) 14:05:09 03.03.2025</i></font>"
        u"</td></tr>",
        u"<tr><td style=\"width:25px\" align=\"right\"></td><td colspan=\"2\"><b>Отчет по "
        u"тесту: \"Сети <i>TCP/IP</i>\"</b></td></tr>",
        u"<tr><td style=\"width:25px\" align=\"right\"></td><td colspan=\"2\"><b>Имя "
        u"тестируемого: Иванов И.</b></td></tr>",
        u"<tr><td style=\"width:25px\" align=\"right\"></td><td><i>",
        u"Верных ответов: 3<br>",
        u"Неверных ответов: 1<br>",
        u"Процент верных: 75 %<br>",
        u"Затраченное время: 00:02:05<br>",
        u"Оценка: 4<br>",
        u"</i></td><td align=\"right\"></td></tr>",
        u"</table>",
    });
    EXPECT_EQ(readable(PrintPageHeader(sampleRun(), PageHeaderMode::Long, 1, 3)),
              readable(JoinLinesCrLf(expected)));
}

// Short mode keeps only the page line, here page 2 of 3 with the print stamp.
TEST(PageHeaderTest, ShortHeaderCarriesOnlyThePageLine) {
    const QByteArrayList expected = cp1251Lines({
        u"<table style=\"width:100%\">",
        u"<tr><td style=\"width:25px\" align=\"right\"></td><td></td><td align=\"right\">"
        u"<font size=\"-1\"><i>Quilmar v2.35 (стр. 2 из 3) 14:05:09 03.03.2025</i></font>"
        u"</td></tr>",
        u"</table>",
    });
    EXPECT_EQ(readable(PrintPageHeader(sampleRun(), PageHeaderMode::Short, 2, 3)),
              readable(JoinLinesCrLf(expected)));
}

TEST(StampTest, NamesEveryDayAndMonthInRussian) {
    struct Case {
        QDate date;
        QTime time;
        const char16_t* reportStamp;
        const char* printStamp;
    };
    // One case per month, covering every weekday plus the first and last second of a day, so each
    // abbreviation and the zero padding are checked. The print stamp is purely numeric,
    // day.month.year.
    const Case cases[] = {
        {{2025, 1, 6}, {0, 0, 0}, u"00:00:00 Пн 06 янв 2025", "00:00:00 06.01.2025"},
        {{2025, 2, 4}, {23, 59, 59}, u"23:59:59 Вт 04 фев 2025", "23:59:59 04.02.2025"},
        {{2025, 3, 5}, {9, 5, 7}, u"09:05:07 Ср 05 мар 2025", "09:05:07 05.03.2025"},
        {{2025, 4, 3}, {12, 0, 0}, u"12:00:00 Чт 03 апр 2025", "12:00:00 03.04.2025"},
        {{2025, 5, 2}, {13, 1, 2}, u"13:01:02 Пт 02 май 2025", "13:01:02 02.05.2025"},
        {{2025, 6, 7}, {8, 30, 0}, u"08:30:00 Сб 07 июн 2025", "08:30:00 07.06.2025"},
        {{2025, 7, 6}, {10, 10, 10}, u"10:10:10 Вс 06 июл 2025", "10:10:10 06.07.2025"},
        {{2025, 8, 1}, {1, 2, 3}, u"01:02:03 Пт 01 авг 2025", "01:02:03 01.08.2025"},
        {{2025, 9, 9}, {1, 2, 3}, u"01:02:03 Вт 09 сен 2025", "01:02:03 09.09.2025"},
        {{2025, 10, 23}, {1, 2, 3}, u"01:02:03 Чт 23 окт 2025", "01:02:03 23.10.2025"},
        {{2025, 11, 30}, {1, 2, 3}, u"01:02:03 Вс 30 ноя 2025", "01:02:03 30.11.2025"},
        {{2025, 12, 31}, {1, 2, 3}, u"01:02:03 Ср 31 дек 2025", "01:02:03 31.12.2025"},
    };
    for (const Case& c : cases) {
        const QDateTime moment(c.date, c.time);
        EXPECT_EQ(readable(ReportStamp(moment)), readable(Cp1251(c.reportStamp)));
        EXPECT_EQ(PrintStamp(moment), QByteArray(c.printStamp));
    }
}

TEST(LogNameTest, SafeNameFitsAFileName) {
    struct Case {
        const char16_t* name;
        const char16_t* safe;
    };
    const Case cases[] = {
        {u"<без имени>", u"без_имени"},
        {u"Иванов И.", u"Иванов_И"},
        {u"Иванов  ", u"Иванов_"},
        {u"Петров, Иван", u"Петров__Иван"},
        {u"\"Ваня\" «Петров»", u"'Ваня'_'Петров'"},
        {u"a\\b/c:d*e?f<g>h|i", u"abcdefghi"},
        {u"Сидоров_", u"Сидоров"},
        {u"", u""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(readable(FileSafeName(Cp1251(c.name))), readable(Cp1251(c.safe)))
            << readable(Cp1251(c.name));
    }
}

TEST(LogNameTest, PathNamesTheLogByMomentAndName) {
    const QDateTime moment(QDate(2025, 3, 3), QTime(14, 5, 9));
    // The folder is Logs under the root, with or without a trailing slash. The file name joins the
    // moment, written with dashes and an underscore, to the file-safe user name, with a txt
    // extension.
    EXPECT_EQ(LogFolderPath("/opt/Quilmar"), "/opt/Quilmar/Logs");
    EXPECT_EQ(LogFilePath("/opt/Quilmar", moment, Cp1251(u"Иванов И.")),
              QStringLiteral("/opt/Quilmar/Logs/2025-03-03_14-05-09_Иванов_И.txt"));
    EXPECT_EQ(LogFilePath("/opt/Quilmar/", moment, Cp1251(u"<без имени>")),
              QStringLiteral("/opt/Quilmar/Logs/2025-03-03_14-05-09_без_имени.txt"));
}

TEST(ReportWriteTest, WritesWindows1251LinesEndingInCrLf) {
    struct Case {
        ReportForm form;
        QString fileName;
    };
    // Each form is written, then read back byte for byte against its generated lines joined with
    // CR LF.
    const Case cases[] = {{ReportForm::Html, "report.htm"}, {ReportForm::Text, "log.txt"}};
    test::TempFolder folder;
    const ReportInputs inputs = sampleRun();
    for (const Case& c : cases) {
        const std::optional<QString> error = WriteReport(folder.path(c.fileName), c.form, inputs);
        // Stops the case on an error, since there would be no file to compare.
        ASSERT_FALSE(error.has_value()) << error->toStdString();
        EXPECT_EQ(folder.read(c.fileName), JoinLinesCrLf(ReportLines(inputs, c.form)));
    }
    const QByteArray log = folder.read("log.txt");
    // Raw byte literals check the encoding without going through the Cp1251 helper.
    EXPECT_TRUE(log.startsWith("\xCE\xF2\xF7\xE5\xF2 \xEF\xEE \xF2\xE5\xF1\xF2\xF3: \""));
    EXPECT_TRUE(log.endsWith(" \xE3.\r\n"));
    // Equal counts mean no bare line feed appears anywhere in the file.
    EXPECT_EQ(log.count('\n'), log.count("\r\n"));
}

TEST(ReportWriteTest, UnwritablePathGivesTheReason) {
    test::TempFolder folder;
    // A regular file where the folder should be stops even a privileged user.
    folder.write("Logs", "not a folder");
    const std::optional<QString> error =
        WriteReport(folder.path("Logs/report.txt"), ReportForm::Text, sampleRun());
    ASSERT_TRUE(error.has_value());
    EXPECT_FALSE(error->isEmpty());
    // The blocking file stays the only entry, so the failed write creates nothing next to it.
    EXPECT_EQ(folder.entries(), QStringList{"Logs"});
}

}  // namespace
}  // namespace quilmar
