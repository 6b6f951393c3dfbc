/*
 * Builds the plain-text report as a list of lines: a title, the two status-bar totals between
 * short rules, a column caption, one tab-separated line per requested row, and a footer with the
 * program title and a timestamp. The lines are then joined. WriteTextReport hands the finished
 * text to WriteFileAtomically.
 */
#include "server/TextReport.h"

#include "base/Cp1251.h"
#include "base/FileIo.h"
#include "base/Lines.h"
#include "server/ServerTexts.h"

#include <array>

namespace quilmar {
namespace {

// The names are the program's own, so a report reads the same on any system.
constexpr std::array<const char16_t*, 7> kWeekdayNames = {u"Пн", u"Вт", u"Ср", u"Чт",
                                                          u"Пт", u"Сб", u"Вс"};
// Indexed by QDate::month() - 1, because Qt numbers months from 1 to 12.
constexpr std::array<const char16_t*, 12> kMonthNames = {
    u"янв", u"фев", u"мар", u"апр", u"май", u"июн", u"июл", u"авг", u"сен", u"окт", u"ноя", u"дек"};

// The bar columns are left out of the text.
constexpr std::array<int, 11> kTextColumns = {
    kColumnNumber,       kColumnId,       kColumnName,        kColumnTest,
    kColumnTime,         kColumnAnswered, kColumnDonePercent, kColumnRight,
    kColumnRightPercent, kColumnWrong,    kColumnWrongPercent};

constexpr int kShortRule = 27;
constexpr int kLongRule = 124;

// Pads to two digits, so 9 becomes "09"; values of 100 and above are left as they are.
QByteArray twoDigits(int value) { return QByteArray::number(value).rightJustified(2, '0'); }

// Cells come from cellText, so column 0 carries the row's position plus one.
QByteArray rowLine(const StationTable& table, int row) {
    QByteArrayList cells;
    for (const int column : kTextColumns) {
        cells.append(table.cellText(row, column));
    }
    return cells.join('\t');
}

}  // namespace

QByteArray ReportTimestamp(const QDateTime& now) {
    const QTime time = now.time();
    const QDate date = now.date();
    // Qt's dayOfWeek runs from 1 for Monday to 7 for Sunday, so 1 is subtracted to index
    // kWeekdayNames.
    return twoDigits(time.hour()) + ':' + twoDigits(time.minute()) + ':' +
           twoDigits(time.second()) + ' ' + Cp1251(kWeekdayNames[date.dayOfWeek() - 1]) + ' ' +
           twoDigits(date.day()) + ' ' + Cp1251(kMonthNames[date.month() - 1]) + ' ' +
           QByteArray::number(date.year());
}

QByteArray TextReport(const StationTable& table, const QList<int>& order, const QDateTime& now) {
    const QByteArray shortRule(kShortRule, '~');
    QByteArrayList lines = {
        Cp1251(u"Общий отчет по тестам"),
        shortRule,
        ToCp1251(InProgressStatus(table.totals().inProgress)),
        ToCp1251(OverallProgressStatus(table.totals().overallProgress)),
        shortRule,
        {},
        Cp1251(u"#\tID\t\t\tИмя\t\tТест\t\tВремя\t\t№ вопр.\t% вып.\tВерно\t%\tНеверно\t%"),
        QByteArray(kLongRule, '-'),
    };
    // order lists table positions; rows appear in that order, and rows it leaves out are not
    // printed.
    for (const int row : order) {
        lines.append(rowLine(table, row));
    }
    lines.append(QByteArray());
    lines.append(shortRule);
    lines.append(Cp1251(u"Отчет подготовлен программой ") + Cp1251(kServerTitle) + " " +
                 Cp1251(u"в ") + ReportTimestamp(now) + Cp1251(u" г."));
    return JoinLinesCrLf(lines);
}

bool WriteTextReport(const QString& path, const StationTable& table, const QList<int>& order,
                     const QDateTime& now, QString* errorText) {
    return WriteFileAtomically(path, TextReport(table, order, now), errorText);
}

}  // namespace quilmar
