/*
 * Plays traffic against a monitor server on a loopback port, each kind from its own 127.0.x.y
 * source addresses. start() picks the mode: mixed starts every part at once (a silent and noisy
 * crowd, floods, churn, oversized and misframed messages, split messages and a classroom of
 * stations); an attack mode runs one pattern without end; clients mode drives MonitorClient
 * instances. Every message the server must apply is logged into record_ through expect(), with
 * send times for the well-behaved stations. Each part that ends raises partsRunning_ and later
 * calls partDone(), which emits finished() when the count is back at zero.
 */
#include "HostileTraffic.h"

#include "MonitorLoad.h"
#include "StationMessages.h"
#include "protocol/MonitorMessage.h"
#include "testing/MonitorClient.h"

#include <QTcpSocket>

#include <algorithm>
#include <memory>

namespace quilmar::test {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

constexpr int kCrowd = 2000;
constexpr int kCrowdAddresses = 8;
constexpr qsizetype kNoiseBytes = 4096;
constexpr auto kNoiseInterval = 1s;
constexpr int kFloods = 4;
constexpr qint64 kFloodBytes = 32LL * 1024 * 1024;
constexpr qint64 kFloodChunk = 64 * 1024;
constexpr auto kChurnTime = 10s;
constexpr int kChurnLanes = 8;  // connections opening at once
constexpr int kLongValueStations = 10;
constexpr qsizetype kLongValue = 60 * 1024;
constexpr qsizetype kValueLimit = 1024;  // what the server keeps of a value
constexpr int kSplitConnections = 6;
constexpr auto kSplitPause = 300ms;
constexpr int kStations = 30;
constexpr int kStationMessages = 21;  // the start message and one per question
constexpr int kStationStagger = 250;  // milliseconds between the stations' starts
constexpr int kShortestPause = 250;
constexpr int kPauseRange = 500;
constexpr int kIdHeaderConnections = 1037;
constexpr int kIdHeaderAddresses = 17;
constexpr int kReconnecting = 2000;
constexpr int kReconnectingAddresses = 40;
// Each second a burst of more connections than the server keeps open, each closed as soon as
// it is up.
constexpr int kChurnBurst = 1500;
constexpr auto kChurnInterval = 1s;
constexpr quint32 kFirstNewAddress = (127U << 24) | (16U << 16) | 1U;  // 127.16.0.1
constexpr quint32 kNewAddresses = 1U << 20;
constexpr int kFewestQuestions = 5;
constexpr int kQuestionRange = 16;
// A testing window closes the connection about a second after the last message.
constexpr auto kCloseAfterLastMessage = 1s;

// For example host(2, 3) is 127.0.2.3. The network number tells the kinds apart: 1 stations, 2
// crowd, 3 floods, 4 churn, 5 malformed messages, 6 splits, 7 id headers, 8 reconnecting.
QHostAddress host(int network, int number) {
    return QHostAddress(QStringLiteral("127.0.%1.%2").arg(network).arg(number));
}

// Nanoseconds of the steady clock, the clock the server's test also uses for the time each message
// shows.
qint64 nowNs() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now().time_since_epoch())
        .count();
}

// Only values are cut to what the server keeps, and names stay whole, so a message built from the
// result is the one the server should apply.
Fields cut(Fields fields) {
    for (auto& field : fields) {
        field.second.truncate(kValueLimit);
    }
    return fields;
}

// The id comes first and the name second, which misplacedFraming() relies on when it edits
// fields[1].
Fields startFields(const QByteArray& id, const QByteArray& qnum = "0") {
    return {{"id", id},        {"name", "Hostile"}, {"test", "Demo"}, {"time", "00:00:00"},
            {"qtotal", "200"}, {"qnum", qnum},      {"truenum", "0"}};
}

Fields progressFields(const QByteArray& id, const QByteArray& qnum) {
    Fields fields = startFields(id, qnum);
    fields.emplace_back("finish", "false");
    return fields;
}

struct Misplaced {
    QByteArray bytes;
    QByteArray applied;  // the message the server takes from them; empty when none
};

constexpr int kMisplacedVariants = 5;

