#pragma once

#include "server/StationTable.h"

#include <QByteArray>
#include <QList>
#include <QString>

namespace quilmar {

// The table as one HTML page (Windows-1251): a full-width table with the captions in bold
// and the given rows in the given order, every cell's value (bar columns give their
// number), each column as wide as given.
QByteArray HtmlReport(const StationTable& table, const QList<int>& order,
                      const QList<int>& columnWidths);

// Writes the HTML report whole or not at all; errorText receives the reason.
bool WriteHtmlReport(const QString& path, const StationTable& table, const QList<int>& order,
                     const QList<int>& columnWidths, QString* errorText);

}  // namespace quilmar
