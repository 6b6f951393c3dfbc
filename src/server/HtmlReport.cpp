/*
 * Renders the station table as a Windows-1251 HTML page and saves it. HtmlReport splits the fixed
 * page start and end into lines and puts a bold caption row between them, then one row for each
 * index in order. It joins every line with CRLF. WriteHtmlReport passes those bytes to
 * WriteFileAtomically.
 */
#include "server/HtmlReport.h"

#include "base/Cp1251.h"
#include "base/FileIo.h"
#include "base/Lines.h"
#include "base/Text.h"

namespace quilmar {
namespace {

constexpr char kPageStart[] =
    "<!DOCTYPE html>\n"
    "<html>\n"
    "<head>\n"
    "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=windows-1251\">\n"
    "<style>\n"
    "table { width: 100%; border-collapse: collapse; }\n"
    "td { border: 1px solid #666666; background-color: #FFFFFF; color: #000000;"
    " font-family: Verdana; font-size: 10px; }\n"
    "</style>\n"
    "</head>\n"
    "<body>\n"
    "<table>";
constexpr char kPageEnd[] =
    "</table>\n"
    "</body>\n"
    "</html>";

QByteArray cell(const QByteArray& content) { return "<td>" + content + "</td>"; }

QByteArray headerRow(const QList<int>& columnWidths) {
    QByteArray row = "<tr>";
    for (int column = 0; column < kStationColumnCount; ++column) {
        // A width list shorter than the column count falls back to the design widths in
        // kStationColumns. An empty list, for example, gives 30, 70, 150 and so on.
        const int width =
            column < columnWidths.size() ? columnWidths[column] : kStationColumns[column].width;
        row += "<td width=\"" + QByteArray::number(width) + "\"><b>" +
               Cp1251(kStationColumns[column].caption) + "</b></td>";
    }
    return row + "</tr>";
}

QByteArray tableRow(const StationTable& table, int row) {
    QByteArray line = "<tr>";
    for (int column = 0; column < kStationColumnCount; ++column) {
        // Cell values are escaped, unlike the fixed captions, because names and test titles come
        // from the stations.
        line += cell(HtmlEscape(table.cellText(row, column)));
    }
    return line + "</tr>";
}

}  // namespace

QByteArray HtmlReport(const StationTable& table, const QList<int>& order,
                      const QList<int>& columnWidths) {
    // Splitting the fixed page text into lines means it is joined with CRLF like the rows.
    QByteArrayList lines = SplitLines(kPageStart);
    lines.append(headerRow(columnWidths));
    // The order list alone decides which rows appear: an index left out is missing from the page,
    // and an index given twice appears twice.
    for (const int row : order) {
        lines.append(tableRow(table, row));
    }
    lines.append(SplitLines(kPageEnd));
    return JoinLinesCrLf(lines);
}

bool WriteHtmlReport(const QString& path, const StationTable& table, const QList<int>& order,
                     const QList<int>& columnWidths, QString* errorText) {
    return WriteFileAtomically(path, HtmlReport(table, order, columnWidths), errorText);
}

}  // namespace quilmar
