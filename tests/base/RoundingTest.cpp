/*
 * Checks that RoundHalfEven turns a double into a qint64 by sending exact halves to the even
 * neighbour, and that infinities, huge magnitudes and NaN come back as the qint64 limits or zero.
 */
#include "base/Rounding.h"

#include <gtest/gtest.h>

#include <limits>

namespace quilmar {
namespace {

TEST(RoundHalfEvenTest, HalvesGoToTheEvenNeighbour) {
    struct Case {
        double value;
        qint64 expected;
    };
    // 1e15 + 0.5 is exactly representable as a double, since 1e15 is below 2^53, so it is a true
    // half and goes down to the even 1e15.
    const Case cases[] = {
        {12.5, 12},    {13.5, 14},
        {0.5, 0},      {1.5, 2},
        {2.5, 2},      {-0.5, 0},
        {-1.5, -2},    {-2.5, -2},
        {2.4999, 2},   {2.5001, 3},
        {66.6667, 67}, {0.0, 0},
        {-7.2, -7},    {1e15 + 0.5, 1000000000000000},
    };
    for (const Case& testCase : cases) {
        EXPECT_EQ(RoundHalfEven(testCase.value), testCase.expected) << testCase.value;
    }
}

TEST(RoundHalfEvenTest, ValuesOutsideTheRangeAreClamped) {
    constexpr double kInfinity = std::numeric_limits<double>::infinity();
    EXPECT_EQ(RoundHalfEven(kInfinity), std::numeric_limits<qint64>::max());
    EXPECT_EQ(RoundHalfEven(1e300), std::numeric_limits<qint64>::max());
    EXPECT_EQ(RoundHalfEven(-kInfinity), std::numeric_limits<qint64>::min());
    EXPECT_EQ(RoundHalfEven(std::numeric_limits<double>::quiet_NaN()), 0);
}

}  // namespace
}  // namespace quilmar