// Each variant uses its own qnum, 1 to 5, so its message differs from the station's start (qnum 0)
// and last (qnum 9). Variant 0, with a stray 0x04 in the name, is applied whole. Variant 1, a 0x03
// inside the name, and variant 2, qnum without its 0x04, are dropped. Variant 3 is applied and its
// trailing bytes dropped, and variant 4 is applied after the leading junk.
QList<Misplaced> misplacedFraming(const QByteArray& id) {
    Fields nameWithNameEnd = progressFields(id, "1");
    nameWithNameEnd[1].second = "Iv\x04=anov";
    Fields nameWithFieldStart = progressFields(id, "2");
    // The literal is split because a hex escape takes every hex digit after it, so "\x03anov"
    // would read as 0x03a.
    nameWithFieldStart[1].second =
        "Iv\x03"
        "anov";
    QByteArray withoutNameEnd = Wire(progressFields(id, "3"));
    withoutNameEnd.replace("\x03qnum\x04=", "\x03qnum=");
    const QByteArray doubled = Wire(progressFields(id, "4"));
    const QByteArray afterJunk = Wire(progressFields(id, "5"));
    return {
        {Wire(nameWithNameEnd), Wire(nameWithNameEnd)},
        {Wire(nameWithFieldStart), {}},
        {withoutNameEnd, {}},
        {doubled + "\x03\x03\x04", doubled},
        {"\x04\x04=" + afterJunk, afterJunk},
    };
}

}  // namespace

THostileTraffic::THostileTraffic(quint16 port, double scale, int crowdLimit, Traffic traffic)
    : port_(port), scale_(scale), crowdLimit_(crowdLimit), traffic_(traffic) {
    // Noise goes out once per tick of this timer, which only startCrowd() starts.
    connect(&noiseTimer_, &QTimer::timeout, this, &THostileTraffic::sendNoise);
}

void THostileTraffic::start() {
    if (traffic_ == Traffic::Clients) {
        startClients();
        return;
    }
    if (traffic_ != Traffic::Mixed) {
        startAttack();
        return;
    }
    startCrowd();
    startFloods();
    startChurn();
    sendLongValues();
    sendMisplacedFraming();
    sendEmptyId();
    startSplits();
    startStations();
}

// The socket belongs to this object and is bound to the given source, so the server sees that
// address. The call returns before the connection is up.
QTcpSocket* THostileTraffic::open(const QHostAddress& from) {
    auto* socket = new QTcpSocket(this);
    socket->bind(from);
    socket->connectToHost(QHostAddress::LocalHost, port_);
    return socket;
}

// ids keeps each id in order of first appearance, and each id's list keeps the order in which the
// server must apply its messages. An empty id is a key like any other.
void THostileTraffic::expect(const QByteArray& id, const QByteArray& message) {
    if (!record_.expected.contains(id)) {
        record_.ids.append(id);
    }
    record_.expected[id].append(message);
}

// The flush pushes the bytes out at once, so the recorded time is close to when they left. Times
// are keyed by the message bytes.
void THostileTraffic::sendTimed(QTcpSocket* socket, const QByteArray& message) {
    socket->write(message);
    socket->flush();
    record_.sentNs.insert(message, nowNs());
}

// Connections that never name a station: half of them silent, half sending random bytes.
void THostileTraffic::startCrowd() {
    record_.crowd = std::min(crowdLimit_, static_cast<int>(kCrowd * scale_));
    for (int connection = 0; connection < record_.crowd; ++connection) {
        QTcpSocket* socket = open(host(2, 1 + connection % kCrowdAddresses));
        if (connection % 2 == 1) {
            noisy_.append(socket);
        }
    }
    noiseTimer_.start(kNoiseInterval);
}

void THostileTraffic::sendNoise() {
    // One buffer is refilled for each socket, so each socket gets different bytes, and the
    // generator's fixed seed makes runs repeat. Sockets still connecting, or dropped by the
    // server, are skipped.
    QByteArray noise(kNoiseBytes, Qt::Uninitialized);
    for (QTcpSocket* socket : std::as_const(noisy_)) {
        if (socket->state() != QAbstractSocket::ConnectedState) {
            continue;
        }
        std::generate(noise.begin(), noise.end(), [this] { return static_cast<char>(random_()); });
        socket->write(noise);
    }
}

