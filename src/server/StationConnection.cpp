#include "server/StationConnection.h"

#include "server/ServerTexts.h"

#include <QTcpSocket>

#ifdef Q_OS_UNIX
#include <sys/socket.h>

#include <cerrno>
#endif

namespace quilmar {
namespace {

// Qt reads no further from the system while this much is waiting, so a flooding station is
// held back by TCP itself and costs the server a bounded amount of memory.
constexpr qint64 kReadBufferBytes = 16 * 1024;
// A flooding connection read at once must not hold up the one who made it read.
constexpr int kReadsAtOnce = 4;

// Data, the station's close or an error wait to be read.
bool systemHoldsInput(qintptr descriptor) {
#ifdef Q_OS_UNIX
    char byte = 0;
    const ssize_t peeked = ::recv(static_cast<int>(descriptor), &byte, 1, MSG_PEEK | MSG_DONTWAIT);
    return peeked >= 0 || (errno != EAGAIN && errno != EWOULDBLOCK);
#else
    // Elsewhere the event loop alone reads the connection.
    Q_UNUSED(descriptor);
    return false;
#endif
}

}  // namespace

Peer PeerOf(const QAbstractSocket& socket) {
    bool isIpv4 = false;
    const quint32 ipv4 = socket.peerAddress().toIPv4Address(&isIpv4);
    return {isIpv4 ? QHostAddress(ipv4) : socket.peerAddress(), socket.peerPort()};
}

TStationConnection::TStationConnection(QTcpSocket* socket, ConnectionTimeouts timeouts,
                                       QObject* parent)
    : QObject(parent), socket_(socket), peer_(PeerOf(*socket)) {
    socket_->setParent(this);
    socket_->setReadBufferSize(kReadBufferBytes);
    firstMessageTimer_.setSingleShot(true);
    firstMessageTimer_.setInterval(timeouts.firstMessage);
    wholeMessageTimer_.setSingleShot(true);
    wholeMessageTimer_.setInterval(timeouts.wholeMessage);
    connect(&firstMessageTimer_, &QTimer::timeout, this, [this] {
        closeFor(NoMessageClosedProblem(peer_, firstMessageTimer_.intervalAsDuration()));
    });
    connect(&wholeMessageTimer_, &QTimer::timeout, this, &TStationConnection::dropMessage);
    connect(socket_, &QTcpSocket::readyRead, this, &TStationConnection::readAvailable);
    connect(socket_, &QTcpSocket::disconnected, this, &TStationConnection::finish);
}

// A station may have sent everything and gone before it was taken on.
void TStationConnection::start() {
    firstMessageTimer_.start();
    readWaiting();
}

void TStationConnection::readWaiting() {
    for (int read = 0; read < kReadsAtOnce && !finished_; ++read) {
        if (socket_->state() != QAbstractSocket::ConnectedState) {
            finish();
        } else if (!systemHoldsInput(socket_->socketDescriptor()) ||
                   !socket_->waitForReadyRead(0)) {
            return;
        }
    }
}

void TStationConnection::evict() { closeFor(EvictedProblem(peer_)); }

void TStationConnection::readAvailable() {
    if (finished_) {
        return;
    }
    const StationStream::Output output = stream_.feed(socket_->readAll());
    for (const QByteArray& message : output.messages) {
        emit messageReceived(message);
    }
    report(output);
    if (!output.messages.isEmpty()) {
        delivered_ = true;
        firstMessageTimer_.stop();
    }
    followMessage();
}

// At most one report of passed-over bytes per read, so a flood of them cannot flood the
// operator's list of problems faster than the connection is read.
void TStationConnection::report(const StationStream::Output& output) {
    for (const QByteArray& stationId : output.cutStations) {
        emit problem(ValuesCutProblem(stationId));
    }
    if (output.skipped) {
        emit problem(BytesSkippedProblem(peer_));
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

void TStationConnection::dropMessage() {
    emit problem(MessageDroppedProblem(stream_.dropMessage()));
}

void TStationConnection::closeFor(const ServerProblem& problem) {
    stop();
    emit this->problem(problem);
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
    firstMessageTimer_.stop();
    wholeMessageTimer_.stop();
}

}  // namespace quilmar
