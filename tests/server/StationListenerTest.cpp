/*
 * Exercises TStationListener over real loopback TCP connections. The fixture starts a listener on
 * a port the system picks and records every messageReceived payload and every problem signal. The
 * tests then drive TestStation clients that connect from chosen loopback addresses, write bytes
 * and disconnect. Each assertion waits in the Qt event loop through QTest::qWaitFor or
 * QTest::qWait, so the listener's signals are delivered only while a test waits. The
 * ListenerLimits passed to listen set connection caps and timeouts per test. The last test checks
 * that OpenListener reports a port already in use through a recording prompt service.
 */
#include "server/StationListener.h"

#include "server/ui/ServerStartUp.h"
#include "support/RecordingPromptService.h"

#include "StationMessages.h"
#include "TestStation.h"

#include <QTcpServer>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace quilmar {
namespace {

using namespace std::chrono_literals;
using test::StationMessage;
using test::TestStation;

// Upper bound for each wait. qWaitFor returns as soon as its condition holds, so this only
// lengthens a failing test.
constexpr int kWaitMs = 5000;
// One run of station A with qtotal 2, in Figures order {qnum, qtotal, truenum, finish}: a start
// message with no finish field, a step with finish "false", and a last message with finish "true".
const QByteArray kStartA = StationMessage("A", {"0", "2", "0", {}});
const QByteArray kStepA = StationMessage("A", {"1", "2", "1", "false"});
const QByteArray kLastA = StationMessage("A", {"2", "2", "1", "true"});

class StationListenerTest : public ::testing::Test {
protected:
    // Replaces any earlier listener, which the burst test relies on when it calls this once per
    // case. The signals are connected before listen(0) so nothing emitted on the first connection
    // is missed. Port 0 lets the system choose, and tests read it back through port(). A fatal
    // ASSERT here returns only from this helper, not from the calling test.
    void listen(ListenerLimits limits = {}) {
        listener_ = std::make_unique<TStationListener>(limits);
        QObject::connect(listener_.get(), &TStationListener::messageReceived,
                         [this](const QByteArray& message) { received_.append(message); });
        QObject::connect(listener_.get(), &TStationListener::problem,
                         [this](const ServerProblem& problem) { problems_.append(problem); });
        ASSERT_TRUE(listener_->listen(0));
    }

    // Waits for at least count messages, so extra ones do not end the wait early as a failure.
    // Callers compare the full list afterwards to catch duplicates.
    bool waitForMessages(int count) {
        return QTest::qWaitFor([&] { return received_.size() >= count; }, kWaitMs);
    }

    QByteArrayList messagesOf(const QByteArray& id) const {
        QByteArrayList messages;
        for (const QByteArray& message : received_) {
            // Every StationMessage begins with the id field. The trailing 0x03 after the id keeps
            // "A" from also matching a longer id such as "AB".
            if (message.startsWith("\x03id\x04=" + id + '\x03')) {
                messages.append(message);
            }
        }
        return messages;
    }

