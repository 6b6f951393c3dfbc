#include "server/StationConnection.h"

#include "server/ServerTexts.h"

#include <QTcpSocket>

namespace quilmar {

QString PeerText(const QAbstractSocket& socket) {
    return QStringLiteral("%1:%2").arg(socket.peerAddress().toString()).arg(socket.peerPort());
}

TStationConnection::TStationConnection(QTcpSocket* socket, std::chrono::milliseconds quietTime,
                                       QObject* parent)
    : QObject(parent), socket_(socket), peer_(PeerText(*socket)) {
    socket_->setParent(this);
    // Qt reads no further from the system while this much is waiting, so a flooding
    // station is held back by TCP itself.
    socket_->setReadBufferSize(StationStream::kMaxPendingBytes);
    quietTimer_.setSingleShot(true);
    quietTimer_.setInterval(quietTime);
    connect(&quietTimer_, &QTimer::timeout, this, &TStationConnection::takeQuietMessage);
    connect(socket_, &QTcpSocket::readyRead, this, &TStationConnection::readAvailable);
    connect(socket_, &QTcpSocket::disconnected, this, &TStationConnection::finish);
}

// A station may have sent everything and gone before it was taken on.
void TStationConnection::start() {
    if (socket_->state() == QAbstractSocket::ConnectedState) {
        readAvailable();
    } else {
        finish();
    }
}

void TStationConnection::readAvailable() {
    if (finished_) {
        return;
    }
    for (const QByteArray& message : stream_.feed(socket_->readAll())) {
        emit messageReceived(message);
    }
    if (stream_.overflowed()) {
        drop();
    } else if (stream_.hasPending()) {
        quietTimer_.start();
    } else {
        quietTimer_.stop();
    }
}

void TStationConnection::takeQuietMessage() {
    const QByteArray message = stream_.takePending();
    if (!message.isEmpty()) {
        emit messageReceived(message);
    }
}

// The station has gone: what it sent last can no longer grow, so it is whole.
void TStationConnection::finish() {
    if (finished_) {
        return;
    }
    readAvailable();
    if (finished_) {
        return;  // dropped for what it sent last
    }
    finished_ = true;
    quietTimer_.stop();
    takeQuietMessage();
    emit closed();
}

void TStationConnection::drop() {
    finished_ = true;
    quietTimer_.stop();
    stream_.takePending();
    emit problem(ConnectionDroppedText(peer_));
    socket_->abort();
    emit closed();
}

}  // namespace quilmar