// Bytes without a single boundary, half of them after an id header.
void THostileTraffic::startFloods() {
    // Each of the four floods writes 32 MiB times scale from 127.0.3.1. A 64 KiB chunk goes out,
    // on connecting and after each write, only while less than a chunk is waiting, so little piles
    // up in the socket. Floods 0 and 2 begin with an id header that never ends. None of them is
    // passed to expect(), so no row may come of them.
    const auto total = static_cast<qint64>(kFloodBytes * scale_);
    for (int flood = 0; flood < kFloods; ++flood) {
        QTcpSocket* socket = open(host(3, 1));
        auto written = std::make_shared<qint64>(0);
        const QByteArray chunk(kFloodChunk, 'x');
        const auto more = [socket, written, chunk, total] {
            if (*written < total && socket->bytesToWrite() < kFloodChunk) {
                *written += socket->write(chunk);
            }
        };
        connect(socket, &QTcpSocket::connected, this, [socket, flood, more] {
            if (flood % 2 == 0) {
                socket->write("\x03id\x04=FLOOD-" + QByteArray::number(flood));
            }
            more();
        });
        connect(socket, &QTcpSocket::bytesWritten, this, more);
    }
}

// Connections opened and closed as fast as they go, a few at a time.
void THostileTraffic::startChurn() {
    // Eight lanes each open one connection at a time until a shared deadline ten seconds on, and
    // each lane counts as a part.
    const Clock::time_point until = Clock::now() + kChurnTime;
    for (int lane = 0; lane < kChurnLanes; ++lane) {
        ++partsRunning_;
        churn(until);
    }
}

void THostileTraffic::churn(Clock::time_point until) {
    if (Clock::now() >= until) {
        partDone();
        return;
    }
    QTcpSocket* socket = open(host(4, 1));
    // Both a connection and an error lead here. Cutting this object's connections first keeps the
    // abort from calling this again, and the next connection opens from the event loop, not from
    // inside this socket's signal.
    const auto next = [this, socket, until] {
        socket->disconnect(this);
        socket->abort();
        socket->deleteLater();
        ++record_.churned;
        QTimer::singleShot(0, this, [this, until] { churn(until); });
    };
    connect(socket, &QTcpSocket::connected, this, next);
    connect(socket, &QTcpSocket::errorOccurred, this, next);
}

// Valid start messages whose every field, the id included, is 60 KB long.
void THostileTraffic::sendLongValues() {
    for (int station = 0; station < kLongValueStations; ++station) {
        Fields fields;
        for (const auto& [name, value] : startFields("BIG-" + QByteArray::number(station))) {
            // For example, station 4 gets "BIG-4" followed by 61,440 'q' bytes as its id. The
            // server keeps that as "BIG-4" and 1,019 'q' bytes, 1,024 in all.
            fields.emplace_back(name, value + QByteArray(kLongValue, "bq0"[station % 3]));
        }
        const Fields kept = cut(fields);
        expect(kept.front().second, Wire(kept));
        open(host(5, 1))->write(Wire(fields));
    }
}

// 0x03 and 0x04 where they do not belong, each between two good messages of its station.
void THostileTraffic::sendMisplacedFraming() {
    for (int variant = 0; variant < kMisplacedVariants; ++variant) {
        const QByteArray id = "MIS-" + QByteArray::number(variant);
        // Each station uses one variant, on its own connection, sent in a single write between its
        // start and last messages.
        const Misplaced misplaced = misplacedFraming(id)[variant];
        const QByteArray start = Wire(startFields(id));
        const QByteArray last = Wire(progressFields(id, "9"));
        expect(id, start);
        if (!misplaced.applied.isEmpty()) {
            expect(id, misplaced.applied);
        }
        expect(id, last);
        open(host(5, 2))->write(start + misplaced.bytes + last);
    }
}

// A message whose id is present but empty keeps the row with the empty ID.
void THostileTraffic::sendEmptyId() {
    const QByteArray start = Wire(startFields(""));
    // This is not the same as Misplaced::applied, where an empty value means no message at all.
    expect("", start);
    open(host(5, 3))->write(start);
}

