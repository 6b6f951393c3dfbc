#pragma once

#include <QtGlobal>

namespace quilmar {

// Nearest integer with halves to the even neighbour (12.5 -> 12, 13.5 -> 14), the rounding
// of every computed size and percentage. Values beyond the 64-bit range are clamped and
// NaN gives 0, so no input leads to undefined behaviour.
qint64 RoundHalfEven(double value);

}  // namespace quilmar
