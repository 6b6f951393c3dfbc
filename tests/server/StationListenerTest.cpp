#include "server/StationListener.h"

#include "server/ui/ServerStartUp.h"
#include "support/RecordingPromptService.h"

#include "StationMessages.h"
#include "TestStation.h"

#include <QTcpServer>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace quilmar {
namespace {

using namespace std::chrono_literals;
using test::StationMessage;
using test::TestStation;

constexpr int kWaitMs = 5000;
// Long enough that only a header, a finish field or a closed connection ends a message.
constexpr ListenerLimits kNeverQuiet{.quietTime = 1h};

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
    const QByteArray startA = StationMessage("A", {"0", "2", "0", {}});
    const QByteArray stepA = StationMessage("A", {"1", "2", "1", "false"});
    const QByteArray lastA = StationMessage("A", {"2", "2", "1", "true"});
    const QByteArray stepB = StationMessage("B", {"1", "5", "0", "false"});
    TestStation a(listener_->port());
    TestStation b(listener_->port());
    a.send(startA + stepA);  // two messages in one write
    b.send(stepB);
    a.send(lastA);
    ASSERT_TRUE(waitForMessages(4));
    EXPECT_EQ(messagesOf("A"), (QByteArrayList{startA, stepA, lastA}));
    EXPECT_EQ(messagesOf("B"), QByteArrayList{stepB});
    EXPECT_TRUE(problems_.isEmpty());
}

TEST_F(StationListenerTest, AMessageSplitBetweenWritesArrivesOnceWhole) {
    listen(kNeverQuiet);
    const QByteArray step = StationMessage("A", {"1", "2", "1", "false"});
    TestStation station(listener_->port());
    station.send(step.left(17));
    QTest::qWait(50);
    EXPECT_TRUE(received_.isEmpty());
    station.send(step.mid(17));
    ASSERT_TRUE(waitForMessages(1));
    QTest::qWait(20);
    EXPECT_EQ(received_, QByteArrayList{step});
}

TEST_F(StationListenerTest, AStartMessageArrivesOnceTheStationFallsSilent) {
    listen();
    const QByteArray start = StationMessage("A", {"0", "2", "0", {}});
    TestStation station(listener_->port());
    station.send(start);
    ASSERT_TRUE(waitForMessages(1));
    EXPECT_EQ(received_, QByteArrayList{start});
}

TEST_F(StationListenerTest, WhatAStationSentLastArrivesWhenItDisconnects) {
    listen(kNeverQuiet);
    const QByteArray start = StationMessage("A", {"0", "2", "0", {}});
    TestStation station(listener_->port());
    station.send(start);
    station.socket().disconnectFromHost();
    ASSERT_TRUE(waitForMessages(1));
    EXPECT_EQ(received_, QByteArrayList{start});
    EXPECT_TRUE(QTest::qWaitFor([&] { return listener_->connectionCount() == 0; }, kWaitMs));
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

    const QByteArray step = StationMessage("B", {"1", "2", "1", "false"});
    second.send(step);
    ASSERT_TRUE(waitForMessages(1));
    EXPECT_EQ(received_, QByteArrayList{step});
}

TEST_F(StationListenerTest, AStationSendingTooMuchWithoutABoundaryIsDropped) {
    listen();
    TestStation flooding(listener_->port());
    TestStation other(listener_->port());
    const QByteArray step = StationMessage("A", {"1", "2", "1", "false"});
    flooding.send(step);
    ASSERT_TRUE(waitForMessages(1));
    flooding.send(QByteArray(70 * 1024, 'x'));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !flooding.connected(); }, kWaitMs));
    ASSERT_EQ(problems_.size(), 1);
    EXPECT_TRUE(problems_.first().contains(QStringLiteral("закрыто")));
    EXPECT_EQ(received_, QByteArrayList{step}) << "nothing of the flood was handed on";

    const QByteArray next = StationMessage("B", {"2", "2", "1", "true"});
    other.send(next);
    ASSERT_TRUE(waitForMessages(2));
    EXPECT_EQ(received_.last(), next);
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
