#pragma once

#include "base/Cp1251.h"

#include <QByteArrayList>
#include <QStringList>

namespace quilmar::test {

// A test file's lines as the program stores them, written readably in the test.
inline QByteArrayList cp1251(const QStringList& lines) {
    QByteArrayList result;
    for (const QString& line : lines) {
        result.append(ToCp1251(line));
    }
    return result;
}

// Stored lines read back for comparing with readable ones.
inline QStringList unicode(const QByteArrayList& lines) {
    QStringList result;
    for (const QByteArray& line : lines) {
        result.append(FromCp1251(line));
    }
    return result;
}

}  // namespace quilmar::test
