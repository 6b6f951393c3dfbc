// The monitor server under a classroom's load: 500 stations send 20 messages each over
// loopback to the real window (offscreen), from the first byte sent to the last row
// updated. The floor is the same load read and thrown away by a bare socket server, so the
// ratio shows what the server's own work costs on top of the network. Every iteration checks
// that each station's final row is exactly what its last message says.
//
// Beside it, the station table alone takes 100 000 messages spread over 10 and over 10 000
// rows: the cost of a message must not grow with the number of rows.

#include "MonitorLoad.h"
#include "RatioReporter.h"
#include "protocol/MonitorMessage.h"
#include "server/StationListener.h"
#include "server/StationTable.h"
#include "server/ui/TfrmMain.h"
#include "widgets/QtPromptService.h"
#include "widgets/Theme.h"

#include <QApplication>
#include <QEventLoop>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

#include <sys/resource.h>

#include <chrono>
#include <functional>

#include <benchmark/benchmark.h>

namespace {

using namespace quilmar;
using Clock = TMonitorLoad::Clock;

constexpr int kStations = 500;
constexpr int kMessages = 20;
constexpr qint64 kTotalMessages = qint64{kStations} * kMessages;
constexpr std::chrono::seconds kGiveUp{60};

LoadPlan plan(quint16 port) {
    LoadPlan plan;
    plan.stations = kStations;
    plan.messages = kMessages;
    plan.port = port;
    return plan;
}

// Runs the event loop until done() holds or the time is up; false on time-out.
template <typename Done>
bool runUntil(Done done) {
    QEventLoop loop;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (done()) {
            loop.quit();
        }
    });
    poll.start(1);
    QTimer::singleShot(kGiveUp, &loop, &QEventLoop::quit);
    loop.exec();
    return done();
}

double peakMemoryMiB() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;  // kilobytes on Linux
}

bool everyFinalRowIsRight(const StationTable& table, const LoadPlan& load) {
    if (table.rows().size() != kStations) {
        return false;
    }
    for (const StationRow& row : table.rows()) {
        const int station = row.cells[kColumnId].mid(3).toInt() - 1;  // "PC-007"
        StationRow expected;
        UpdateRow(StationMessages(load, station).last(), expected);
        if (row.cells != expected.cells || !row.finished) {
            return false;
        }
    }
    return true;
}

// Plays the whole load against the port and measures from its first byte to lastArrival,
// once arrived() holds; messages per second come out as items_per_second. False (the run
// skipped) when not everything arrived in time.
bool playLoad(benchmark::State& state, quint16 port, const std::function<bool()>& arrived,
              const Clock::time_point& lastArrival) {
    TMonitorLoad load(plan(port));
    load.start();
    if (!runUntil([&] { return arrived() && load.isFinished(); }) || !load.errors().isEmpty()) {
        state.SkipWithError("not everything the stations sent arrived in time");
        return false;
    }
    state.SetIterationTime(
        std::chrono::duration<double>(lastArrival - load.firstByteTime()).count());
    state.SetItemsProcessed(state.items_processed() + kTotalMessages);
    return true;
}

void BM_ServerUnderLoad(benchmark::State& state) {
    QtPromptService prompts(QStringLiteral("Quilmar 2 - Сервер"));
    for (auto _ : state) {
        // Every station of the load comes from the same address.
        TStationListener listener({.maxConnectionsPerAddress = kStations});
        listener.listen(0);
        TfrmMain window(listener, prompts);
        window.show();
        qint64 applied = 0;
        Clock::time_point lastApplied;
        QObject::connect(&listener, &TStationListener::messageReceived, [&] {
            ++applied;
            lastApplied = Clock::now();
        });
        if (!playLoad(
                state, listener.port(), [&] { return applied == kTotalMessages; }, lastApplied)) {
            return;
        }
        if (!everyFinalRowIsRight(window.table(), plan(listener.port()))) {
            state.SkipWithError("a station's final row is not what it sent last");
            return;
        }
    }
    state.counters["peak_memory_MiB"] = peakMemoryMiB();
}

// The same bytes over the same loopback, read and thrown away.
void BM_LoopbackFloor(benchmark::State& state) {
    qint64 expectedBytes = 0;
    for (int station = 0; station < kStations; ++station) {
        for (const QByteArray& message : StationMessages(plan(0), station)) {
            expectedBytes += message.size();
        }
    }
    for (auto _ : state) {
        QTcpServer server;
        server.setListenBacklogSize(ListenerLimits{}.maxConnections);
        server.listen(QHostAddress::Any, 0);
        qint64 received = 0;
        Clock::time_point lastByte;
        QObject::connect(&server, &QTcpServer::newConnection, [&] {
            while (QTcpSocket* socket = server.nextPendingConnection()) {
                QObject::connect(socket, &QTcpSocket::readyRead, [&, socket] {
                    received += socket->readAll().size();
                    lastByte = Clock::now();
                });
            }
        });
        if (!playLoad(
                state, server.serverPort(), [&] { return received == expectedBytes; }, lastByte)) {
            return;
        }
    }
}

constexpr int kTableMessages = 100'000;
constexpr int kFewRows = 10;
constexpr int kManyRows = 10'000;

// Messages that walk every row in turn, each answering one more question.
QByteArrayList tableMessages(int rows) {
    QByteArrayList messages;
    messages.reserve(kTableMessages);
    for (int message = 0; message < kTableMessages; ++message) {
        MonitorRun run;
        run.stationId = "PC-" + QByteArray::number(message % rows);
        run.userName = "Student";
        run.testName = "Demo";
        run.questionCount = 20;
        run.shownCount = message / rows % 21;
        run.rightCount = run.shownCount / 2;
        messages.append(ProgressMessage(run));
    }
    return messages;
}

void BM_TableMessages(benchmark::State& state) {
    const auto rows = static_cast<int>(state.range(0));
    const QByteArrayList messages = tableMessages(rows);
    StationTable table(nullptr, rows);
    for (int row = 0; row < rows; ++row) {
        table.apply(messages[row]);
    }
    for (auto _ : state) {
        for (const QByteArray& message : messages) {
            benchmark::DoNotOptimize(table.apply(message));
        }
    }
    if (table.rows().size() != rows) {
        state.SkipWithError("the messages did not fill every row");
    }
    state.SetItemsProcessed(state.iterations() * kTableMessages);
}

// A run is named with its options.
constexpr char kServerRun[] = "BM_ServerUnderLoad/iterations:5/manual_time";
constexpr char kFloorRun[] = "BM_LoopbackFloor/iterations:5/manual_time";
constexpr char kFewRowsRun[] = "BM_TableMessages/10/iterations:5";
constexpr char kManyRowsRun[] = "BM_TableMessages/10000/iterations:5";
BENCHMARK(BM_TableMessages)
    ->Arg(kFewRows)
    ->Arg(kManyRows)
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ServerUnderLoad)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoopbackFloor)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    UseProgramFont();
    return quilmar::bench::RunWithRatios(
        argc, argv,
        {{"server: messages per second against the loopback floor",
          {kServerRun, "items_per_second"},
          {kFloorRun, "items_per_second"}},
         {"server: cost of a message with 10 000 rows against 10 rows",
          {kManyRowsRun, ""},
          {kFewRowsRun, ""}}});
}
