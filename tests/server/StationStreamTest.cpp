#include "server/StationStream.h"

#include "StationMessages.h"

#include <gtest/gtest.h>

namespace quilmar {
namespace {

using test::StationMessage;

const QByteArray kStart = StationMessage("A", {"0", "3", "0", {}});
const QByteArray kProgress = StationMessage("A", {"1", "3", "1", "false"});
const QByteArray kLast = StationMessage("A", {"3", "3", "2", "true"});

TEST(StationStreamTest, AProgressMessageInOneReadIsWholeAtOnce) {
    StationStream stream;
    EXPECT_EQ(stream.feed(kProgress), QByteArrayList{kProgress});
    EXPECT_FALSE(stream.hasPending());
}

TEST(StationStreamTest, MessagesArrivingTogetherAreEachHandedOnInOrder) {
    StationStream stream;
    EXPECT_EQ(stream.feed(kStart + kProgress + kLast), (QByteArrayList{kStart, kProgress, kLast}));
    EXPECT_FALSE(stream.hasPending());
}

// A start message has no finish field, so only the next message or silence shows its end.
TEST(StationStreamTest, AStartMessageIsHeldUntilTheNextHeaderOrSilence) {
    StationStream stream;
    EXPECT_TRUE(stream.feed(kStart).isEmpty());
    EXPECT_EQ(stream.takePending(), kStart);
    EXPECT_FALSE(stream.hasPending());

    EXPECT_TRUE(stream.feed(kStart).isEmpty());
    EXPECT_EQ(stream.feed(kProgress), (QByteArrayList{kStart, kProgress}));
}

TEST(StationStreamTest, AMessageSplitAnywhereIsHandedOnOnceWhole) {
    for (qsizetype split = 1; split < kProgress.size(); ++split) {
        SCOPED_TRACE(split);
        StationStream stream;
        EXPECT_TRUE(stream.feed(kProgress.left(split)).isEmpty());
        EXPECT_EQ(stream.feed(kProgress.mid(split) + kLast), (QByteArrayList{kProgress, kLast}));
    }
}

TEST(StationStreamTest, BytesArrivingOneByOneGiveTheSameMessages) {
    StationStream stream;
    QByteArrayList received;
    for (const char byte : kStart + kProgress + kLast) {
        received += stream.feed(QByteArray(1, byte));
    }
    EXPECT_EQ(received, (QByteArrayList{kStart, kProgress, kLast}));
}

TEST(StationStreamTest, AnUnterminatedTailIsHandedOnAsItIsOnceTheStationFallsSilent) {
    StationStream stream;
    const QByteArray unterminated = kLast.chopped(1);
    EXPECT_TRUE(stream.feed(unterminated).isEmpty());
    EXPECT_EQ(stream.takePending(), unterminated);
}

TEST(StationStreamTest, BytesBeforeTheFirstHeaderFormAMessageOfTheirOwn) {
    StationStream stream;
    EXPECT_EQ(stream.feed("noise" + kProgress), (QByteArrayList{"noise", kProgress}));
}

TEST(StationStreamTest, MoreThan64KiBWithoutABoundaryOverflows) {
    StationStream stream;
    stream.feed(QByteArray(StationStream::kMaxPendingBytes, 'x'));
    EXPECT_FALSE(stream.overflowed());
    stream.feed("x");
    EXPECT_TRUE(stream.overflowed());
}

TEST(StationStreamTest, ManyMessagesInOneLargeReadDoNotOverflow) {
    StationStream stream;
    QByteArray many;
    while (many.size() <= StationStream::kMaxPendingBytes) {
        many += kProgress;
    }
    EXPECT_EQ(stream.feed(many).size(), many.size() / kProgress.size());
    EXPECT_FALSE(stream.overflowed());
}

}  // namespace
}  // namespace quilmar
