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

constexpr int kWaitMs = 5000;
const QByteArray kStartA = StationMessage("A", {"0", "2", "0", {}});
const QByteArray kStepA = StationMessage("A", {"1", "2", "1", "false"});
const QByteArray kLastA = StationMessage("A", {"2", "2", "1", "true"});

class StationListenerTest : public ::testing::Test {
protected:
    void listen(ListenerLimits limits = {}) {
        listener_ = std::make_unique<TStationListener>(limits);
        QObject::connect(listener_.get(), &TStationListener::messageReceived,
                         [this](const QByteArray& message) { received_.append(message); });
        QObject::connect(listener_.get(), &TStationListener::problem,
                         [this](const QString& text) { problems_.append(text); });
        ASSERT_TRUE(listener_->listen(0));
    }

    bool waitForMessages(int count) {
        return QTest::qWaitFor([&] { return received_.size() >= count; }, kWaitMs);
    }

    QByteArrayList messagesOf(const QByteArray& id) const {
        QByteArrayList messages;
        for (const QByteArray& message : received_) {
            if (message.startsWith("\x03id\x04=" + id + '\x03')) {
                messages.append(message);
            }
        }
        return messages;
    }

    std::unique_ptr<TStationListener> listener_;
    QByteArrayList received_;
    QStringList problems_;
};

TEST_F(StationListenerTest, EveryStationsMessagesArriveInTheirOrder) {
    listen();
    const QByteArray startB = StationMessage("B", {"0", "5", "0", {}});
    const QByteArray stepB = StationMessage("B", {"1", "5", "0", "false"});
    TestStation a(listener_->port());
    TestStation b(listener_->port());
    a.send(kStartA + kStepA);  // two messages in one write
    b.send(startB + stepB);
    a.send(kLastA);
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
    station.send(start + step.left(20));
    ASSERT_TRUE(waitForMessages(1));
    QTest::qWait(300);
    station.send(step.mid(20));
    ASSERT_TRUE(waitForMessages(2));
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
    station.send(StationMessage("A", {"0", "2", "0", {}}, QByteArray(58 * 1024, 'n')));
    ASSERT_TRUE(waitForMessages(1));
    EXPECT_EQ(received_.first(), StationMessage("A", {"0", "2", "0", {}}, QByteArray(1024, 'n')));
    ASSERT_EQ(problems_.size(), 1);
    EXPECT_TRUE(problems_.first().contains(QStringLiteral("«A»")))
        << problems_.first().toStdString();
}

TEST_F(StationListenerTest, AMessageNotWholeWhenTheStationDisconnectsIsDroppedAndNamed) {
    listen();
    TestStation station(listener_->port());
    station.send(kStartA + kStepA.left(30));
    station.socket().disconnectFromHost();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !problems_.isEmpty(); }, kWaitMs));
    EXPECT_EQ(received_, QByteArrayList{kStartA});
    EXPECT_TRUE(QTest::qWaitFor([&] { return listener_->connectionCount() == 0; }, kWaitMs));
    ASSERT_EQ(problems_.size(), 1);
    EXPECT_TRUE(problems_.first().contains(QStringLiteral("«A» не пришло целиком")))
        << problems_.first().toStdString();
}

TEST_F(StationListenerTest, AMessageNotWholeInTimeIsDroppedAndTheNextOneArrives) {
    listen({.timeouts = {.wholeMessage = 200ms}});
    TestStation station(listener_->port());
    station.send(kStartA + kStepA.left(30));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !problems_.isEmpty(); }, kWaitMs));
    EXPECT_TRUE(problems_.first().contains(QStringLiteral("«A» не пришло целиком")));
    station.send(kStepA.mid(30) + kLastA);
    ASSERT_TRUE(waitForMessages(2));
    EXPECT_EQ(received_, (QByteArrayList{kStartA, kLastA}));
    EXPECT_TRUE(station.connected());
}

TEST_F(StationListenerTest, AConnectionWithoutAnIdHeaderInTimeIsClosed) {
    listen({.timeouts = {.firstId = 300ms}});
    TestStation silent(listener_->port());
    TestStation noisy(listener_->port(), QHostAddress("127.0.0.2"));
    noisy.send(QByteArray("\x03name\x04=x\x03") + QByteArray(1000, 'x'));
    TestStation station(listener_->port(), QHostAddress("127.0.0.3"));
    station.send(kStartA);
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return !silent.connected() && !noisy.connected(); }, kWaitMs));
    EXPECT_TRUE(station.connected());
    EXPECT_EQ(listener_->connectionCount(), 1);
    EXPECT_EQ(std::count_if(problems_.cbegin(), problems_.cend(),
                            [](const QString& text) { return text.contains(u"закрыто"); }),
              2);
    station.send(kLastA);
    ASSERT_TRUE(waitForMessages(2));
    EXPECT_EQ(received_, (QByteArrayList{kStartA, kLastA}));
}

TEST_F(StationListenerTest, ConnectionsBeyondTheLimitAreRefused) {
    listen({.maxConnections = 2});
    TestStation first(listener_->port());
    TestStation second(listener_->port());
    ASSERT_TRUE(QTest::qWaitFor([&] { return listener_->connectionCount() == 2; }, kWaitMs));
    TestStation third(listener_->port());
    EXPECT_TRUE(QTest::qWaitFor([&] { return !third.connected(); }, kWaitMs));
    ASSERT_EQ(problems_.size(), 1);
    EXPECT_TRUE(problems_.first().contains(QStringLiteral("отклонено")));

    second.send(kStartA);
    ASSERT_TRUE(waitForMessages(1));
    EXPECT_EQ(received_, QByteArrayList{kStartA});
}

// However long it goes on, a flood costs the server no more than a bounded message.
TEST_F(StationListenerTest, AFloodWithoutBoundariesIsPassedOverAndOthersGoOn) {
    listen();
    TestStation flooding(listener_->port());
    TestStation other(listener_->port());
    flooding.send(kStartA);
    ASSERT_TRUE(waitForMessages(1));
    flooding.send(QByteArray(1024 * 1024, 'x'));
    flooding.send("\x03id\x04=A" + QByteArray(1024 * 1024, 'x'));
    other.send(StationMessage("B", {"0", "2", "0", {}}));
    ASSERT_TRUE(waitForMessages(2));
    EXPECT_EQ(messagesOf("A"), QByteArrayList{kStartA}) << "nothing of the flood was handed on";
    EXPECT_TRUE(flooding.connected());
    EXPECT_TRUE(problems_.first().contains(QStringLiteral("не по протоколу")));
}

TEST_F(StationListenerTest, AClosedListenerTakesNoMoreStations) {
    listen();
    const quint16 port = listener_->port();
    listener_->close();
    EXPECT_FALSE(listener_->isListening());
    TestStation late(port);
    EXPECT_FALSE(late.connected());
}

TEST(ServerStartUpTest, APortInUseIsReportedAndTheListenerStaysClosed) {
    QTcpServer other;
    ASSERT_TRUE(other.listen(QHostAddress::Any, 0));
    test::RecordingPromptService prompts;
    TStationListener listener;
    EXPECT_FALSE(OpenListener(listener, other.serverPort(), prompts));
    EXPECT_FALSE(listener.isListening());
    ASSERT_EQ(prompts.shown().size(), 1);
    EXPECT_EQ(prompts.shown().first().icon, PromptIcon::Error);
    EXPECT_TRUE(prompts.shown().first().text.contains(QStringLiteral("порт уже занят")));
    EXPECT_TRUE(prompts.shown().first().text.contains(QString::number(other.serverPort())));
}

}  // namespace
}  // namespace quilmar
