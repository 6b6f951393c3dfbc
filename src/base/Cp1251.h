#pragma once

#include <QByteArray>
#include <QString>
#include <QStringView>

#include <optional>

namespace quilmar {

// Windows-1251 is the byte form of every text the program reads or writes.
QString FromCp1251(const QByteArray& bytes);

// Characters that Windows-1251 cannot hold become '?'.
QByteArray ToCp1251(QStringView text);

// Empty when a character cannot be written in Windows-1251; for callers that must
// refuse such text instead of writing question marks into a file.
std::optional<QByteArray> ToCp1251Exact(QStringView text);

// Converts a literal of the program's own (source files are UTF-8) to its byte form.
QByteArray Cp1251(const char16_t* literal);

}  // namespace quilmar
