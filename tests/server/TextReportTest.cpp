/*
 * Checks the server's text and HTML reports byte for byte against a two-station table filled
 * through StationMessage. The text report takes the table, a row order and a timestamp, and the
 * HTML report takes the table, a row order and column widths. Expected text is encoded with
 * Cp1251, so each comparison covers the exact bytes, CR LF line endings included.
 */
#include "server/TextReport.h"

#include "base/Cp1251.h"
#include "server/HtmlReport.h"
#include "support/TempFolder.h"

#include "StationMessages.h"

#include <QFile>

#include <gtest/gtest.h>

namespace quilmar {
namespace {

using test::StationMessage;

// A Monday morning, so the footer reads "09:05:07 Пн 03 мар 2025 г." and the hour, minutes and
// seconds keep their leading zeros.
const QDateTime kMonday(QDate(2025, 3, 3), QTime(9, 5, 7));

// Two stations, the first finished, the second in progress with a Cyrillic name.
StationTable twoStations() {
    StationTable table;
    table.apply(StationMessage("PC-01", {"8", "8", "5", "true"}, "Ivanov"));
    table.apply(StationMessage("PC-02", {"3", "8", "1", "false"}, Cp1251(u"Петрова А.")));
    return table;
}

TEST(TextReportTest, TheReportIsWrittenByteForByte) {
    const StationTable table = twoStations();
    // With 5 of 8 right, PC-01 shows 62% right and 38% wrong, the two adding to 100. Only PC-02 is
    // unfinished, so one station is in progress, and the dash line is exactly 124 bytes.
    const QByteArray expected =
        Cp1251(
            u"Общий отчет по тестам\r\n"
            u"~~~~~~~~~~~~~~~~~~~~~~~~~~~\r\n"
            u"В процессе тестирования: 1\r\n"
            u"Общий прогресс: 69%\r\n"
            u"~~~~~~~~~~~~~~~~~~~~~~~~~~~\r\n"
            u"\r\n"
            u"#\tID\t\t\tИмя\t\tТест\t\tВремя\t\t№ вопр.\t% вып.\tВерно\t%\tНеверно\t%\r\n") +
        QByteArray(124, '-') +
        Cp1251(
            u"\r\n"
            u"1\tPC-01\tIvanov\tDemo\t00:01:05\t8\t100%\t5\t62%\t3\t38%\r\n"
            u"2\tPC-02\tПетрова А.\tDemo\t00:01:05\t3\t38%\t1\t33%\t2\t67%\r\n"
            u"\r\n"
            u"~~~~~~~~~~~~~~~~~~~~~~~~~~~\r\n"
            u"Отчет подготовлен программой Quilmar 2 - Сервер в 09:05:07 Пн 03 мар 2025 г.\r\n");
    EXPECT_EQ(TextReport(table, {0, 1}, kMonday), expected);
}

TEST(TextReportTest, RowsFollowTheGivenOrderWithTheirOwnNumbers) {
    const QByteArrayList lines = TextReport(twoStations(), {1, 0}, kMonday).split('\n');
    EXPECT_TRUE(lines[8].startsWith("2\tPC-02\t"));
    EXPECT_TRUE(lines[9].startsWith("1\tPC-01\t"));
}

TEST(TextReportTest, TheTimestampNamesWeekdaysAndMonthsInRussian) {
    // The twelve dates cover every weekday, every month of 2025 but March, and March of a second
    // year. 23:59:00 checks that the time is written in 24-hour form.
    const std::pair<QDate, const char16_t*> dates[] = {
        {QDate(2025, 1, 6), u"Пн 06 янв 2025"},   {QDate(2025, 2, 4), u"Вт 04 фев 2025"},
        {QDate(2025, 4, 2), u"Ср 02 апр 2025"},   {QDate(2025, 5, 1), u"Чт 01 май 2025"},
        {QDate(2025, 6, 6), u"Пт 06 июн 2025"},   {QDate(2025, 7, 5), u"Сб 05 июл 2025"},
        {QDate(2025, 8, 3), u"Вс 03 авг 2025"},   {QDate(2025, 9, 30), u"Вт 30 сен 2025"},
        {QDate(2025, 10, 31), u"Пт 31 окт 2025"}, {QDate(2025, 11, 9), u"Вс 09 ноя 2025"},
        {QDate(2025, 12, 25), u"Чт 25 дек 2025"}, {QDate(2024, 3, 3), u"Вс 03 мар 2024"},
    };
    for (const auto& [date, text] : dates) {
        EXPECT_EQ(ReportTimestamp(QDateTime(date, QTime(23, 59, 0))), "23:59:00 " + Cp1251(text));
    }
}

TEST(TextReportTest, AnUnwritableFileIsReportedAndNothingIsLeftBehind) {
    const test::TempFolder folder;
    // The subfolder "missing" is never created, so opening the file fails, and the empty folder
    // shows that no partial file is left.
    const QString path = folder.path(QStringLiteral("missing/report.txt"));
    QString error;
    EXPECT_FALSE(WriteTextReport(path, twoStations(), {0, 1}, kMonday, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_TRUE(folder.entries().isEmpty());
}

TEST(HtmlReportTest, TheTableHoldsEveryCellEscapedWithTheColumnWidths) {
    StationTable table = twoStations();
    // A third station whose id and name hold HTML's special characters. The widths run 10, 11 and
    // so on, one per column, so the last of the 14 columns is 23 wide.
    table.apply(StationMessage("<b>&", {"1", "2", "1", "false"}, "\"Smith\""));
    QList<int> widths;
    for (int column = 0; column < kStationColumnCount; ++column) {
        widths.append(column + 10);
    }
    // Order {2, 0, 1} puts the new station first under its own number 3. Each HTML row also
    // carries a bare number beside each percentage, as 100 beside 100%.
    const QByteArray html = HtmlReport(table, {2, 0, 1}, widths);

    EXPECT_TRUE(html.contains("charset=windows-1251"));
    EXPECT_TRUE(html.contains("border-collapse: collapse"));
    EXPECT_TRUE(html.contains("border: 1px solid #666666"));
    EXPECT_TRUE(html.contains("font-family: Verdana; font-size: 10px"));
    EXPECT_TRUE(html.contains("<td width=\"10\"><b>#</b></td><td width=\"11\"><b>ID</b></td>"));
    EXPECT_TRUE(html.contains(Cp1251(u"<td width=\"23\"><b>Неверных</b></td></tr>")));
    EXPECT_TRUE(html.contains("<tr><td>3</td><td>&lt;b&gt;&amp;</td><td>&quot;Smith&quot;</td>"));
    EXPECT_TRUE(html.contains(
        "<tr><td>1</td><td>PC-01</td><td>Ivanov</td><td>Demo</td><td>00:01:05</td><td>8</td>"
        "<td>100%</td><td>100</td><td>5</td><td>62%</td><td>62</td><td>3</td><td>38%</td>"
        "<td>38</td></tr>\r\n<tr><td>2</td>"));
    EXPECT_FALSE(html.contains("\n\n")) << "every line ends with CR LF";
}

}  // namespace
}  // namespace quilmar
