/*
 * Builds a run's report from a ReportInputs, either as an HTML page or as plain text, along with
 * the page headers used in printing, the date stamps and the automatic log's file name. Both forms
 * share testNameLine, userNameLine, figureLines and preparedByLine and differ only in wrapping.
 * HTML puts the heading and figures into tables with a 25-pixel margin cell and places the
 * caller's htmlLines between the Report BEGIN and END comments. Text separates its parts with
 * tilde rules around textLines. All bytes are Windows-1251, so every Russian label passes through
 * Cp1251.
 */
#include "testing/ReportDocument.h"

#include "base/ClockText.h"
#include "base/Cp1251.h"
#include "base/FileIo.h"
#include "base/Lines.h"
#include "base/Text.h"
#include "settings/AppSettings.h"

#include <QDir>
#include <QTime>

#include <array>
#include <cstddef>

namespace quilmar {
namespace {

constexpr char kTildeRule[] = "~~~~~~~~~~~~~~~~~~~~~~~~~~~";
constexpr char kHtmlMarginCell[] = "<td style=\"width:25px\" align=\"right\"></td>";

constexpr std::array<const char16_t*, 7> kDayNames = {u"Пн", u"Вт", u"Ср", u"Чт",
                                                      u"Пт", u"Сб", u"Вс"};
constexpr std::array<const char16_t*, 12> kMonthNames = {
    u"янв", u"фев", u"мар", u"апр", u"май", u"июн", u"июл", u"авг", u"сен", u"окт", u"ноя", u"дек"};

// A taker left as kNoUserName gets no name line in any heading, whether on screen, in text or in
// print.
bool hasUserName(const ReportInputs& inputs) { return inputs.userName != Cp1251(kNoUserName); }

QByteArray quoted(const QByteArray& text) { return '"' + text + '"'; }

QByteArray testNameLine(const ReportInputs& inputs) {
    return Cp1251(u"Отчет по тесту: ") + quoted(inputs.testName);
}

QByteArray userNameLine(const QByteArray& userName) {
    return Cp1251(u"Имя тестируемого: ") + userName;
}

QByteArray preparedByLine(const ReportInputs& inputs) {
    return Cp1251(u"Отчет подготовлен программой Quilmar v") + inputs.programVersion +
           Cp1251(u" в ") + inputs.reportStamp + Cp1251(u" г.");
}

// The counts, the percentage (with percentSuffix after it) and the time, then the mark line
// when a mark was given and the interruptions of a resumed run.
QByteArrayList figureLines(const ReportInputs& inputs, const QByteArray& percentSuffix) {
    // Wrong answers are derived as questionCount minus rightCount. Example: 20 questions with 17
    // right give 3 wrong. percentSuffix is " %" in HTML and empty in text, so the same 85 reads
    // "85 %" in one form and "85" in the other.
    QByteArrayList lines = {
        Cp1251(u"Верных ответов: ") + QByteArray::number(inputs.rightCount),
        Cp1251(u"Неверных ответов: ") +
            QByteArray::number(inputs.questionCount - inputs.rightCount),
        Cp1251(u"Процент верных: ") + QByteArray::number(inputs.percent) + percentSuffix,
        Cp1251(u"Затраченное время: ") + ClockText(inputs.elapsedSeconds),
    };
    if (!inputs.markLine.isEmpty()) {
        lines.append(inputs.markLine);
    }
    if (inputs.interruptions > 0) {
        lines.append(InterruptionLine(inputs.interruptions));
    }
    return lines;
}

// Each figure line gets the indent in front and a <br> after it, since all of them share one
// italic cell.
QByteArrayList htmlFigureLines(const ReportInputs& inputs, const QByteArray& indent) {
    QByteArrayList lines;
    for (const QByteArray& line : figureLines(inputs, " %")) {
        lines.append(indent + line + "<br>");
    }
    return lines;
}

QByteArrayList htmlHeadingRow(const QByteArray& content) {
    return {"  <tr>", QByteArray("    ") + kHtmlMarginCell,
            "    <td colspan=\"2\"><b>" + content + "</b></td>", "  </tr>"};
}

QByteArrayList htmlHead(const ReportInputs& inputs) {
    return {
        "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\"",
        "    \"http://www.w3.org/TR/html4/loose.dtd\">",
        "",
        "<html>",
        "",
        "<head>",
        "  <meta http-equiv=\"Content-Type\" content=\"text/html; charset=windows-1251\">",
        "  <title>Quilmar v" + inputs.programVersion + " - " + testNameLine(inputs) + "</title>",
        "</head>",
        "",
        "<body>",
        "",
    };
}

QByteArrayList htmlHeadingTable(const ReportInputs& inputs) {
    QByteArrayList lines = {"<table style=\"width:100%\">"};
    lines += htmlHeadingRow(testNameLine(inputs));
    // The user name is escaped here but the test name is not.
    if (hasUserName(inputs)) {
        lines += htmlHeadingRow(userNameLine(HtmlEscape(inputs.userName)));
    }
    lines += {"  <tr>", QByteArray("    ") + kHtmlMarginCell, "    <td><i>"};
    lines += htmlFigureLines(inputs, "    ");
    lines +=
        {"    </i></td>", "    <td align=\"right\"></td>", "  </tr>", "</table>", "", "<hr>", ""};
    return lines;
}

QByteArrayList htmlFooter(const ReportInputs& inputs) {
    return {
        "<table style=\"width:100%\">",
        "  <tr>",
        "    <td  style=\"width:25px\" align=\"right\"></td>",
        "    <td colspan=\"2\" align=\"right\"><i>" + preparedByLine(inputs) + "</i></td>",
        "  </tr>",
        "</table>",
        "",
        "</body>",
        "",
        "</html>",
    };
}

QByteArrayList htmlDocument(const ReportInputs& inputs) {
    QByteArrayList lines = htmlHead(inputs);
    lines += htmlHeadingTable(inputs);
    // The caller's htmlLines go between the two markers untouched.
    lines += "<!--Report BEGIN-->";
    lines += inputs.htmlLines;
    lines += {"<!--Report END-->", "", "<hr>", ""};
    lines += htmlFooter(inputs);
    return lines;
}

// The user name goes in unescaped, since nothing in this form is read as markup.
QByteArrayList textDocument(const ReportInputs& inputs) {
    QByteArrayList lines = {testNameLine(inputs)};
    if (hasUserName(inputs)) {
        lines += userNameLine(inputs.userName);
    }
    lines += kTildeRule;
    lines += figureLines(inputs, "");
    lines += kTildeRule;
    lines += inputs.textLines;
    lines += {"", kTildeRule, preparedByLine(inputs)};
    return lines;
}

QByteArray pageHeadingRow(const QByteArray& content) {
    return QByteArray("<tr>") + kHtmlMarginCell + "<td colspan=\"2\"><b>" + content +
           "</b></td></tr>";
}

// Reads as "Quilmar v<version> (стр. <page> из <pageCount>) <printStamp>" in a smaller italic
// font, aligned right.
QByteArray pageNumberRow(const ReportInputs& inputs, int page, int pageCount) {
    return QByteArray("<tr>") + kHtmlMarginCell +
           "<td></td><td align=\"right\"><font size=\"-1\"><i>Quilmar v" + inputs.programVersion +
           Cp1251(u" (стр. ") + QByteArray::number(page) + Cp1251(u" из ") +
           QByteArray::number(pageCount) + ") " + inputs.printStamp + "</i></font></td></tr>";
}

// The same heading as htmlHeadingTable but as single-line rows with no indentation; it is printed
// only in Long mode.
QByteArrayList pageHeading(const ReportInputs& inputs) {
    QByteArrayList lines = {pageHeadingRow(testNameLine(inputs))};
    if (hasUserName(inputs)) {
        lines += pageHeadingRow(userNameLine(HtmlEscape(inputs.userName)));
    }
    lines += QByteArray("<tr>") + kHtmlMarginCell + "<td><i>";
    lines += htmlFigureLines(inputs, "");
    lines += "</i></td><td align=\"right\"></td></tr>";
    return lines;
}

// rightJustified pads but never cuts, so year 7 becomes "0007" and a five-digit year stays five
// digits.
QByteArray padded(int value, int width) {
    return QByteArray::number(value).rightJustified(width, '0');
}

QByteArray twoDigits(int value) { return padded(value, 2); }

QByteArray fourDigitYear(const QDate& date) { return padded(date.year(), 4); }

// Numbered from 1; an invalid date (number 0) gives no name instead of reading outside.
template <std::size_t Count>
QByteArray nameNumbered(const std::array<const char16_t*, Count>& names, int number) {
    // QDate counts Monday as day 1 and January as month 1, which matches the order of both tables.
    const bool inTable = number >= 1 && static_cast<std::size_t>(number) <= Count;
    return inTable ? Cp1251(names[number - 1]) : QByteArray();
}

QByteArray clockOf(const QDateTime& moment) {
    return moment.time().toString(u"hh:mm:ss").toLatin1();
}

bool isQuote(char byte) {
    constexpr char kLeftGuillemet = '\xAB';
    constexpr char kRightGuillemet = '\xBB';
    // Straight quotes and both guillemets all become apostrophes in FileSafeName.
    return byte == '"' || byte == kLeftGuillemet || byte == kRightGuillemet;
}

bool isForbiddenInFileName(char byte) { return QByteArrayView("\\/:*?\"<>|").contains(byte); }

bool becomesUnderscore(char byte) { return byte == ' ' || byte == '.' || byte == ','; }

}  // namespace

QByteArray InterruptionLine(int interruptions) {
    return Cp1251(u"Тестирование прерывалось: ") + QByteArray::number(interruptions) +
           Cp1251(u" раз(а)");
}

// Any form other than Html gets the text document.
QByteArrayList ReportLines(const ReportInputs& inputs, ReportForm form) {
    return form == ReportForm::Html ? htmlDocument(inputs) : textDocument(inputs);
}

std::optional<QString> WriteReport(const QString& path, ReportForm form,
                                   const ReportInputs& inputs) {
    QString error;
    // An empty optional means the file was written; the error string is read only when writing
    // failed.
    if (WriteFileAtomically(path, JoinLinesCrLf(ReportLines(inputs, form)), &error)) {
        return std::nullopt;
    }
    return error;
}

QByteArray PrintPageHeader(const ReportInputs& inputs, PageHeaderMode mode, int page,
                           int pageCount) {
    // The page-number row always comes first, and the heading follows it only in Long mode.
    QByteArrayList lines = {"<table style=\"width:100%\">", pageNumberRow(inputs, page, pageCount)};
    if (mode == PageHeaderMode::Long) {
        lines += pageHeading(inputs);
    }
    lines += "</table>";
    return JoinLinesCrLf(lines);
}

QByteArray ReportStamp(const QDateTime& moment) {
    const QDate date = moment.date();
    // Single spaces separate the clock, the short day name, the two-digit day, the short month
    // name and the four-digit year.
    return clockOf(moment) + ' ' + nameNumbered(kDayNames, date.dayOfWeek()) + ' ' +
           twoDigits(date.day()) + ' ' + nameNumbered(kMonthNames, date.month()) + ' ' +
           fourDigitYear(date);
}

QByteArray PrintStamp(const QDateTime& moment) {
    const QDate date = moment.date();
    return clockOf(moment) + ' ' + twoDigits(date.day()) + '.' + twoDigits(date.month()) + '.' +
           fourDigitYear(date);
}

// Example: "x, y." maps the comma, the blank and the full stop each to "_", giving "x__y_", and
// the trailing underscore is then dropped, leaving "x__y".
QByteArray FileSafeName(const QByteArray& userName) {
    QByteArray safe;
    safe.reserve(userName.size());
    for (const char byte : userName) {
        if (isQuote(byte)) {
            safe.append('\'');
        } else if (becomesUnderscore(byte)) {
            safe.append('_');
        } else if (!isForbiddenInFileName(byte)) {
            safe.append(byte);
        }
    }
    // Only one underscore is dropped: a name ending in ". " becomes "__" and keeps one "_".
    if (safe.endsWith('_')) {
        safe.chop(1);
    }
    return safe;
}

QString LogFolderPath(const QString& programFolder) {
    return QDir(programFolder).filePath(QStringLiteral("Logs"));
}

QString LogFilePath(const QString& programFolder, const QDateTime& moment,
                    const QByteArray& userName) {
    // The time part uses hyphens so the name holds no colons. A user name that becomes empty
    // leaves the file name ending in "_.txt".
    const QString fileName = moment.toString(u"yyyy-MM-dd_hh-mm-ss") + QLatin1Char('_') +
                             FromCp1251(FileSafeName(userName)) + QStringLiteral(".txt");
    return QDir(LogFolderPath(programFolder)).filePath(fileName);
}

}  // namespace quilmar
