#pragma once

#include "server/StationTable.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>

namespace quilmar {

// "hh:mm:ss" and the date as short weekday, day, short month and year in Russian,
// whatever the system's language: "09:05:07 Пн 03 мар 2025".
QByteArray ReportTimestamp(const QDateTime& now);

// The plain-text report (Windows-1251, CR LF): the totals, then the given rows in the
// given order (positions in the table), then when it was made.
QByteArray TextReport(const StationTable& table, const QList<int>& order, const QDateTime& now);

// Writes the plain-text report whole or not at all; errorText receives the reason.
bool WriteTextReport(const QString& path, const StationTable& table, const QList<int>& order,
                     const QDateTime& now, QString* errorText);

}  // namespace quilmar
