/*
 * Checks that TRandomEngine draws integers between its low and high bounds, freely or, with Unique
 * set, without repeats until the range is spent, after which NextValue gives 0. A scripted
 * generator stands in for the random source so each rejection can be traced, and count() reports
 * how many distinct values have been handed out.
 */
#include "content/RandomEngine.h"

#include <QList>

#include <gtest/gtest.h>

#include <algorithm>

namespace quilmar {
namespace {

// Replays a fixed list of draws, so the rejection of repeated values can be seen.
TRandomEngine::Generator scripted(QList<qint64> draws) {
    // The lambda owns its copy of the draws and a position that wraps, so a short script can serve
    // any number of calls; each draw is also checked against the bound the engine passes.
    return [draws, next = qsizetype(0)](qint64 bound) mutable {
        const qint64 draw = draws.at(next++ % draws.size());
        EXPECT_LE(draw, bound);
        return draw;
    };
}

TEST(RandomEngineTest, UniqueDrawsArePermutationsThenZero) {
    TRandomEngine engine;
    engine.SetLow(1);
    engine.SetHigh(5);
    engine.Unique = true;
    QList<qint32> values;
    for (int draw = 0; draw < 5; ++draw) {
        values.append(engine.NextValue());
    }
    std::sort(values.begin(), values.end());
    EXPECT_EQ(values, QList<qint32>({1, 2, 3, 4, 5}));
    EXPECT_EQ(engine.NextValue(), 0);
    EXPECT_EQ(engine.count(), 5);
}

TEST(RandomEngineTest, RepeatedDrawsAreRejectedWithUniqueOn) {
    TRandomEngine engine(scripted({2, 2, 2, 0, 0, 1}));
    engine.SetLow(10);
    engine.SetHigh(12);
    engine.Unique = true;
    // With 10..12, draw 2 gives 12; the next two 2s are rejected, 0 gives 10, the repeated 0 is
    // rejected and 1 gives 11, which spends the range, so the fourth call gives 0.
    EXPECT_EQ(engine.NextValue(), 12);
    EXPECT_EQ(engine.NextValue(), 10);
    EXPECT_EQ(engine.NextValue(), 11);
    EXPECT_EQ(engine.NextValue(), 0);
}

TEST(RandomEngineTest, FreeDrawsMayRepeatAndCountNothing) {
    TRandomEngine engine(scripted({1, 1, 1}));
    engine.SetLow(0);
    engine.SetHigh(3);
    EXPECT_EQ(engine.NextValue(), 1);
    EXPECT_EQ(engine.NextValue(), 1);
    EXPECT_EQ(engine.count(), 0);
}

TEST(RandomEngineTest, SingleValueRangeGivesItsValue) {
    TRandomEngine engine;
    engine.SetLow(0);
    engine.SetHigh(0);
    engine.Unique = true;
    EXPECT_EQ(engine.NextValue(), 0);
}

TEST(RandomEngineTest, BoundsPullEachOtherAlong) {
    TRandomEngine engine;
    engine.SetLow(5);
    engine.SetHigh(10);
    // Lowering high below low drags low down with it, and raising low above high pushes high up.
    engine.SetHigh(2);
    EXPECT_EQ(engine.low(), 2);
    EXPECT_EQ(engine.high(), 2);
    engine.SetLow(7);
    EXPECT_EQ(engine.low(), 7);
    EXPECT_EQ(engine.high(), 7);
}

TEST(RandomEngineTest, SettingABoundToItsValueKeepsTheDrawnValues) {
    TRandomEngine engine(scripted({0, 1}));
    engine.SetLow(1);
    engine.SetHigh(2);
    engine.Unique = true;
    EXPECT_EQ(engine.NextValue(), 1);
    // Re-setting each bound to the value it already has keeps the drawn set: count stays 1 and
    // value 1 stays excluded.
    engine.SetLow(1);
    engine.SetHigh(2);
    EXPECT_EQ(engine.count(), 1);
    EXPECT_EQ(engine.NextValue(), 2);
    EXPECT_EQ(engine.NextValue(), 0);
}

}  // namespace
}  // namespace quilmar
