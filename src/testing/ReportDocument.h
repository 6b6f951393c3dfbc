#pragma once

#include <QByteArray>
#include <QByteArrayList>
#include <QDateTime>
#include <QString>

#include <optional>

namespace quilmar {

// Everything one run's report shows. Texts are Windows-1251.
struct ReportInputs {
    QByteArray testName;  // written as it is: authors may put markup in it on purpose
    QByteArray userName;  // escaped wherever it enters HTML
    int rightCount = 0;
    int questionCount = 0;
    int elapsedSeconds = 0;
    int percent = 0;
    QByteArray markLine;    // see MarkLine; empty when no mark was given
    int interruptions = 0;  // how often the run was resumed after the program stopped
    QByteArray programVersion;
    QByteArray reportStamp;  // see ReportStamp
    QByteArray printStamp;   // see PrintStamp
    QByteArrayList htmlLines;
    QByteArrayList textLines;
};

enum class ReportForm { Html = 1, Text = 2 };

// The line after the figures of a run that was resumed after the program stopped.
QByteArray InterruptionLine(int interruptions);

// The lines of the whole document; the text form is also the automatic log.
QByteArrayList ReportLines(const ReportInputs& inputs, ReportForm form);

// Creates or replaces the file with the document, every line ending with CR LF. Returns the
// system's reason when the file could not be written.
std::optional<QString> WriteReport(const QString& path, ReportForm form,
                                   const ReportInputs& inputs);

// The first printed page repeats the report's heading; the others carry only the page line.
enum class PageHeaderMode { Long = 1, Short = 2 };

// The HTML printed above page `page` of `pageCount`.
QByteArray PrintPageHeader(const ReportInputs& inputs, PageHeaderMode mode, int page,
                           int pageCount);

// "hh:mm:ss", then the Russian short day name, the day, the short month name and the year.
QByteArray ReportStamp(const QDateTime& moment);

// "hh:mm:ss dd.mm.yyyy".
QByteArray PrintStamp(const QDateTime& moment);

// The test taker's name as a part of a file name: quotes become apostrophes, characters no
// file name may hold are removed, blanks, full stops and commas become "_", and one "_" at
// the end is dropped.
QByteArray FileSafeName(const QByteArray& userName);

// The automatic log of a run: "yyyy-mm-dd_hh-mm-ss_<name>.txt" in the folder Logs of the
// program folder. The folder may not exist yet; whoever writes the log creates it.
QString LogFolderPath(const QString& programFolder);
QString LogFilePath(const QString& programFolder, const QDateTime& moment,
                    const QByteArray& userName);

}  // namespace quilmar
