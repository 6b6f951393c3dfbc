#include "server/StationListener.h"

#include "server/ServerTexts.h"
#include "server/StationConnection.h"

#include <QTcpSocket>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <utility>

#ifdef Q_OS_UNIX
#include <sys/resource.h>
#endif
#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace quilmar {
namespace {

// The system refused a connection (out of files, for example); Qt then stops accepting
// until told to go on.
constexpr std::chrono::seconds kAcceptRetry{1};
// A burst of connections leaves freed memory behind; once the burst has been over this long,
// it goes back to the system.
constexpr std::chrono::seconds kQuietBeforeGivingBack{2};
// Connections are taken a batch per turn of the event loop: those closed in a turn are only
// deleted once it is over, so a flood of short connections must not make a turn endless.
constexpr int kTakenPerTurn = 64;
// As long as Linux allows by default (net.core.somaxconn).
constexpr int kListenQueue = 4096;

void giveFreedMemoryBack() {
#ifdef __GLIBC__
    malloc_trim(0);
#endif
}

}  // namespace

TStationListener::TStationListener(ListenerLimits limits, QObject* parent)
    : QObject(parent), limits_(limits) {
    memoryTimer_.setSingleShot(true);
    memoryTimer_.setInterval(kQuietBeforeGivingBack);
    connect(&memoryTimer_, &QTimer::timeout, this, &giveFreedMemoryBack);
    server_.setMaxPendingConnections(kTakenPerTurn);
    connect(&server_, &QTcpServer::newConnection, this, &TStationListener::acceptConnections);
    connect(&server_, &QTcpServer::acceptError, this, &TStationListener::acceptFailed);
}

TStationListener::~TStationListener() { close(); }

bool TStationListener::listen(quint16 port) {
    // A whole classroom may connect at the same moment (the first run of a lesson starts
    // everywhere at once), beside a flood of connections that come and go; the system's queue
    // of connections not yet taken must hold them all, or a station's connection waits
    // seconds for the system to try again.
    server_.setListenBacklogSize(std::max(limits_.maxConnections, kListenQueue));
    return server_.listen(QHostAddress::Any, port);
}

void TStationListener::close() {
    server_.close();
    const QList<TStationConnection*> open = std::exchange(connections_, {});
    connectionsPerAddress_.clear();
    qDeleteAll(open);
}

// The connections beyond a turn's batch wait in Qt's queue, which stops accepting from the
// system once it holds a batch, until the next turn takes them.
void TStationListener::acceptConnections() {
    while (takenThisTurn_ < kTakenPerTurn) {
        QTcpSocket* socket = server_.nextPendingConnection();
        if (socket == nullptr) {
            return;
        }
        if (takenThisTurn_++ == 0) {
            QTimer::singleShot(0, this, &TStationListener::beginTurn);
        }
        if (const std::optional<ServerProblem> refused = refusal(*socket)) {
            emit problem(*refused);
            socket->abort();
            socket->deleteLater();
        } else {
            take(socket);
        }
    }
}

void TStationListener::beginTurn() {
    takenThisTurn_ = 0;
    sweptThisTurn_ = false;
    acceptConnections();
}

std::optional<ServerProblem> TStationListener::refusal(const QTcpSocket& socket) {
    const Peer peer = PeerOf(socket);
    const auto fromAddress = [&] { return connectionsPerAddress_.value(peer.address); };
    if (fromAddress() >= limits_.maxConnectionsPerAddress &&
        (!sweepClosed() || fromAddress() >= limits_.maxConnectionsPerAddress)) {
        return AddressLimitProblem(peer, fromAddress());
    }
    if (!makeRoom()) {
        return ConnectionRefusedProblem(peer, connectionCount());
    }
    return std::nullopt;
}

// A connection is judged on what the system holds for it now: a station whose message has
// arrived keeps its place, and one that has gone gives its place up.
bool TStationListener::makeRoom() {
    while (connections_.size() >= limits_.maxConnections) {
        TStationConnection* waiting = longestWaiting();
        if (waiting == nullptr) {
            if (!sweepClosed()) {
                return false;
            }
            continue;
        }
        waiting->readWaiting();
        if (connections_.contains(waiting) && !waiting->hasDelivered()) {
            waiting->evict();
        }
    }
    return true;
}

TStationConnection* TStationListener::longestWaiting() const {
    const auto found = std::find_if(
        connections_.cbegin(), connections_.cend(),
        [](const TStationConnection* connection) { return !connection->hasDelivered(); });
    return found == connections_.cend() ? nullptr : *found;
}

// Looks for stations that have gone at most once per batch of newcomers, so a flood of them
// cannot make the server read every connection for each one.
bool TStationListener::sweepClosed() {
    if (std::exchange(sweptThisTurn_, true)) {
        return false;
    }
    const qsizetype before = connections_.size();
    // A connection that closes is deleted only later, so the copy stays valid.
    for (TStationConnection* connection : QList(connections_)) {
        connection->readWaiting();
    }
    return connections_.size() < before;
}

void TStationListener::take(QTcpSocket* socket) {
    auto* connection = new TStationConnection(socket, limits_.timeouts, this);
    connections_.append(connection);
    ++connectionsPerAddress_[connection->peer().address];
    connect(connection, &TStationConnection::messageReceived, this,
            &TStationListener::messageReceived);
    connect(connection, &TStationConnection::problem, this, &TStationListener::problem);
    connect(connection, &TStationConnection::closed, this,
            [this, connection] { forget(connection); });
    connection->start();
}

void TStationListener::acceptFailed() {
    emit problem(AcceptFailedProblem(server_.errorString()));
    QTimer::singleShot(kAcceptRetry, this, [this] {
        if (server_.isListening()) {
            server_.resumeAccepting();
        }
    });
}

void TStationListener::forget(TStationConnection* connection) {
    if (!connections_.removeOne(connection)) {
        return;
    }
    const auto fromAddress = connectionsPerAddress_.find(connection->peer().address);
    if (--*fromAddress == 0) {
        connectionsPerAddress_.erase(fromAddress);
    }
    connection->deleteLater();
    memoryTimer_.start();
}

void EnsureRoomForConnections() {
#ifdef Q_OS_UNIX
    // Room for every connection, the listening socket and the program's own files.
    constexpr rlim_t kFilesNeeded = ListenerLimits{}.maxConnections + 256;
    rlimit limit{};
    if (getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur < kFilesNeeded) {
        limit.rlim_cur =
            limit.rlim_max == RLIM_INFINITY ? kFilesNeeded : std::min(kFilesNeeded, limit.rlim_max);
        setrlimit(RLIMIT_NOFILE, &limit);
    }
#endif
}

}  // namespace quilmar
