/*
 * Checks that ClockText writes a second count as zero-padded hours, minutes and seconds, with the
 * hours taken within one day.
 */
#include "base/ClockText.h"

#include <gtest/gtest.h>

namespace quilmar {
namespace {

TEST(ClockTextTest, HoursCountWithinTheDay) {
    // 90061 is 86400 + 3661, so the whole day drops away and 01:01:01 remains.
    const std::pair<int, const char*> cases[] = {{0, "00:00:00"},
                                                 {754, "00:12:34"},
                                                 {86399, "23:59:59"},
                                                 {86400, "00:00:00"},
                                                 {90061, "01:01:01"}};
    for (const auto& [seconds, expected] : cases) {
        EXPECT_EQ(ClockText(seconds), QByteArray(expected)) << seconds;
    }
}

}  // namespace
}  // namespace quilmar