    std::unique_ptr<TStationListener> listener_;
    QByteArrayList received_;
    QList<ServerProblem> problems_;
};

// Where each problem of the kind came from, in order.
QStringList sourcesOf(const QList<ServerProblem>& problems, ProblemKind kind) {
    QStringList sources;
    for (const ServerProblem& problem : problems) {
        if (problem.kind == kind) {
            sources.append(problem.source);
        }
    }
    return sources;
}

// Only the order within each station is checked, through messagesOf, because the listener may
// interleave messages from the two connections in any way.
TEST_F(StationListenerTest, EveryStationsMessagesArriveInTheirOrder) {
    listen();
    const QByteArray startB = StationMessage("B", {"0", "5", "0", {}});
    const QByteArray stepB = StationMessage("B", {"1", "5", "0", "false"});
    TestStation a(listener_->port());
    TestStation b(listener_->port());
    a.send(kStartA + kStepA);  // two messages in one write
    b.send(startB + stepB);
    a.send(kLastA);
    // Five is A's three messages plus B's two.
    ASSERT_TRUE(waitForMessages(5));
    EXPECT_EQ(messagesOf("A"), (QByteArrayList{kStartA, kStepA, kLastA}));
    EXPECT_EQ(messagesOf("B"), (QByteArrayList{startB, stepB}));
    EXPECT_TRUE(problems_.isEmpty());
}

// A long name may span two segments, and the second may come late.
TEST_F(StationListenerTest, AMessageWhosePartsArriveFarApartArrivesOnceWhole) {
    listen();
    const QByteArray start = StationMessage("A", {"0", "2", "0", {}});
    const QByteArray step = StationMessage("A", {"1", "2", "1", "false"});
    TestStation station(listener_->port());
    // The first write holds the whole start message and 20 bytes of the step, so only one message
    // can be complete here. The step is finished 300 ms later.
    station.send(start + step.left(20));
    ASSERT_TRUE(waitForMessages(1));
    QTest::qWait(300);
    station.send(step.mid(20));
    ASSERT_TRUE(waitForMessages(2));
    // The short extra wait gives a duplicated or early step time to show up before the exact list
    // is compared.
    QTest::qWait(20);
    EXPECT_EQ(received_, (QByteArrayList{start, step}));
    EXPECT_TRUE(problems_.isEmpty());
}

// One host opening connection after connection leaves room for every other host.
TEST_F(StationListenerTest, OneAddressCannotTakeEveryConnection) {
    listen({.maxConnections = 70});
    std::vector<std::unique_ptr<TestStation>> crowd;
    for (int connection = 0; connection < 70; ++connection) {
        crowd.push_back(
            std::make_unique<TestStation>(listener_->port(), QHostAddress("127.0.0.2")));
    }
    const QByteArray start = StationMessage("A", {"0", "2", "0", {}});
    TestStation station(listener_->port(), QHostAddress("127.0.0.3"));
    station.send(start);
    ASSERT_TRUE(waitForMessages(1));
    EXPECT_EQ(received_, QByteArrayList{start});
    EXPECT_EQ(listener_->connectionCount(), 65);
    EXPECT_EQ(problems_.size(), 6);
}

TEST_F(StationListenerTest, AValueLongerThanTheLimitIsCutAndReported) {
    listen();
    TestStation station(listener_->port());
    // The name value is 58 KiB. The listener is expected to hand the message on with the name cut
    // to its first 1024 bytes and to raise one problem naming station «A».
    station.send(StationMessage("A", {"0", "2", "0", {}}, QByteArray(58 * 1024, 'n')));
    ASSERT_TRUE(waitForMessages(1));
    EXPECT_EQ(received_.first(), StationMessage("A", {"0", "2", "0", {}}, QByteArray(1024, 'n')));
    ASSERT_EQ(problems_.size(), 1);
    EXPECT_TRUE(problems_.first().text.contains(QStringLiteral("«A»")))
        << problems_.first().text.toStdString();
}

TEST_F(StationListenerTest, AMessageNotWholeWhenTheStationDisconnectsIsDroppedAndNamed) {
    listen();
    TestStation station(listener_->port());
    // The start message is whole, but only 30 bytes of the step are sent before the disconnect.
    // The start message must arrive, and the partial step must be dropped with a problem naming
    // the station.
    station.send(kStartA + kStepA.left(30));
    station.socket().disconnectFromHost();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !problems_.isEmpty(); }, kWaitMs));
    EXPECT_EQ(received_, QByteArrayList{kStartA});
    // The connection count returns to 0 once the listener has handled the disconnect.
    EXPECT_TRUE(QTest::qWaitFor([&] { return listener_->connectionCount() == 0; }, kWaitMs));
    ASSERT_EQ(problems_.size(), 1);
    EXPECT_TRUE(problems_.first().text.contains(QStringLiteral("«A» не пришло целиком")))
        << problems_.first().text.toStdString();
}

TEST_F(StationListenerTest, AMessageNotWholeInTimeIsDroppedAndTheNextOneArrives) {
    // With a 200 ms limit for a whole message, the partial step times out and is dropped. The rest
    // of the step arrives afterwards and is passed over. kLastA behind it is still delivered, and
    // the connection stays open.
    listen({.timeouts = {.wholeMessage = 200ms}});
    TestStation station(listener_->port());
    station.send(kStartA + kStepA.left(30));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !problems_.isEmpty(); }, kWaitMs));
    EXPECT_TRUE(problems_.first().text.contains(QStringLiteral("«A» не пришло целиком")));
    station.send(kStepA.mid(30) + kLastA);
    ASSERT_TRUE(waitForMessages(2));
    EXPECT_EQ(received_, (QByteArrayList{kStartA, kLastA}));
    EXPECT_TRUE(station.connected());
}

