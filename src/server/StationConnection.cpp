#include "server/StationConnection.h"

#include "server/ServerTexts.h"

#include <QTcpSocket>

namespace quilmar {
namespace {

// Qt reads no further from the system while this much is waiting, so a flooding station is
// held back by TCP itself and costs the server a bounded amount of memory.
constexpr qint64 kReadBufferBytes = 16 * 1024;

}  // namespace

QString PeerText(const QAbstractSocket& socket) {
    return QStringLiteral("%1:%2").arg(socket.peerAddress().toString()).arg(socket.peerPort());
}

TStationConnection::TStationConnection(QTcpSocket* socket, ConnectionTimeouts timeouts,
                                       QObject* parent)
    : QObject(parent), socket_(socket), peer_(PeerText(*socket)) {
    socket_->setParent(this);
    socket_->setReadBufferSize(kReadBufferBytes);
    firstIdTimer_.setSingleShot(true);
    firstIdTimer_.setInterval(timeouts.firstId);
    wholeMessageTimer_.setSingleShot(true);
    wholeMessageTimer_.setInterval(timeouts.wholeMessage);
    connect(&firstIdTimer_, &QTimer::timeout, this, &TStationConnection::closeWithoutId);
    connect(&wholeMessageTimer_, &QTimer::timeout, this, &TStationConnection::dropMessage);
    connect(socket_, &QTcpSocket::readyRead, this, &TStationConnection::readAvailable);
    connect(socket_, &QTcpSocket::disconnected, this, &TStationConnection::finish);
}

// A station may have sent everything and gone before it was taken on.
void TStationConnection::start() {
    firstIdTimer_.start();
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
    const StationStream::Output output = stream_.feed(socket_->readAll());
    for (const QByteArray& message : output.messages) {
        emit messageReceived(message);
    }
    report(output);
    if (stream_.hasSeenId()) {
        firstIdTimer_.stop();
    }
    followMessage();
}

// At most one report of passed-over bytes per read, so a flood of them cannot flood the
// operator's list of problems faster than the connection is read.
void TStationConnection::report(const StationStream::Output& output) {
    for (const QByteArray& stationId : output.cutStations) {
        emit problem(ValuesCutText(stationId));
    }
    if (output.skipped) {
        emit problem(BytesSkippedText(peer_));
    }
}

// The whole-message time counts from the start of each message.
void TStationConnection::followMessage() {
    if (!stream_.inMessage()) {
        wholeMessageTimer_.stop();
    } else if (!wholeMessageTimer_.isActive() || timedMessage_ != stream_.messagesBegun()) {
        timedMessage_ = stream_.messagesBegun();
        wholeMessageTimer_.start();
    }
}

void TStationConnection::dropMessage() { emit problem(MessageDroppedText(stream_.dropMessage())); }

void TStationConnection::closeWithoutId() {
    stop();
    emit problem(NoIdClosedText(peer_, firstIdTimer_.intervalAsDuration()));
    socket_->abort();
    emit closed();
}

// The station has gone: a message it had not finished never will be.
void TStationConnection::finish() {
    readAvailable();
    if (finished_) {
        return;
    }
    stop();
    if (stream_.inMessage()) {
        dropMessage();
    }
    emit closed();
}

void TStationConnection::stop() {
    finished_ = true;
    firstIdTimer_.stop();
    wholeMessageTimer_.stop();
}

}  // namespace quilmar
