#pragma once

#include <QByteArray>

#include <optional>

namespace quilmar {

// A decimal number with "," as the decimal separator, as typed into a belong entry or
// written in a belong interval: an optional minus sign, digits, and at most one comma.
std::optional<double> ParseDecimalComma(const QByteArray& text);

// The shortest general writing of a number: up to 15 significant digits, "," as the
// decimal separator, fixed notation from 0,00001 up to 15 integer digits and E notation
// outside that span ('7', '1,5', '1E-6', '1,5E20').
QByteArray FormatDecimalComma(double value);

}  // namespace quilmar
