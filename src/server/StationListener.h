#pragma once

#include "server/StationConnection.h"

#include <QHash>
#include <QHostAddress>
#include <QObject>
#include <QTcpServer>
#include <QTimer>

#include <optional>

namespace quilmar {

// One computer may run a few stations (and a teacher's tests), never a classroom's worth;
// beyond this it cannot take the room every other station needs.
inline constexpr int kMaxConnectionsPerAddress = 64;

struct ListenerLimits {
    int maxConnections = 1024;
    int maxConnectionsPerAddress = kMaxConnectionsPerAddress;
    ConnectionTimeouts timeouts{};
};

// Listens for the stations on every local address and hands on each message they send, in
// the order of arrival. Connections are bounded in number, in all and per remote address.
// At the bound a newcomer takes the place of the connection that has waited longest without
// delivering a whole message; only when every open connection has delivered one is the
// newcomer refused. Problems of single connections are reported and never stop the listener.
class TStationListener : public QObject {
    Q_OBJECT

public:
    explicit TStationListener(ListenerLimits limits = {}, QObject* parent = nullptr);
    ~TStationListener() override;

    // False when the port cannot be opened; then see serverError() and errorString().
    bool listen(quint16 port);
    bool isListening() const { return server_.isListening(); }
    void close();

    QAbstractSocket::SocketError serverError() const { return server_.serverError(); }
    QString errorString() const { return server_.errorString(); }
    quint16 port() const { return server_.serverPort(); }
    int connectionCount() const { return static_cast<int>(connections_.size()); }

signals:
    void messageReceived(const QByteArray& message);
    void problem(const quilmar::ServerProblem& problem);

private:
    void acceptConnections();
    void beginTurn();
    std::optional<ServerProblem> refusal(const QTcpSocket& socket);
    bool makeRoom();
    TStationConnection* longestWaiting() const;
    bool sweepClosed();
    void take(QTcpSocket* socket);
    void acceptFailed();
    void forget(TStationConnection* connection);

    const ListenerLimits limits_;
    QTcpServer server_;
    QList<TStationConnection*> connections_;  // in the order they were taken
    QHash<QHostAddress, int> connectionsPerAddress_;
    int takenThisTurn_ = 0;
    bool sweptThisTurn_ = false;
    QTimer memoryTimer_;
};

// Lets the process hold every connection the listener accepts (where the system's default
// limit of open files is lower).
void EnsureRoomForConnections();

}  // namespace quilmar