// An id header alone, or anything else short of a whole message, keeps no one's place.
TEST_F(StationListenerTest, AConnectionWithoutAWholeMessageInTimeIsClosedWhateverItSent) {
    // Under a 300 ms first-message limit, three connections never complete a message: one sends
    // nothing, one sends a name field and 1000 bytes with no id, and one sends only the opening of
    // an id header. All three are closed. The station that sent kStartA is kept and goes on
    // receiving.
    listen({.timeouts = {.firstMessage = 300ms}});
    TestStation silent(listener_->port());
    TestStation noisy(listener_->port(), QHostAddress("127.0.0.2"));
    noisy.send(QByteArray("\x03name\x04=x\x03") + QByteArray(1000, 'x'));
    TestStation idHeaderOnly(listener_->port(), QHostAddress("127.0.0.4"));
    idHeaderOnly.send("\x03id\x04=");
    TestStation station(listener_->port(), QHostAddress("127.0.0.3"));
    station.send(kStartA);
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return !silent.connected() && !noisy.connected() && !idHeaderOnly.connected(); },
        kWaitMs));
    EXPECT_TRUE(station.connected());
    EXPECT_EQ(listener_->connectionCount(), 1);
    // One NoMessageClosed problem is expected for each of the three closed connections.
    EXPECT_EQ(sourcesOf(problems_, ProblemKind::NoMessageClosed).size(), 3);
    station.send(kLastA);
    ASSERT_TRUE(waitForMessages(2));
    EXPECT_EQ(received_, (QByteArrayList{kStartA, kLastA}));
}

// At the limit a newcomer takes the place of the connection silent the longest; a station
// that has sent a message keeps its place, and only when all have is a newcomer refused.
TEST_F(StationListenerTest, ANewcomerAtTheLimitTakesThePlaceOfTheLongestSilentConnection) {
    // Trace with a cap of 3. The two silent connections and a fill the listener. b takes
    // silentFirst's place and c takes silentSecond's, in order of how long each had been silent.
    // Then a, b and c have all sent, so late is refused and its D message never appears.
    listen({.maxConnections = 3});
    TestStation silentFirst(listener_->port(), QHostAddress("127.0.0.2"));
    TestStation silentSecond(listener_->port(), QHostAddress("127.0.0.3"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return listener_->connectionCount() == 2; }, kWaitMs));
    TestStation a(listener_->port(), QHostAddress("127.0.0.4"));
    a.send(kStartA);
    ASSERT_TRUE(waitForMessages(1));

    const QByteArray startB = StationMessage("B", {"0", "2", "0", {}});
    const QByteArray startC = StationMessage("C", {"0", "2", "0", {}});
    TestStation b(listener_->port(), QHostAddress("127.0.0.5"));
    b.send(startB);
    ASSERT_TRUE(waitForMessages(2));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !silentFirst.connected(); }, kWaitMs));
    EXPECT_TRUE(silentSecond.connected());
    TestStation c(listener_->port(), QHostAddress("127.0.0.6"));
    c.send(startC);
    ASSERT_TRUE(waitForMessages(3));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !silentSecond.connected(); }, kWaitMs));

    TestStation late(listener_->port(), QHostAddress("127.0.0.7"));
    late.send(StationMessage("D", {"0", "2", "0", {}}));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !late.connected(); }, kWaitMs));
    EXPECT_EQ(received_, (QByteArrayList{kStartA, startB, startC}));
    EXPECT_TRUE(a.connected() && b.connected() && c.connected());
    EXPECT_EQ(sourcesOf(problems_, ProblemKind::ConnectionEvicted),
              (QStringList{"127.0.0.2", "127.0.0.3"}))
        << "IPv4 stations show as plain IPv4";
    EXPECT_EQ(sourcesOf(problems_, ProblemKind::ConnectionRefused), QStringList{"127.0.0.7"});
}

