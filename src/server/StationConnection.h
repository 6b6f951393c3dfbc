#pragma once

#include "server/StationStream.h"

#include <QObject>
#include <QTimer>

#include <chrono>

class QAbstractSocket;
class QTcpSocket;

namespace quilmar {

// The station's address and port, as the operator sees them in reports of problems.
QString PeerText(const QAbstractSocket& socket);

struct ConnectionTimeouts {
    // A connection that has sent no id header by then is not a station.
    std::chrono::milliseconds firstId{std::chrono::seconds(10)};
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

    QString peer() const { return peer_; }

signals:
    void messageReceived(const QByteArray& message);
    void problem(const QString& text);
    // The connection is over; the owner may delete it.
    void closed();

private:
    void readAvailable();
    void report(const StationStream::Output& output);
    void followMessage();
    void dropMessage();
    void closeWithoutId();
    void finish();
    void stop();

    QTcpSocket* socket_;
    QString peer_;
    StationStream stream_;
    QTimer firstIdTimer_;
    QTimer wholeMessageTimer_;
    int timedMessage_ = 0;  // the message the whole-message timer runs for
    bool finished_ = false;
};

}  // namespace quilmar
