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

// One station's connection: reads what arrives, cuts it into messages and hands them on in
// the order they arrived. The connection never sends anything.
class TStationConnection : public QObject {
    Q_OBJECT

public:
    // Takes the socket over. A message that cannot be recognised as whole from its bytes is
    // handed on once the station has been silent for quietTime.
    TStationConnection(QTcpSocket* socket, std::chrono::milliseconds quietTime, QObject* parent);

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
    void takeQuietMessage();
    void finish();
    void drop();

    QTcpSocket* socket_;
    QString peer_;
    StationStream stream_;
    QTimer quietTimer_;
    bool finished_ = false;
};

}  // namespace quilmar
