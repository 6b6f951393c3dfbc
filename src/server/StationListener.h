#pragma once

#include <QObject>
#include <QSet>
#include <QTcpServer>

#include <chrono>

namespace quilmar {

class TStationConnection;

struct ListenerLimits {
    int maxConnections = 1024;
    // How long a station must stay silent before a message that cannot be recognised as
    // whole from its bytes (a start message, which has no finish field) counts as whole.
    std::chrono::milliseconds quietTime{50};
};

// Listens for the stations on every local address and hands on each message they send, in
// the order of arrival. Connections are bounded in number; problems of single connections
// are reported as texts and never stop the listener.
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
    void problem(const QString& text);

private:
    void acceptConnections();
    void acceptFailed();
    void forget(TStationConnection* connection);

    const ListenerLimits limits_;
    QTcpServer server_;
    QSet<TStationConnection*> connections_;
};

// Lets the process hold every connection the listener accepts (where the system's default
// limit of open files is lower).
void EnsureRoomForConnections();

}  // namespace quilmar
