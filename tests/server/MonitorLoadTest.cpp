/*
 * Checks the scripted load used against the server. StationMessages gives the messages one station
 * plays for a LoadPlan, the same for the same station each time, and partial plans cut most runs
 * short. TMonitorLoad then plays many stations at once against a TStationListener feeding a
 * StationTable, and each row must end as that station's last message says.
 */
#include "MonitorLoad.h"

#include "protocol/MonitorMessage.h"
#include "server/StationListener.h"
#include "server/StationTable.h"

#include <QTest>

#include <algorithm>

#include <gtest/gtest.h>

namespace quilmar {
namespace {

TEST(MonitorLoadTest, StationsPlayWholeRunsThatEndFinished) {
    LoadPlan plan;
    plan.messages = 6;
    // Station 4 plays six messages and is given the id PC-005.
    const QByteArrayList messages = StationMessages(plan, 4);
    ASSERT_EQ(messages.size(), 6);
    // The first message answers nothing and carries no finish field.
    EXPECT_EQ(GetField(messages.first(), "qnum"), "0");
    EXPECT_FALSE(messages.first().contains("finish"));
    // Messages 1 to 5 answer one more question each out of 5, and only the fifth marks the run
    // finished.
    for (int answered = 1; answered < 6; ++answered) {
        EXPECT_EQ(GetField(messages[answered], "qnum"), QByteArray::number(answered));
        EXPECT_EQ(GetField(messages[answered], "qtotal"), "5");
        EXPECT_EQ(GetField(messages[answered], "finish"), answered == 5 ? "true" : "false");
    }
    EXPECT_EQ(GetField(messages.last(), "id"), "PC-005");
    // A second call with the same plan and station must return the same bytes.
    EXPECT_EQ(StationMessages(plan, 4), messages) << "the same seed plays the same run";
}

TEST(MonitorLoadTest, APartialPlanLeavesMostStationsInTheMiddleOfTheirRuns) {
    LoadPlan plan;
    plan.messages = 16;
    plan.partial = true;
    // With 16 messages, station 0 plays all of them and finishes, station 1 stops after 8
    // unfinished, and station 5 after 4.
    EXPECT_EQ(StationMessages(plan, 0).size(), 16);
    EXPECT_EQ(GetField(StationMessages(plan, 0).last(), "finish"), "true");
    EXPECT_EQ(StationMessages(plan, 1).size(), 8);
    EXPECT_EQ(GetField(StationMessages(plan, 1).last(), "finish"), "false");
    EXPECT_EQ(StationMessages(plan, 5).size(), 4);
}

// Every message of every station reaches the table: each row ends as its last message says.
TEST(MonitorLoadTest, EveryStationsFinalRowIsRight) {
    TStationListener listener;
    ASSERT_TRUE(listener.listen(0));
    StationTable table;
    int applied = 0;
    // Each message must apply without a failure; the counter lets the test wait for all of them.
    QObject::connect(&listener, &TStationListener::messageReceived, [&](const QByteArray& message) {
        EXPECT_FALSE(table.apply(message).failure.has_value());
        ++applied;
    });
    LoadPlan plan;
    plan.stations = 40;
    plan.messages = 12;
    plan.port = listener.port();
    TMonitorLoad load(plan);
    load.start();
    // 40 stations of 12 messages each make 480 messages, allowed 20 seconds in all.
    ASSERT_TRUE(QTest::qWaitFor([&] { return applied == 40 * 12; }, 20000)) << applied;
    // The load may still be winding down after its last message has arrived, so it gets five more
    // seconds.
    EXPECT_TRUE(load.isFinished() || QTest::qWaitFor([&] { return load.isFinished(); }, 5000));
    EXPECT_TRUE(load.errors().isEmpty()) << load.errors().join(';').toStdString();

    ASSERT_EQ(table.rows().size(), 40);
    for (int station = 0; station < 40; ++station) {
        StationRow expected;
        // The expected row is rebuilt from the station's last message, which works because
        // StationMessages returns the same run for the same plan.
        UpdateRow(StationMessages(plan, station).last(), expected);
        // Rows are matched by id, since stations arrive in no fixed order.
        const auto row = std::find_if(
            table.rows().cbegin(), table.rows().cend(), [&](const StationRow& candidate) {
                return candidate.cells[kColumnId] == expected.cells[kColumnId];
            });
        ASSERT_NE(row, table.rows().cend());
        EXPECT_EQ(row->cells, expected.cells);
        EXPECT_TRUE(row->finished);
    }
    // Every run has finished, so none is in progress and overall progress is 100.
    EXPECT_EQ(table.totals().inProgress, 0);
    EXPECT_EQ(table.totals().overallProgress, 100);
}

}  // namespace
}  // namespace quilmar