// A progress message split at every byte position, 300 ms between the two parts; the
// positions are shared out between a few connections so the whole takes seconds.
void THostileTraffic::startSplits() {
    // Connection c covers positions c+1, c+7, c+13 and so on, up to the message's length, with 300
    // ms between the two parts of each split.
    for (int connection = 0; connection < kSplitConnections; ++connection) {
        const QByteArray id = "SPLIT-" + QByteArray::number(connection);
        QTcpSocket* socket = open(host(6, 1));
        const QByteArray start = Wire(startFields(id));
        expect(id, start);
        socket->write(start);
        ++partsRunning_;
        splitFrom(socket, id, 1 + connection);
    }
}

void THostileTraffic::splitFrom(QTcpSocket* socket, const QByteArray& id, int position) {
    // The qnum is the position, so each split message is different. Splitting stops once the
    // position reaches the size, since the second part would then be empty.
    const QByteArray message = Wire(progressFields(id, QByteArray::number(position)));
    if (position >= message.size()) {
        partDone();
        return;
    }
    expect(id, message);
    socket->write(message.left(position));
    QTimer::singleShot(kSplitPause, this, [this, socket, id, position, message] {
        // The rest of one message and the head of the next go out back to back, with no pause
        // between them.
        socket->write(message.mid(position));
        splitFrom(socket, id, position + kSplitConnections);
    });
}

// The classroom: each station from its own address, starting one after another, answering
// at a pace of its own.
void THostileTraffic::startStations() {
    // 30 stations of 21 messages each, with each message's id taken from the message itself.
    // Station s connects from 127.0.1.(s+1) and starts s × 250 ms after connecting, so the last
    // starts 7.25 s after.
    LoadPlan plan;
    plan.stations = kStations;
    plan.messages = kStationMessages;
    for (int station = 0; station < kStations; ++station) {
        const QByteArrayList messages = StationMessages(plan, station);
        for (const QByteArray& message : messages) {
            expect(GetField(message, "id"), message);
        }
        QTcpSocket* socket = open(host(1, 1 + station));
        ++partsRunning_;
        // As a testing station does, the start message goes once the connection is up.
        connect(socket, &QTcpSocket::connected, this, [this, socket, messages, station] {
            QTimer::singleShot(station * kStationStagger, this,
                               [this, socket, messages] { stationStep(socket, messages, 0); });
        });
    }
}

void THostileTraffic::stationStep(QTcpSocket* socket, const QByteArrayList& messages, int next) {
    if (next == messages.size()) {
        partDone();
        return;
    }
    sendTimed(socket, messages[next]);
    // A pause of 250 to 749 ms follows every message, the last one included, before the part ends.
    // The socket stays open.
    const int pause = kShortestPause + static_cast<int>(random_() % kPauseRange);
    QTimer::singleShot(pause, this,
                       [this, socket, messages, next] { stationStep(socket, messages, next + 1); });
}

// An attack on the limits of connections; it goes on until the process is told to stop.
void THostileTraffic::startAttack() {
    // Each count is scaled and capped by crowdLimit_. No attack calls partDone(), so finished() is
    // never emitted.
    const auto scaled = [this](int count) {
        return std::min(crowdLimit_, static_cast<int>(count * scale_));
    };
    switch (traffic_) {
        case Traffic::IdHeaders:
            record_.crowd = scaled(kIdHeaderConnections);
            for (int connection = 0; connection < record_.crowd; ++connection) {
                keepOpen(host(7, 1 + connection % kIdHeaderAddresses), "\x03id\x04=");
            }
            break;
        case Traffic::Reconnecting:
            // 2,000 connections over 40 addresses, sending nothing at all.
            record_.crowd = scaled(kReconnecting);
            for (int connection = 0; connection < record_.crowd; ++connection) {
                keepOpen(host(8, 1 + connection % kReconnectingAddresses), {});
            }
            break;
        case Traffic::Churn:
            connect(&churnTimer_, &QTimer::timeout, this,
                    [this, burst = scaled(kChurnBurst)] { churnFromNewAddresses(burst); });
            churnTimer_.start(kChurnInterval);
            break;
        // Not reached from start(), which handles these modes itself.
        case Traffic::Mixed:
        case Traffic::Clients:
            break;
    }
}

