#include "server/StationListener.h"

#include "server/ServerTexts.h"
#include "server/StationConnection.h"

#include <QTcpSocket>
#include <QTimer>

#include <algorithm>
#include <chrono>

#ifdef Q_OS_UNIX
#include <sys/resource.h>
#endif

namespace quilmar {
namespace {

// The system refused a connection (out of files, for example); Qt then stops accepting
// until told to go on.
constexpr std::chrono::seconds kAcceptRetry{1};

}  // namespace

TStationListener::TStationListener(ListenerLimits limits, QObject* parent)
    : QObject(parent), limits_(limits) {
    connect(&server_, &QTcpServer::newConnection, this, &TStationListener::acceptConnections);
    connect(&server_, &QTcpServer::acceptError, this, &TStationListener::acceptFailed);
}

TStationListener::~TStationListener() { close(); }

bool TStationListener::listen(quint16 port) {
    // A whole classroom may connect at the same moment (the first run of a lesson starts
    // everywhere at once); the system's queue of connections not yet taken must hold them.
    server_.setListenBacklogSize(limits_.maxConnections);
    return server_.listen(QHostAddress::Any, port);
}

void TStationListener::close() {
    server_.close();
    const QList<TStationConnection*> open = connections_.keys();
    connections_.clear();
    connectionsPerAddress_.clear();
    qDeleteAll(open);
}

void TStationListener::acceptConnections() {
    while (QTcpSocket* socket = server_.nextPendingConnection()) {
        if (refused(*socket)) {
            socket->abort();
            socket->deleteLater();
        } else {
            take(socket);
        }
    }
}

bool TStationListener::refused(QTcpSocket& socket) {
    if (connections_.size() >= limits_.maxConnections) {
        emit problem(ConnectionRefusedText(PeerText(socket), connectionCount()));
        return true;
    }
    const int fromAddress = connectionsPerAddress_.value(socket.peerAddress());
    if (fromAddress >= limits_.maxConnectionsPerAddress) {
        emit problem(AddressLimitText(PeerText(socket), fromAddress));
        return true;
    }
    return false;
}

void TStationListener::take(QTcpSocket* socket) {
    auto* connection = new TStationConnection(socket, limits_.timeouts, this);
    connections_.insert(connection, socket->peerAddress());
    ++connectionsPerAddress_[socket->peerAddress()];
    connect(connection, &TStationConnection::messageReceived, this,
            &TStationListener::messageReceived);
    connect(connection, &TStationConnection::problem, this, &TStationListener::problem);
    connect(connection, &TStationConnection::closed, this,
            [this, connection] { forget(connection); });
    connection->start();
}

void TStationListener::acceptFailed() {
    emit problem(AcceptFailedText(server_.errorString()));
    QTimer::singleShot(kAcceptRetry, this, [this] {
        if (server_.isListening()) {
            server_.resumeAccepting();
        }
    });
}

void TStationListener::forget(TStationConnection* connection) {
    const auto found = connections_.constFind(connection);
    if (found == connections_.cend()) {
        return;
    }
    const auto fromAddress = connectionsPerAddress_.find(*found);
    if (--*fromAddress == 0) {
        connectionsPerAddress_.erase(fromAddress);
    }
    connections_.erase(found);
    connection->deleteLater();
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