// Whole runs that connect, send and close faster than the server turns to them (the system
// queues one more connection than the limit): each one that has gone frees its place for
// the next, so none is left out, at the limit of all connections or of one address.
TEST_F(StationListenerTest, ABurstOfShortRunsBeyondALimitIsReadWhole) {
    struct BurstCase {
        const char* limit;
        ListenerLimits limits;
        bool oneAddress;
    };
    const BurstCase cases[] = {
        {"all connections", {.maxConnections = 4}, false},
        {"one address", {.maxConnections = 4, .maxConnectionsPerAddress = 2}, true},
    };
    for (const BurstCase& burst : cases) {
        SCOPED_TRACE(burst.limit);
        // The fixture outlives the loop, so the records of the previous case are cleared before
        // listen() replaces the listener.
        received_.clear();
        problems_.clear();
        listen(burst.limits);
        std::vector<std::unique_ptr<TestStation>> runs;
        QByteArrayList sent;
        for (int run = 0; run < 5; ++run) {
            const QByteArray id = "R" + QByteArray::number(run);
            const QByteArray start = StationMessage(id, {"0", "1", "0", {}});
            const QByteArray last = StationMessage(id, {"1", "1", "1", "true"});
            const int host = burst.oneAddress ? 1 : run + 1;
            runs.push_back(std::make_unique<TestStation>(
                listener_->port(), QHostAddress(QStringLiteral("127.0.1.%1").arg(host))));
            // Each run writes its start and last messages and disconnects at once, so it may be
            // gone before the listener accepts it.
            runs.back()->send(start + last);
            runs.back()->socket().disconnectFromHost();
            sent += {start, last};
        }
        // Ten messages are expected: two for each of the five runs.
        ASSERT_TRUE(waitForMessages(10)) << received_.size();
        EXPECT_EQ(received_, sent);
        // The streamed message is evaluated only on failure, and problems_ is then not empty.
        EXPECT_TRUE(problems_.isEmpty()) << problems_.first().text.toStdString();
    }
}

// However long it goes on, a flood costs the server no more than a bounded message.
TEST_F(StationListenerTest, AFloodWithoutBoundariesIsPassedOverAndOthersGoOn) {
    listen();
    TestStation flooding(listener_->port());
    TestStation other(listener_->port());
    flooding.send(kStartA);
    ASSERT_TRUE(waitForMessages(1));
    // After a normal start message, the flooding station sends 1 MiB with no field boundary, then
    // an id header for A followed by another 1 MiB. The other station's message must still arrive,
    // and nothing of the flood is delivered.
    flooding.send(QByteArray(1024 * 1024, 'x'));
    flooding.send("\x03id\x04=A" + QByteArray(1024 * 1024, 'x'));
    other.send(StationMessage("B", {"0", "2", "0", {}}));
    ASSERT_TRUE(waitForMessages(2));
    EXPECT_EQ(messagesOf("A"), QByteArrayList{kStartA}) << "nothing of the flood was handed on";
    EXPECT_TRUE(flooding.connected());
    EXPECT_EQ(problems_.first().kind, ProblemKind::BytesSkipped);
}

TEST_F(StationListenerTest, AClosedListenerTakesNoMoreStations) {
    listen();
    const quint16 port = listener_->port();
    // After close() the same port must turn away a fresh connection.
    listener_->close();
    EXPECT_FALSE(listener_->isListening());
    TestStation late(port);
    EXPECT_FALSE(late.connected());
}

TEST(ServerStartUpTest, APortInUseIsReportedAndTheListenerStaysClosed) {
    // Another server holds a system-chosen port on all addresses, so OpenListener must fail on it.
    QTcpServer other;
    ASSERT_TRUE(other.listen(QHostAddress::Any, 0));
    test::RecordingPromptService prompts;
    TStationListener listener;
    EXPECT_FALSE(OpenListener(listener, other.serverPort(), prompts));
    EXPECT_FALSE(listener.isListening());
    // Exactly one prompt is expected, with the error icon. Its text must contain the expected
    // phrase and the port number.
    ASSERT_EQ(prompts.shown().size(), 1);
    EXPECT_EQ(prompts.shown().first().icon, PromptIcon::Error);
    EXPECT_TRUE(prompts.shown().first().text.contains(QStringLiteral("порт уже занят")));
    EXPECT_TRUE(prompts.shown().first().text.contains(QString::number(other.serverPort())));
}

}  // namespace
}  // namespace quilmar
