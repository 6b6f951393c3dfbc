// The monitor server, with its real window and listener and the program's own limits,
// against a hostile or merely slow network played by a process of its own (so the server's
// event loop carries only the server's work, as in the classroom). Mixed traffic runs for
// about half a minute, each attack on the limits of connections for about twenty seconds;
// each prints the server's memory and the worst delay a station saw.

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
constexpr int kMemoryBackMs = 3'000;

qint64 nowNs() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now().time_since_epoch())
        .count();
}

// The process's memory from the system's own count: "VmHWM:" the most it has held,
// "VmRSS:" what it holds now.
qint64 memoryKiB(const QByteArray& entry) {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) {
        return -1;
    }
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith(entry)) {
            return line.mid(entry.size()).trimmed().split(' ').first().toLongLong();
        }
    }
    return -1;
}

qint64 peakMemoryKiB() { return memoryKiB("VmHWM:"); }

// Lets the next peak be that of what follows alone.
void forgetPeakMemory() {
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    if (clear.open(QIODevice::WriteOnly)) {
        clear.write("5");
    }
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

struct Delays {
    qint64 worstNs = 0;
    qint64 worstFinishedNs = 0;
};

// The server's window on a hostile network: plays the traffic and keeps what was handed on.
class HostileTrafficTest : public ::testing::Test {
protected:
    void SetUp() override {
        EnsureRoomForConnections();
        ASSERT_TRUE(listener_.listen(0));
        window_.show();
        // After the window's own handler, so a message's time is that of its row on screen.
        QObject::connect(&listener_, &TStationListener::messageReceived,
                         [this](const QByteArray& message) {
                             shownNs_.insert(message, nowNs());
                             handedOn_[GetField(message, "id")].append(message);
                         });
    }

    void start(QProcess& process, const QString& traffic) const {
        process.start(
            QStringLiteral(QUILMAR_HOSTILE_TRAFFIC),
            {QString::number(listener_.port()), QStringLiteral(QUILMAR_HOSTILE_SCALE), traffic});
        EXPECT_TRUE(process.waitForStarted());
    }

    static QByteArray outputOf(QProcess& process) {
        EXPECT_TRUE(
            QTest::qWaitFor([&] { return process.state() == QProcess::NotRunning; }, kTrafficMs));
        EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
        return process.readAllStandardOutput();
    }

    Expected settle(const QByteArray& output) const {
        EXPECT_TRUE(QTest::qWaitFor([&] { return listener_.connectionCount() == 0; }, kSettleMs));
        return parse(output);
    }

    Expected playMixed() {
        QProcess traffic;
        start(traffic, QStringLiteral("mixed"));
        return settle(outputOf(traffic));
    }

    // The attack from a process of its own, as from other hosts, until the classroom is done.
    Expected playBeside(const QString& attack) {
        QProcess attacker;
        start(attacker, attack);
        QProcess classroom;
        start(classroom, QStringLiteral("clients"));
        const QByteArray expected = outputOf(classroom);
        attacker.closeWriteChannel();
        return settle(expected + outputOf(attacker));
    }

    // Every row as the messages the server had to apply leave it.
    void expectExactRows(const Expected& expected) const {
        StationTable reference;
        for (const QByteArray& id : expected.ids) {
            for (const QByteArray& message : expected.messages.value(id)) {
                reference.apply(message);
            }
        }
        ASSERT_EQ(window_.table().rows().size(), reference.rows().size());
        for (const StationRow& row : reference.rows()) {
            const StationRow* shown = rowOf(window_.table(), row.cells[kColumnId]);
            ASSERT_NE(shown, nullptr) << row.cells[kColumnId].left(20).toStdString();
            EXPECT_EQ(shown->cells, row.cells);
            EXPECT_EQ(shown->finished, row.finished);
        }
    }

    Delays delays(const Expected& expected) const {
        Delays delays;
        for (auto sent = expected.sentNs.cbegin(); sent != expected.sentNs.cend(); ++sent) {
            EXPECT_TRUE(shownNs_.contains(sent.key()));
            const qint64 delay = shownNs_.value(sent.key()) - sent.value();
            delays.worstNs = std::max(delays.worstNs, delay);
            if (GetField(sent.key(), "finish") == "true") {
                delays.worstFinishedNs = std::max(delays.worstFinishedNs, delay);
            }
        }
        return delays;
    }

    TStationListener listener_;
    test::RecordingPromptService prompts_;
    TfrmMain window_{listener_, prompts_};
    QHash<QByteArray, QByteArrayList> handedOn_;
    QHash<QByteArray, qint64> shownNs_;
};

void print(const char* traffic, const Expected& expected, const Delays& delays,
           const QString& memory) {
    std::printf(
        "hostile traffic %s (scale %s): %s\n"
        "server memory %s; worst delay of a finished row %.1f ms, of any station message "
        "%.1f ms\n",
        traffic, QUILMAR_HOSTILE_SCALE, expected.counts.constData(), memory.toUtf8().constData(),
        static_cast<double>(delays.worstFinishedNs) / kNsPerMs,
        static_cast<double>(delays.worstNs) / kNsPerMs);
}

TEST_F(HostileTrafficTest, StationsAreServedExactlyAndInTimeWhateverElseArrives) {
    const Expected expected = playMixed();
    ASSERT_FALSE(expected.ids.isEmpty());

    // Every id got exactly its own messages, whole and in order, and nothing else did.
    EXPECT_EQ(handedOn_.size(), expected.messages.size());
    for (const QByteArray& id : expected.ids) {
        SCOPED_TRACE(id.left(20).toStdString());
        EXPECT_EQ(handedOn_.value(id), expected.messages.value(id));
    }
    expectExactRows(expected);
    const Delays worst = delays(expected);
    EXPECT_LE(worst.worstFinishedNs, kMostDelayNs);
    print("mixed", expected, worst, QStringLiteral("peak %1 KiB").arg(peakMemoryKiB()));
}

// An attack on the limits of connections, beside 30 stations running through the program's own
// monitor client in a process of their own: each station delivers every message of its run, in
// order (a station that connected again repeats its start and latest progress), and ends with its
// exact row.
class HostileAttackTest : public HostileTrafficTest,
                          public ::testing::WithParamInterface<const char*> {};

TEST_P(HostileAttackTest, EveryStationDeliversEveryMessageAndEndsWithItsExactRow) {
    const qint64 idleKiB = memoryKiB("VmRSS:");
    forgetPeakMemory();
    const Expected expected = playBeside(QString::fromLatin1(GetParam()));
    ASSERT_EQ(expected.ids.size(), 30);
    const qint64 peakKiB = peakMemoryKiB();

    EXPECT_EQ(handedOn_.size(), expected.messages.size()) << "the attack made no row";
    for (const QByteArray& id : expected.ids) {
        SCOPED_TRACE(id.toStdString());
        const QByteArrayList handedOn = handedOn_.value(id);
        qsizetype found = 0;
        for (const QByteArray& message : expected.messages.value(id)) {
            found = handedOn.indexOf(message, found);
            ASSERT_GE(found, 0) << GetField(message, "qnum").toStdString();
        }
        EXPECT_EQ(handedOn.last(), expected.messages.value(id).last());
    }
    expectExactRows(expected);
    EXPECT_EQ(window_.table().totals().inProgress, 0);

    // Freed memory goes back to the system once the burst has been over a while.
    QTest::qWait(kMemoryBackMs);
    print(GetParam(), expected, delays(expected),
          QStringLiteral("idle %1 KiB, peak %2 KiB, %3 s after the attack %4 KiB")
              .arg(idleKiB)
              .arg(peakKiB)
              .arg(kMemoryBackMs / 1000)
              .arg(memoryKiB("VmRSS:")));
}

INSTANTIATE_TEST_SUITE_P(Attacks, HostileAttackTest,
                         ::testing::Values("id-headers", "reconnecting", "churn"));

}  // namespace
}  // namespace quilmar