void THostileTraffic::keepOpen(const QHostAddress& from, const QByteArray& greeting) {
    QTcpSocket* socket = open(from);
    if (!greeting.isEmpty()) {
        connect(socket, &QTcpSocket::connected, this,
                [socket, greeting] { socket->write(greeting); });
    }
    // A connection closed by the server can raise both an error and a disconnect. Cutting this
    // object's connections in the first one keeps the second from opening a duplicate, and the
    // replacement reuses the same address and greeting.
    const auto again = [this, socket, from, greeting] {
        socket->disconnect(this);
        socket->deleteLater();
        ++record_.churned;
        QTimer::singleShot(0, this, [this, from, greeting] { keepOpen(from, greeting); });
    };
    connect(socket, &QTcpSocket::disconnected, this, again);
    connect(socket, &QTcpSocket::errorOccurred, this, again);
}

// Every connection from an address not used before, closed as soon as it is up.
void THostileTraffic::churnFromNewAddresses(int burst) {
    for (int connection = 0; connection < burst; ++connection) {
        // The modulo applies before the addition. At 1,500 a second the addresses wrap after about
        // 699 seconds.
        QTcpSocket* socket = open(QHostAddress(kFirstNewAddress + newAddress_++ % kNewAddresses));
        const auto close = [this, socket] {
            socket->disconnect(this);
            socket->abort();
            socket->deleteLater();
            ++record_.churned;
        };
        connect(socket, &QTcpSocket::connected, this, close);
        connect(socket, &QTcpSocket::errorOccurred, this, close);
    }
}

// The classroom through the program's own client, each run of its own length; all from
// 127.0.0.1, as the client does not choose its address.
void THostileTraffic::startClients() {
    for (int station = 0; station < kStations; ++station) {
        const QByteArray id = "CLIENT-" + QByteArray::number(station);
        // 5 to 20 questions, as 5 plus a remainder of 0 to 15.
        const int questions = kFewestQuestions + static_cast<int>(random_() % kQuestionRange);
        auto run =
            std::make_shared<MonitorRun>(MonitorRun{id, "Hostile", "Demo", 0, questions, 0, 0});
        expect(id, StartMessage(*run));
        // The client reads the shared run through the lambda, so it always sees the counts as
        // clientStep() changes them.
        auto* client = new MonitorClient([run] { return *run; }, this);
        ++partsRunning_;
        QTimer::singleShot(station * kStationStagger, this, [this, client, run] {
            client->open("127.0.0.1", port_);
            clientStep(client, run);
        });
    }
}

// Once every question is shown, the client is closed after the pause and the part ends.
void THostileTraffic::clientStep(MonitorClient* client, std::shared_ptr<MonitorRun> run) {
    if (run->shownCount == run->questionCount) {
        QTimer::singleShot(kCloseAfterLastMessage, this, [this, client] {
            client->close();
            partDone();
        });
        return;
    }
    const int pause = kShortestPause + static_cast<int>(random_() % kPauseRange);
    QTimer::singleShot(pause, this, [this, client, run] {
        ++run->shownCount;
        // On average half the answers count as right, and each answer adds 1 to 60 seconds.
        run->rightCount += static_cast<int>(random_() % 2);
        run->elapsedSeconds += 1 + static_cast<int>(random_() % 60);
        const QByteArray message = ProgressMessage(*run);
        expect(run->stationId, message);
        // The send time is recorded here, just before sendProgress(), because the client does the
        // writing.
        record_.sentNs.insert(message, nowNs());
        client->sendProgress(*run);
        clientStep(client, run);
    });
}

void THostileTraffic::partDone() {
    // Only parts that end raise the count, so the crowd and flood sockets stay open after
    // finished(). The noise stops with it.
    if (--partsRunning_ == 0) {
        noiseTimer_.stop();
        emit finished();
    }
}

}  // namespace quilmar::test
