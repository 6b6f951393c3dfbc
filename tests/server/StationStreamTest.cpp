/*
 * Tests StationStream, which takes raw bytes in whatever pieces a socket delivers them through
 * feed. Each call returns an Output with the whole messages completed by that piece, a skipped
 * flag, and the ids of stations whose values were cut. feedAll merges these outputs across pieces
 * so a test can compare one result however the bytes were split. The tests cover where a message
 * ends, splits at every offset, bytes off the protocol being passed over up to the next id header,
 * cutting long values, and dropMessage for a message that will not complete.
 */
#include "server/StationStream.h"

#include "StationMessages.h"

#include <gtest/gtest.h>

namespace quilmar {
namespace {

using test::StationMessage;
using test::Wire;

// Figures order is {qnum, qtotal, truenum, finish}. kRun is a start, a progress and a last message
// back to back.
const QByteArray kStart = StationMessage("A", {"0", "3", "0", {}});
const QByteArray kProgress = StationMessage("A", {"1", "3", "1", "false"});
const QByteArray kLast = StationMessage("A", {"3", "3", "2", "true"});
const QByteArray kRun = kStart + kProgress + kLast;

// What a stream makes of bytes arriving in the given pieces.
StationStream::Output feedAll(StationStream& stream, const QByteArrayList& pieces) {
    StationStream::Output all;
    for (const QByteArray& piece : pieces) {
        const StationStream::Output output = stream.feed(piece);
        all.messages += output.messages;
        // skipped is ORed so that one skipping piece marks the whole feed. messages and
        // cutStations keep the order the pieces produced them.
        all.skipped = all.skipped || output.skipped;
        all.cutStations += output.cutStations;
    }
    return all;
}

TEST(StationStreamTest, EachMessageIsWholeAtItsLastTerminatorAndNotBefore) {
    StationStream stream;
    EXPECT_EQ(stream.feed(kStart).messages, QByteArrayList{kStart})
        << "the start message ends with truenum";
    EXPECT_FALSE(stream.inMessage());
    // kProgress without its final 0x03 is not yet whole. The single terminator fed next completes
    // it.
    EXPECT_TRUE(stream.feed(kProgress.chopped(1)).messages.isEmpty())
        << "later messages end with finish";
    EXPECT_TRUE(stream.inMessage());
    EXPECT_EQ(stream.feed("\x03").messages, QByteArrayList{kProgress});
    EXPECT_FALSE(stream.inMessage());
}

TEST(StationStreamTest, MessagesSplitAnywhereAreHandedOnOnceWholeInOrder) {
    // Split runs from 0 to size inclusive, so the cases with an empty first piece and an empty
    // second piece are both covered.
    for (qsizetype split = 0; split <= kRun.size(); ++split) {
        SCOPED_TRACE(split);
        StationStream stream;
        const StationStream::Output output = feedAll(stream, {kRun.left(split), kRun.mid(split)});
        EXPECT_EQ(output.messages, (QByteArrayList{kStart, kProgress, kLast}));
        EXPECT_FALSE(output.skipped);
    }
    StationStream stream;
    QByteArrayList bytes;
    for (const char byte : kRun) {
        bytes.append(QByteArray(1, byte));
    }
    EXPECT_EQ(feedAll(stream, bytes).messages, (QByteArrayList{kStart, kProgress, kLast}));
}

// A station that connects only to send its last message (its first connection was lost)
// must still show the run ended, however the bytes were split.
TEST(StationStreamTest, AFirstMessageWithAFinishFieldIsHandedOnWithIt) {
    // startPart is kLast up to the header of its finish field, the two literals joining into one
    // string. startForm adds the 0x03 that ends truenum, which gives the shape of a start message.
    const QByteArray startPart =
        kLast.left(kLast.indexOf("\x03"
                                 "finish"));
    const QByteArray startForm = startPart + '\x03';
    for (qsizetype split = 0; split <= kLast.size(); ++split) {
        SCOPED_TRACE(split);
        StationStream stream;
        const StationStream::Output output =
            feedAll(stream, {kLast.left(split), kLast.mid(split) + kProgress});
        // A read that ends after the start message but before the finish field is whole hands
        // the start message on as it is, so that it is not lost should the station go.
        const bool startAlone = split > startPart.size() && split < kLast.size();
        const QByteArrayList expected = startAlone ? QByteArrayList{startForm, kLast, kProgress}
                                                   : QByteArrayList{kLast, kProgress};
        EXPECT_EQ(output.messages, expected);
        EXPECT_FALSE(output.skipped);
    }
}

TEST(StationStreamTest, AStartMessageFollowedByAnythingButFinishStaysAStartMessage) {
    StationStream stream;
    const StationStream::Output output =
        feedAll(stream, {kStart, "\x03qnum\x04=1\x03" + kProgress});
    EXPECT_EQ(output.messages, (QByteArrayList{kStart, kProgress}));
    EXPECT_TRUE(output.skipped);
}

struct OffProtocolCase {
    const char* what;
    QByteArray bytes;
    QByteArrayList messages;
};

// Whatever does not follow the protocol is passed over up to the next id header; the
// messages around it arrive as sent.
TEST(StationStreamTest, BytesOffTheProtocolArePassedOverUpToTheNextIdHeader) {
    const QByteArray unknownField = Wire({{"id", "A"}, {"name", "x"}, {"grade", "5"}});
    const QByteArray outOfOrder = Wire({{"id", "A"}, {"test", "Demo"}, {"name", "x"}});
    const OffProtocolCase cases[] = {
        {"bytes before the first id header", "noise\x03\x04=" + kStart, {kStart}},
        {"a field that is not one of the eight", kStart + unknownField + kLast, {kStart, kLast}},
        {"a field out of order", kStart + outOfOrder + kLast, {kStart, kLast}},
        {"a message cut short by the next id header",
         kStart + kProgress.left(40) + kLast,
         {kStart, kLast}},
        {"a second start message on the connection", kStart + kStart + kLast, {kStart, kLast}},
        {"a header name that never ends", kStart + "\x03qtotalqtotal" + kLast, {kStart, kLast}},
        {"bytes between two messages", kStart + "xx" + kLast, {kStart, kLast}},
        {"a doubled 0x03 inside a message",
         kStart + Wire({{"id", "A"}}) + '\x03' + kLast,
         {kStart, kLast}},
    };
    for (const OffProtocolCase& testCase : cases) {
        SCOPED_TRACE(testCase.what);
        StationStream stream;
        // Each case is fed in a single call, so only the stream's own resynchronisation is tested
        // here, not the splitting.
        const StationStream::Output output = stream.feed(testCase.bytes);
        EXPECT_EQ(output.messages, testCase.messages);
        EXPECT_TRUE(output.skipped);
    }
}

TEST(StationStreamTest, BytesWithoutAnIdHeaderNeverBeginAMessage) {
    StationStream stream;
    const StationStream::Output output =
        stream.feed(Wire({{"name", "x"}, {"qnum", "1"}, {"finish", "true"}}) + "\x03id\x04");
    EXPECT_TRUE(output.messages.isEmpty());
    EXPECT_TRUE(output.skipped);
    EXPECT_FALSE(stream.hasSeenId());
    stream.feed("=");
    EXPECT_TRUE(stream.hasSeenId());
}

TEST(StationStreamTest, AnEmptyIdIsAnIdAndAnyByteButTheFieldStartIsAValue) {
    // The id is empty, and the name holds 0x04 and '=', which must be read as value bytes because
    // only 0x03 begins a field.
    const QByteArray emptyId = StationMessage("", {"0", "3", "0", {}}, "a\x04=b");
    StationStream stream;
    const StationStream::Output output = stream.feed(emptyId);
    EXPECT_EQ(output.messages, QByteArrayList{emptyId});
    EXPECT_FALSE(output.skipped);
}

TEST(StationStreamTest, LongValuesAreCutAndTheirMessageNamed) {
    const QByteArray longValue(60 * 1024, 'n');
    StationStream stream;
    // A 60 KiB name is split across two feeds at 30 KiB. One message comes out with the name cut
    // to 1024 bytes, and station A is named once in cutStations.
    const StationStream::Output output =
        feedAll(stream, {StationMessage("A", {"0", "3", "0", {}}, longValue).left(30 * 1024),
                         StationMessage("A", {"0", "3", "0", {}}, longValue).mid(30 * 1024)});
    EXPECT_EQ(output.messages,
              QByteArrayList{StationMessage("A", {"0", "3", "0", {}}, longValue.left(1024))});
    EXPECT_EQ(output.cutStations, QByteArrayList{"A"});
    EXPECT_FALSE(output.skipped);
}

TEST(StationStreamTest, ADroppedMessageIsNeverHandedOnAndTheNextOneIs) {
    StationStream stream;
    EXPECT_EQ(stream.feed(kStart + kProgress.left(40)).messages, QByteArrayList{kStart});
    // The second begun message is the partial progress message. dropMessage returns its id and
    // leaves the stream outside any message, so the rest of that message is skipped and kLast is
    // delivered.
    EXPECT_EQ(stream.messagesBegun(), 2);
    EXPECT_EQ(stream.dropMessage(), "A");
    EXPECT_FALSE(stream.inMessage());
    const StationStream::Output output = stream.feed(kProgress.mid(40) + kLast);
    EXPECT_EQ(output.messages, QByteArrayList{kLast});
    EXPECT_TRUE(output.skipped);
}

}  // namespace
}  // namespace quilmar
