// The monitor server, with its real window and listener and the program's own limits,
// against a hostile or merely slow network played by a process of its own (so the server's
// event loop carries only the server's work, as in the classroom). It runs for about half a
// minute and prints the server's peak memory and the worst delay a station saw.

#include "protocol/MonitorMessage.h"
#include "server/StationListener.h"
#include "server/StationTable.h"
#include "server/ui/TfrmMain.h"
#include "support/RecordingPromptService.h"

#include <QFile>
#include <QProcess>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>

namespace quilmar {
namespace {

using Clock = std::chrono::steady_clock;

constexpr int kTrafficMs = 170'000;
constexpr int kSettleMs = 10'000;
constexpr qint64 kNsPerMs = 1'000'000;
constexpr qint64 kMostDelayNs = 1'000 * kNsPerMs;

qint64 nowNs() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now().time_since_epoch())
        .count();
}

// The most memory the process has held, from the system's own count.
qint64 peakMemoryKiB() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) {
        return -1;
    }
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:")) {
            return line.mid(6).trimmed().split(' ').first().toLongLong();
        }
    }
    return -1;
}

// What the traffic process printed.
struct Expected {
    QList<QByteArray> ids;
    QHash<QByteArray, QByteArrayList> messages;
    QHash<QByteArray, qint64> sentNs;
    QByteArray counts;
};

Expected parse(const QByteArray& output) {
    Expected expected;
    for (const QByteArray& line : output.split('\n')) {
        const QList<QByteArray> words = line.split(' ');
        if (words.first() == "expect" && words.size() == 3) {
            const QByteArray id = QByteArray::fromHex(words[1]);
            if (!expected.messages.contains(id)) {
                expected.ids.append(id);
            }
            expected.messages[id].append(QByteArray::fromHex(words[2]));
        } else if (words.first() == "sent" && words.size() == 3) {
            expected.sentNs.insert(QByteArray::fromHex(words[1]), words[2].toLongLong());
        } else if (!line.isEmpty()) {
            expected.counts += line + "; ";
        }
    }
    return expected;
}

const StationRow* rowOf(const StationTable& table, const QByteArray& id) {
    const auto found =
        std::find_if(table.rows().cbegin(), table.rows().cend(),
                     [&](const StationRow& row) { return row.cells[kColumnId] == id; });
    return found == table.rows().cend() ? nullptr : &*found;
}

TEST(HostileTrafficTest, StationsAreServedExactlyAndInTimeWhateverElseArrives) {
    EnsureRoomForConnections();
    TStationListener listener;
    ASSERT_TRUE(listener.listen(0));
    test::RecordingPromptService prompts;
    TfrmMain window(listener, prompts);
    window.show();
    // After the window's own handler, so a message's time is that of its row on screen.
    QHash<QByteArray, QByteArrayList> handedOn;
    QHash<QByteArray, qint64> shownNs;
    QObject::connect(&listener, &TStationListener::messageReceived, [&](const QByteArray& message) {
        shownNs.insert(message, nowNs());
        handedOn[GetField(message, "id")].append(message);
    });

    QProcess traffic;
    traffic.start(QStringLiteral(QUILMAR_HOSTILE_TRAFFIC),
                  {QString::number(listener.port()), QStringLiteral(QUILMAR_HOSTILE_SCALE)});
    ASSERT_TRUE(traffic.waitForStarted());
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return traffic.state() == QProcess::NotRunning; }, kTrafficMs));
    ASSERT_EQ(traffic.exitCode(), 0) << traffic.readAllStandardError().toStdString();
    EXPECT_TRUE(QTest::qWaitFor([&] { return listener.connectionCount() == 0; }, kSettleMs));
    const Expected expected = parse(traffic.readAllStandardOutput());
    ASSERT_FALSE(expected.ids.isEmpty());

    // Every id got exactly its own messages, whole and in order, and nothing else did.
    EXPECT_EQ(handedOn.size(), expected.messages.size());
    StationTable reference;
    for (const QByteArray& id : expected.ids) {
        SCOPED_TRACE(id.left(20).toStdString());
        EXPECT_EQ(handedOn.value(id), expected.messages.value(id));
        for (const QByteArray& message : expected.messages.value(id)) {
            reference.apply(message);
        }
    }
    ASSERT_EQ(window.table().rows().size(), reference.rows().size());
    for (const StationRow& row : reference.rows()) {
        const StationRow* shown = rowOf(window.table(), row.cells[kColumnId]);
        ASSERT_NE(shown, nullptr) << row.cells[kColumnId].left(20).toStdString();
        EXPECT_EQ(shown->cells, row.cells);
        EXPECT_EQ(shown->finished, row.finished);
    }

    qint64 worstNs = 0;
    qint64 worstFinishedNs = 0;
    for (auto sent = expected.sentNs.cbegin(); sent != expected.sentNs.cend(); ++sent) {
        ASSERT_TRUE(shownNs.contains(sent.key()));
        const qint64 delay = shownNs.value(sent.key()) - sent.value();
        worstNs = std::max(worstNs, delay);
        if (GetField(sent.key(), "finish") == "true") {
            worstFinishedNs = std::max(worstFinishedNs, delay);
        }
    }
    EXPECT_LE(worstFinishedNs, kMostDelayNs);
    std::printf(
        "hostile traffic (scale %s): %s\n"
        "server peak memory %lld KiB; worst delay of a finished row %.1f ms, of any station "
        "message %.1f ms\n",
        QUILMAR_HOSTILE_SCALE, expected.counts.constData(), peakMemoryKiB(),
        static_cast<double>(worstFinishedNs) / kNsPerMs, static_cast<double>(worstNs) / kNsPerMs);
}

}  // namespace
}  // namespace quilmar
