/*
 * Drives one simulated station over TCP. start connects, and the connected handler sends every
 * message at once or one per timer tick. Each write and each bytesWritten checks whether the last
 * message has left, and once it has, the socket disconnects. A disconnection or socket error ends
 * the run through finish, which reports done a single time with the number of messages written.
 */
#include "LoadStation.h"

namespace quilmar {

TLoadStation::TLoadStation(QByteArrayList messages, int intervalMs, QObject* parent)
    : QObject(parent), messages_(std::move(messages)) {
    pacing_.setInterval(intervalMs);
    connect(&pacing_, &QTimer::timeout, this, &TLoadStation::sendNext);
    // With a positive interval the first message goes out at once and each timeout sends the next.
    // With zero, every message is written in one loop and left in the socket's buffer.
    connect(&socket_, &QTcpSocket::connected, this, [this, intervalMs] {
        emit sending();
        if (intervalMs > 0) {
            sendNext();
            pacing_.start();
            return;
        }
        while (sent_ < messages_.size()) {
            sendNext();
        }
    });
    connect(&socket_, &QTcpSocket::bytesWritten, this, &TLoadStation::closeWhenSent);
    connect(&socket_, &QTcpSocket::disconnected, this, [this] {
        // A disconnect before every message was written is reported with the text "отключено
        // сервером".
        finish(sent_ == messages_.size() ? QString() : QStringLiteral("отключено сервером"));
    });
    connect(&socket_, &QTcpSocket::errorOccurred, this, &TLoadStation::fail);
}

void TLoadStation::start(const QString& host, quint16 port) { socket_.connectToHost(host, port); }

void TLoadStation::sendNext() {
    if (sent_ >= messages_.size()) {
        pacing_.stop();
        return;
    }
    socket_.write(messages_[sent_]);
    ++sent_;
    closeWhenSent();
}

// bytesToWrite is 0 only once the buffer has drained, so after an unpaced burst the disconnect
// usually waits for a later bytesWritten.
void TLoadStation::closeWhenSent() {
    if (sent_ == messages_.size() && socket_.bytesToWrite() == 0) {
        pacing_.stop();
        socket_.disconnectFromHost();
    }
}

// The server closing its side after everything was sent is no failure.
void TLoadStation::fail() {
    if (socket_.error() == QAbstractSocket::RemoteHostClosedError && sent_ == messages_.size()) {
        return;
    }
    finish(socket_.errorString());
}

void TLoadStation::finish(const QString& error) {
    // A disconnect and a socket error can both arrive, and this guard keeps done from being
    // emitted twice.
    if (finished_) {
        return;
    }
    finished_ = true;
    pacing_.stop();
    emit done(error, sent_);
}

}  // namespace quilmar
