/*
 * Drives a MonitorClient against a real TStationListener, whose messageReceived signal feeds a
 * StationTable. It checks that a station which loses its server, or is refused at first, still
 * ends with the row its latest run state gives. The fixture's run_ is what answer() changes before
 * each sendProgress and also what the client's callback returns, so a client that reconnects reads
 * the current run. rowShows spins the event loop until the single row shows a count, and
 * expectExactRow compares against a fresh table fed only ProgressMessage(run_).
 */
#include "testing/MonitorClient.h"

#include "server/StationListener.h"
#include "server/StationTable.h"

#include "TestStation.h"

#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace quilmar {
namespace {

constexpr int kWaitMs = 5000;
constexpr int kQuestions = 5;

// A station's run reported through the real client to the real listener, whose table is
// what the teacher sees.
class MonitorClientTest : public ::testing::Test {
protected:
    // Port 0 lets the listener pick a free port; passing the old port restarts on the same one. A
    // new table is made each time, so rows from before a restart are gone.
    void startServer(quint16 port = 0, ListenerLimits limits = {}) {
        table_ = std::make_unique<StationTable>();
        listener_ = std::make_unique<TStationListener>(limits);
        QObject::connect(listener_.get(), &TStationListener::messageReceived,
                         [this](const QByteArray& message) { table_->apply(message); });
        ASSERT_TRUE(listener_->listen(port));
    }

    void answer(int shown) {
        run_.shownCount = shown;
        // Right answers are half of those shown, rounded down (5 gives 2), and each question adds
        // 20 seconds.
        run_.rightCount = shown / 2;
        run_.elapsedSeconds = 20 * shown;
        client_.sendProgress(run_);
    }

    bool rowShows(int shown) const {
        return QTest::qWaitFor(
            [&] {
                return table_->rows().size() == 1 &&
                       table_->rows().front().cells[kColumnAnswered] == QByteArray::number(shown);
            },
            kWaitMs);
    }

    // The row the server must end with: that of the run's latest message alone.
    void expectExactRow() const {
        StationTable expected;
        expected.apply(ProgressMessage(run_));
        ASSERT_EQ(table_->rows().size(), 1u);
        EXPECT_EQ(table_->rows().front().cells, expected.rows().front().cells);
        EXPECT_TRUE(table_->rows().front().finished);
    }

    std::unique_ptr<StationTable> table_;
    std::unique_ptr<TStationListener> listener_;
    MonitorRun run_{"PC-01", "Ivanov", "Demo", 0, kQuestions, 0, 0};
    // The callback captures this and reads run_ when it is called, not when the client is built.
    MonitorClient client_{[this] { return run_; }};
};

TEST_F(MonitorClientTest, AStationWhoseServerRestartedMidRunEndsWithItsExactRow) {
    startServer();
    const quint16 port = listener_->port();
    client_.open("127.0.0.1", port);
    answer(1);
    ASSERT_TRUE(rowShows(1));

    // Destroying the listener closes its connections, which the client must notice before the next
    // send.
    listener_.reset();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !client_.isOpen(); }, kWaitMs));
    answer(2);  // the server is down: the attempt fails silently
    QTest::qWait(50);
    // The server comes back on the same port, and its table starts empty.
    startServer(port);
    answer(3);
    ASSERT_TRUE(rowShows(3)) << "a new connection carries the start message and the progress";
    answer(4);
    answer(5);
    ASSERT_TRUE(rowShows(5));
    expectExactRow();
}

TEST_F(MonitorClientTest, AStationKeptOutAtFirstEndsWithItsExactRow) {
    // With one connection allowed, the other station takes the only slot and client_ is kept out.
    startServer(0, {.maxConnections = 1});
    test::TestStation other(listener_->port(), QHostAddress("127.0.0.2"));
    other.send(ProgressMessage({"PC-02", "Petrov", "Demo", 0, 2, 1, 1}));
    ASSERT_TRUE(QTest::qWaitFor([&] { return table_->rows().size() == 1; }, kWaitMs));
    client_.open("127.0.0.1", listener_->port());
    answer(1);
    answer(2);
    QTest::qWait(100);
    // Once the other station leaves, the table is replaced so that client_'s row is the only one
    // expectExactRow can find.
    other.socket().disconnectFromHost();
    ASSERT_TRUE(QTest::qWaitFor([&] { return listener_->connectionCount() == 0; }, kWaitMs));
    table_ = std::make_unique<StationTable>();
    answer(3);
    answer(4);
    answer(5);
    ASSERT_TRUE(rowShows(5));
    expectExactRow();
}

}  // namespace
}  // namespace quilmar
