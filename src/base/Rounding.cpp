#include "base/Rounding.h"

#include <cmath>
#include <limits>

namespace quilmar {

qint64 RoundHalfEven(double value) {
    if (std::isnan(value)) {
        return 0;
    }
    // 2^63 is exactly representable; anything at or above it does not fit.
    constexpr double kLimit = 9223372036854775808.0;
    if (value >= kLimit) {
        return std::numeric_limits<qint64>::max();
    }
    if (value < -kLimit) {
        return std::numeric_limits<qint64>::min();
    }
    // The program never leaves the default rounding mode, in which nearbyint rounds
    // halves to even.
    return static_cast<qint64>(std::nearbyint(value));
}

}  // namespace quilmar
