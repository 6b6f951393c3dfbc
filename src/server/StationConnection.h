#pragma once

#include "server/ServerTexts.h"
#include "server/StationStream.h"

#include <QObject>
#include <QTimer>

#include <chrono>

class QAbstractSocket;
class QTcpSocket;

namespace quilmar {

// An IPv4 station's address is plain IPv4, also where the server listens on IPv6 as well.
Peer PeerOf(const QAbstractSocket& socket);

struct ConnectionTimeouts {
    // A connection that has delivered no whole message by then is not a station, whatever
    // it sent.
    std::chrono::milliseconds firstMessage{std::chrono::seconds(10)};
    // A message still not whole by then never will be.
    std::chrono::milliseconds wholeMessage{std::chrono::seconds(30)};
};

// One station's connection: reads what arrives, cuts it into messages and hands them on in
// the order they arrived. The connection never sends anything.
class TStationConnection : public QObject {
    Q_OBJECT

public:
    // Takes the socket over.
    TStationConnection(QTcpSocket* socket, ConnectionTimeouts timeouts, QObject* parent);

    // Reads what arrived before the owner connected to the signals.
    void start();

    // Reads what the system already holds for this connection, without waiting for the
    // event loop, so a station's message or its close counts before the connection is
    // judged; closed() follows when the station has gone.
    void readWaiting();

    // A whole message has come, so the connection is a station's.
    bool hasDelivered() const { return delivered_; }

    // Closes the connection to make room for another one.
    void evict();

    const Peer& peer() const { return peer_; }

signals:
    void messageReceived(const QByteArray& message);
    void problem(const quilmar::ServerProblem& problem);
    // The connection is over; the owner may delete it.
    void closed();

private:
    void readAvailable();
    void report(const StationStream::Output& output);
    void followMessage();
    void dropMessage();
    void closeFor(const ServerProblem& problem);
    void finish();
    void stop();

    QTcpSocket* socket_;
    Peer peer_;
    StationStream stream_;
    QTimer firstMessageTimer_;
    QTimer wholeMessageTimer_;
    int timedMessage_ = 0;  // the message the whole-message timer runs for
    bool delivered_ = false;
    bool finished_ = false;
};

}  // namespace quilmar
