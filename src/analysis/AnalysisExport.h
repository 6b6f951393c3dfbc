#pragma once

#include "analysis/ItemAnalysis.h"
#include "analysis/LogCollection.h"

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <optional>

namespace quilmar {

// A figure with a decimal comma and the given places; "—" when there is none.
QString FigureText(std::optional<double> value, int places);

// The CSV tables, as Russian spreadsheet programs open them directly: UTF-8 with a byte order
// mark, ";" between fields, a decimal comma, four decimals for every computed figure, CR LF
// line ends, and a field holding ";", a quote or a line break quoted with its quotes doubled.
QByteArray QuestionsCsv(const TestAnalysis& test);
QByteArray StudentsCsv(const TestAnalysis& test);
QByteArray MatrixCsv(const TestAnalysis& test);
QByteArray SummaryCsv(const QList<TestAnalysis>& tests);

// PREFIX-questions.csv, -students.csv, -summary.csv and -matrix.csv.
QStringList CsvFilePaths(const QString& prefix);

// Writes PREFIX-questions.csv, -students.csv, -matrix.csv for the test and -summary.csv for
// all the tests. Returns the reason when a file could not be written.
std::optional<QString> WriteCsvFiles(const QString& prefix, const TestAnalysis& test,
                                     const QList<TestAnalysis>& tests);

// A printable HTML document (UTF-8) with every figure and table of the tests, the charts drawn
// in SVG, and the list of skipped files.
QByteArray HtmlReport(const QList<TestAnalysis>& tests, const QList<SkippedFile>& skipped);

// The summary and the question table as plain text for a terminal.
QString SummaryText(const TestAnalysis& test);
QString QuestionTableText(const TestAnalysis& test);

// The summary's figures, caption and value, as every view of a test lists them.
QList<QPair<QString, QString>> SummaryFigures(const TestAnalysis& test);

// A mark as shown: "без оценки" when none was given.
QString MarkCaption(const QByteArray& mark);

// The moment of a run as shown; empty when its log's name carries none.
QString RunDateText(const QDateTime& taken);

// The captions of the histogram's bins: "0–9", …, "90–100".
QStringList HistogramLabels();

// The percentages in ten bins 0–9, 10–19, …, 90–100, for the histogram.
QList<int> PercentHistogram(const TestAnalysis& test);

}  // namespace quilmar
