/*
 * Turns analysed tests into three outputs: semicolon-separated CSV tables, a printable HTML report
 * with SVG charts, and plain text for a terminal. csvField, csvRow and csvDocument build every CSV
 * file. htmlRow, htmlTable and svgBars build the report, which htmlTest assembles one test at a
 * time. questionRow gives one question's cells in fixed column positions, and the HTML table,
 * QuestionsCsv and QuestionTableText all index into it. SummaryFigures feeds both the HTML summary
 * table and SummaryText. WriteCsvFiles pairs each path from CsvFilePaths with the content at the
 * same position.
 */
#include "analysis/AnalysisExport.h"

#include "base/Cp1251.h"
#include "base/FileIo.h"

#include <QStringList>

#include <algorithm>

namespace quilmar {
namespace {

// Every computed figure in the CSV files has this many decimals; the HTML and terminal views use
// one or two.
constexpr int kCsvPlaces = 4;
constexpr int kHistogramBins = 10;
constexpr char kUtf8ByteOrderMark[] = "\xEF\xBB\xBF";

// A field is quoted only when it holds the separator, a quote or a line break, with inner quotes
// doubled: a"b becomes "a""b". Any other field, including one with spaces, goes out unchanged.
QString csvField(const QString& field) {
    if (!field.contains(u';') && !field.contains(u'"') && !field.contains(u'\n') &&
        !field.contains(u'\r')) {
        return field;
    }
    return u'"' + QString(field).replace(u'"', QStringLiteral("\"\"")) + u'"';
}

// Every row ends in CR LF, the last one included.
QString csvRow(const QStringList& fields) {
    QStringList quoted;
    for (const QString& field : fields) {
        quoted.append(csvField(field));
    }
    return quoted.join(u';') + QStringLiteral("\r\n");
}

QByteArray csvDocument(const QStringList& header, const QList<QStringList>& rows) {
    QString text = csvRow(header);
    for (const QStringList& row : rows) {
        text += csvRow(row);
    }
    // The byte order mark goes in front of the UTF-8 text. With no rows the document is the header
    // line alone.
    return kUtf8ByteOrderMark + text.toUtf8();
}

// A missing figure is an empty cell in the CSV, which a spreadsheet leaves out of its sums.
QString csvFigure(std::optional<double> value) {
    // Unlike FigureText, this gives an empty string rather than "—" when the value is absent. It
    // still uses the decimal comma.
    return value ? FigureText(value, kCsvPlaces) : QString();
}

QString number(int value) { return QString::number(value); }

}  // namespace

QString RunDateText(const QDateTime& taken) {
    // An invalid moment yields an empty string, so the date column stays blank. The hours are on a
    // 24-hour clock.
    return taken.isValid() ? taken.toString(QStringLiteral("dd.MM.yyyy hh:mm:ss")) : QString();
}

QString MarkCaption(const QByteArray& mark) {
    // A non-empty mark is decoded from CP1251. Only an empty one gets the fixed caption.
    return mark.isEmpty() ? QStringLiteral("без оценки") : FromCp1251(mark);
}

namespace {

QString html(const QString& text) { return text.toHtmlEscaped(); }

// Every cell passes through html(), so callers hand over raw text. Header rows pass "th".
QString htmlRow(const QStringList& cells, const char* tag = "td") {
    QString row = QStringLiteral("<tr>");
    for (const QString& cell : cells) {
        row += QStringLiteral("<%1>%2</%1>").arg(QLatin1String(tag), html(cell));
    }
    return row + QStringLiteral("</tr>\n");
}

QString htmlTable(const QStringList& header, const QList<QStringList>& rows) {
    QString table = QStringLiteral("<table>\n") + htmlRow(header, "th");
    for (const QStringList& row : rows) {
        table += htmlRow(row);
    }
    return table + QStringLiteral("</table>\n");
}

// A bar chart in SVG: one bar per value, its label under it and its count over it.
QString svgBars(const QStringList& labels, const QList<int>& values) {
    constexpr int kBarWidth = 44;
    constexpr int kChartHeight = 160;
    // The floor of 1 keeps the division below from being by zero when every count is 0. In that
    // case every bar has height 0.
    const int highest = std::max(1, *std::ranges::max_element(values));
    // Each bar gets a 44-pixel slot, plus a 10-pixel margin on each side. For ten bins that is 10
    // × 44 + 20 = 460 pixels.
    const auto width = static_cast<int>(values.size()) * kBarWidth + 20;
    QString svg = QStringLiteral(
                      "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"%1\" height=\"%2\" "
                      "font-size=\"11\" font-family=\"Arial, sans-serif\">\n")
                      .arg(width)
                      .arg(kChartHeight + 40);
    for (qsizetype i = 0; i < values.size(); ++i) {
        // Bars are scaled so the highest count fills kChartHeight. With counts 3 and 6, the
        // heights are 80 and 160. Integer division truncates: a count of 1 out of 7 gives 22.
        const int height = values[i] * kChartHeight / highest;
        const auto x = static_cast<int>(10 + i * kBarWidth);
        // Every bar stands on the baseline at y = 175. The 15 pixels above a full-height bar leave
        // room for its count, drawn 3 pixels above the top.
        const int top = kChartHeight + 15 - height;
        // The bar is inset 4 pixels on each side of its slot, leaving a width of 36.
        svg += QStringLiteral(
                   "<rect x=\"%1\" y=\"%2\" width=\"%3\" height=\"%4\" "
                   "fill=\"#4a7ebb\"/>\n")
                   .arg(x + 4)
                   .arg(top)
                   .arg(kBarWidth - 8)
                   .arg(height);
        svg += QStringLiteral("<text x=\"%1\" y=\"%2\" text-anchor=\"middle\">%3</text>\n")
                   .arg(x + kBarWidth / 2)
                   .arg(top - 3)
                   .arg(values[i]);
        // Labels sit at y = 192, below the baseline and within the 200-pixel height.
        svg += QStringLiteral("<text x=\"%1\" y=\"%2\" text-anchor=\"middle\">%3</text>\n")
                   .arg(x + kBarWidth / 2)
                   .arg(kChartHeight + 32)
                   .arg(html(labels[i]));
    }
    return svg + QStringLiteral("</svg>\n");
}

}  // namespace

QStringList HistogramLabels() {
    QStringList labels;
    for (int bin = 0; bin < kHistogramBins; ++bin) {
        // The last bin is labelled 90–100 because PercentHistogram clamps a percentage of 100 into
        // bin 9.
        labels.append(bin == kHistogramBins - 1
                          ? QStringLiteral("90–100")
                          : QStringLiteral("%1–%2").arg(bin * 10).arg(bin * 10 + 9));
    }
    return labels;
}

namespace {

QString reliabilityText(const TestSummary& summary) {
    // When there is no reliability value, the reason it is missing is shown in parentheses after
    // the dash.
    return summary.reliability ? FigureText(summary.reliability, 2)
                               : QStringLiteral("— (%1)").arg(summary.reliabilityMissing);
}

}  // namespace

QList<QPair<QString, QString>> SummaryFigures(const TestAnalysis& test) {
    const TestSummary& summary = test.summary;
    // The order of these pairs is the row order of both the HTML summary table and SummaryText.
    // Minimum and maximum are shown as whole numbers, the other figures with one or two decimals.
    QList<QPair<QString, QString>> pairs = {
        {QStringLiteral("Прохождений"), number(summary.runs)},
        {QStringLiteral("Средний процент"), FigureText(summary.mean, 1)},
        {QStringLiteral("Медиана"), FigureText(summary.median, 1)},
        {QStringLiteral("Стандартное отклонение"), FigureText(summary.deviation, 1)},
        {QStringLiteral("Наименьший"), number(summary.minimum)},
        {QStringLiteral("Наибольший"), number(summary.maximum)},
        {QStringLiteral("Надёжность KR-20"), reliabilityText(summary)},
        {QStringLiteral("Ошибка измерения"), FigureText(summary.measurementError, 1)},
    };
    // One extra pair per mark, in the order of summary.marks.
    for (const MarkTally& mark : summary.marks) {
        pairs.append(
            {QStringLiteral("Оценка «%1»").arg(MarkCaption(mark.markText)), number(mark.runs)});
    }
    return pairs;
}

namespace {

// Column positions: 0 number, 1 text, 2 kind, 3 shown, 4 facility, 5 discrimination, 6
// point-biserial, 7 flags. QuestionsCsv and QuestionTableText read cells by these positions, so
// reordering them breaks both.
QStringList questionRow(const QuestionFigures& question, int places) {
    return {number(question.number),
            FromCp1251(question.text),
            QString::fromLatin1(AnswerKindName(question.kind)),
            number(question.shown),
            FigureText(question.facility, places),
            FigureText(question.discrimination, places),
            FigureText(question.pointBiserial, places),
            question.flags.join(QStringLiteral("; "))};
}

QList<QStringList> answerRows(const QuestionFigures& question) {
    QList<QStringList> rows;
    for (const AnswerTally& tally : question.answers) {
        // Cells: the answer text, the words for right or wrong, then the counts overall, in the
        // upper group and in the lower group.
        rows.append({FromCp1251(AnswerForDisplay(tally.answer)),
                     tally.right ? QStringLiteral("верный") : QStringLiteral("неверный"),
                     number(tally.overall), number(tally.upper), number(tally.lower)});
    }
    return rows;
}

QString htmlTest(const TestAnalysis& test) {
    // Sections follow in this order: title, summary table, percentage histogram, mark chart,
    // question table, one answer table per question, and the table of runs.
    QString part = QStringLiteral("<h2>%1</h2>\n").arg(html(TestTitle(test)));
    QList<QStringList> summaryRows;
    for (const auto& [caption, value] : SummaryFigures(test)) {
        summaryRows.append({caption, value});
    }
    part += htmlTable({QStringLiteral("Показатель"), QStringLiteral("Значение")}, summaryRows);
    part += QStringLiteral("<h3>Распределение процентов</h3>\n") +
            svgBars(HistogramLabels(), PercentHistogram(test));
    QStringList markLabels;
    QList<int> markCounts;
    for (const MarkTally& mark : test.summary.marks) {
        markLabels.append(MarkCaption(mark.markText));
        markCounts.append(mark.runs);
    }
    part += QStringLiteral("<h3>Оценки</h3>\n") + svgBars(markLabels, markCounts);
    QList<QStringList> questionRows;
    for (const QuestionFigures& question : test.questions) {
        questionRows.append(questionRow(question, 2));
    }
    part += QStringLiteral("<h3>Вопросы</h3>\n") +
            htmlTable({QStringLiteral("№"), QStringLiteral("Вопрос"), QStringLiteral("Вид"),
                       QStringLiteral("n"), QStringLiteral("Доля верных"), QStringLiteral("D"),
                       QStringLiteral("r"), QStringLiteral("Замечания")},
                      questionRows);
    for (const QuestionFigures& question : test.questions) {
        part += QStringLiteral("<h4>%1. %2</h4>\n")
                    .arg(question.number)
                    .arg(html(FromCp1251(question.text)));
        // The empty header sits over the column that says whether an answer is right or wrong.
        part += htmlTable({QStringLiteral("Ответ"), QStringLiteral(""), QStringLiteral("Всего"),
                           QStringLiteral("Сильные"), QStringLiteral("Слабые")},
                          answerRows(question));
    }
    QList<QStringList> studentRows;
    for (const StudentFigures& run : test.runs) {
        studentRows.append({FromCp1251(run.userName), RunDateText(run.taken),
                            number(run.rightCount), number(run.questionCount), number(run.percent),
                            MarkCaption(run.markText)});
    }
    part +=
        QStringLiteral("<h3>Тестируемые</h3>\n") +
        htmlTable({QStringLiteral("Имя"), QStringLiteral("Дата"), QStringLiteral("Верных"),
                   QStringLiteral("Вопросов"), QStringLiteral("Процент"), QStringLiteral("Оценка")},
                  studentRows);
    return part;
}

// With truncation on, text longer than the width is cut to fit, so the terminal columns stay
// aligned. For example, "12345" at width 4 becomes "1234".
QString padded(const QString& text, int width) { return text.leftJustified(width, u' ', true); }

}  // namespace

QString FigureText(std::optional<double> value, int places) {
    // Prints a fixed number of decimals, then swaps the point for a comma: 0.456 with 2 places
    // gives "0,46".
    return value ? QString::number(*value, 'f', places).replace(u'.', u',') : QStringLiteral("—");
}

QByteArray QuestionsCsv(const TestAnalysis& test) {
    QList<QStringList> rows;
    for (const QuestionFigures& question : test.questions) {
        QStringList row = questionRow(question, kCsvPlaces);
        // Columns 5 and 6 are rebuilt with csvFigure, so a missing discrimination or
        // point-biserial becomes an empty cell instead of "—".
        row[5] = csvFigure(question.discrimination);
        row[6] = csvFigure(question.pointBiserial);
        rows.append(row);
    }
    return csvDocument(
        {QStringLiteral("number"), QStringLiteral("text"), QStringLiteral("kind"),
         QStringLiteral("n"), QStringLiteral("facility"), QStringLiteral("discrimination"),
         QStringLiteral("point_biserial"), QStringLiteral("flags")},
        rows);
}

QByteArray StudentsCsv(const TestAnalysis& test) {
    QList<QStringList> rows;
    for (const StudentFigures& run : test.runs) {
        // The mark is decoded as it is, not through MarkCaption. A run without a mark therefore
        // leaves an empty cell here, while the HTML shows a caption.
        rows.append({FromCp1251(run.userName), RunDateText(run.taken), number(run.rightCount),
                     number(run.questionCount), number(run.percent), FromCp1251(run.markText)});
    }
    return csvDocument({QStringLiteral("name"), QStringLiteral("date"), QStringLiteral("right"),
                        QStringLiteral("total"), QStringLiteral("percent"), QStringLiteral("mark")},
                       rows);
}

QByteArray MatrixCsv(const TestAnalysis& test) {
    QStringList header = {QStringLiteral("name"), QStringLiteral("date")};
    for (const QuestionFigures& question : test.questions) {
        // The question columns follow test.questions. Each run's outcomes are appended in the same
        // positional order, so cells line up with these headers.
        header.append(number(question.number));
    }
    QList<QStringList> rows;
    for (const StudentFigures& run : test.runs) {
        QStringList row = {FromCp1251(run.userName), RunDateText(run.taken)};
        for (const qint8 outcome : run.outcomes) {
            // A negative outcome, for a question the run did not show, becomes an empty cell. Any
            // other outcome is written as its number.
            row.append(outcome < 0 ? QString() : number(outcome));
        }
        rows.append(row);
    }
    return csvDocument(header, rows);
}

QByteArray SummaryCsv(const QList<TestAnalysis>& tests) {
    QList<QStringList> rows;
    for (const TestAnalysis& test : tests) {
        const TestSummary& summary = test.summary;
        // One row per test. The whole-number minimum and maximum also go through csvFigure, so
        // they are printed with four decimals.
        rows.append({TestTitle(test), number(summary.runs), csvFigure(summary.mean),
                     csvFigure(summary.median), csvFigure(summary.deviation),
                     csvFigure(summary.minimum), csvFigure(summary.maximum),
                     csvFigure(summary.reliability), csvFigure(summary.measurementError)});
    }
    return csvDocument({QStringLiteral("test"), QStringLiteral("runs"), QStringLiteral("mean"),
                        QStringLiteral("median"), QStringLiteral("sd"), QStringLiteral("min"),
                        QStringLiteral("max"), QStringLiteral("kr20"), QStringLiteral("sem")},
                       rows);
}

QStringList CsvFilePaths(const QString& prefix) {
    QStringList paths;
    // This suffix order must match the order of the contents list in WriteCsvFiles.
    for (const char* suffix : {"-questions.csv", "-students.csv", "-summary.csv", "-matrix.csv"}) {
        paths.append(prefix + QLatin1String(suffix));
    }
    return paths;
}

std::optional<QString> WriteCsvFiles(const QString& prefix, const TestAnalysis& test,
                                     const QList<TestAnalysis>& tests) {
    const QStringList paths = CsvFilePaths(prefix);
    // All four documents are built before any file is written. Their order matches CsvFilePaths.
    const QList<QByteArray> contents = {QuestionsCsv(test), StudentsCsv(test), SummaryCsv(tests),
                                        MatrixCsv(test)};
    for (qsizetype file = 0; file < paths.size(); ++file) {
        QString error;
        // Writing stops at the first failure, and files written before it are left in place. The
        // message names the path together with the error.
        if (!WriteFileAtomically(paths[file], contents[file], &error)) {
            return QStringLiteral("«%1»: %2").arg(paths[file], error);
        }
    }
    return std::nullopt;
}

QList<int> PercentHistogram(const TestAnalysis& test) {
    QList<int> bins(kHistogramBins, 0);
    for (const StudentFigures& run : test.runs) {
        // Each run adds 1 to bin percent / 10, clamped to 0–9. So 57 goes to bin 5, 100 to bin 9
        // alongside 90–99, and a negative percentage to bin 0.
        ++bins[std::clamp(run.percent / 10, 0, kHistogramBins - 1)];
    }
    return bins;
}

QByteArray HtmlReport(const QList<TestAnalysis>& tests, const QList<SkippedFile>& skipped) {
    // The style starts a new printed page at every h2 except the first. Each test, and the list of
    // skipped files, therefore begins on its own page.
    QString document = QStringLiteral(
        "<!DOCTYPE html>\n<html lang=\"ru\">\n<head>\n<meta charset=\"utf-8\">\n"
        "<title>Анализ результатов</title>\n<style>\n"
        "body { font-family: Arial, sans-serif; font-size: 10pt; }\n"
        "table { border-collapse: collapse; margin-bottom: 1em; }\n"
        "th, td { border: 1px solid #999; padding: 2px 6px; vertical-align: top; }\n"
        "h2 { page-break-before: always; }\n"
        "h2:first-of-type { page-break-before: auto; }\n"
        "</style>\n</head>\n<body>\n<h1>Анализ результатов</h1>\n");
    for (const TestAnalysis& test : tests) {
        document += htmlTest(test);
    }
    // The skipped-files section appears only when there is something to list.
    if (!skipped.isEmpty()) {
        QList<QStringList> rows;
        for (const SkippedFile& file : skipped) {
            rows.append({file.path, file.reason});
        }
        document += QStringLiteral("<h2>Пропущенные файлы</h2>\n") +
                    htmlTable({QStringLiteral("Файл"), QStringLiteral("Причина")}, rows);
    }
    return (document + QStringLiteral("</body>\n</html>\n")).toUtf8();
}

QString SummaryText(const TestAnalysis& test) {
    QString text = QStringLiteral("Тест: %1\n").arg(TestTitle(test));
    for (const auto& [caption, value] : SummaryFigures(test)) {
        text += QStringLiteral("  %1: %2\n").arg(caption, value);
    }
    return text;
}

QString QuestionTableText(const TestAnalysis& test) {
    // The spacing of this header matches the padded widths used below: 4, 5, 8, 7 and 7.
    QString text = QStringLiteral("  №    n     доля     D       r       вопрос / замечания\n");
    for (const QuestionFigures& question : test.questions) {
        const QStringList row = questionRow(question, 2);
        // The question text comes last and unpadded because its length varies. Flags are not a
        // column here; each is printed on its own line under the question.
        text += QStringLiteral("  %1 %2 %3 %4 %5 %6\n")
                    .arg(padded(row[0], 4), padded(row[3], 5), padded(row[4], 8), padded(row[5], 7),
                         padded(row[6], 7), row[1]);
        for (const QString& flag : question.flags) {
            text += QStringLiteral("         ! %1\n").arg(flag);
        }
    }
    return text;
}

}  // namespace quilmar
