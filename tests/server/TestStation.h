#pragma once

#include <QByteArray>
#include <QHostAddress>
#include <QTcpSocket>

namespace quilmar::test {

// A testing station's end of a connection: connected at once, sending each piece as one write.
// Any address of 127.0.0.0/8 stands for another host.
class TestStation {
public:
    explicit TestStation(quint16 port,
                         const QHostAddress& from = QHostAddress(QHostAddress::LocalHost)) {
        socket_.bind(from);
        socket_.connectToHost(QHostAddress::LocalHost, port);
        socket_.waitForConnected(kWaitMs);
    }

    bool connected() const { return socket_.state() == QAbstractSocket::ConnectedState; }

    void send(const QByteArray& bytes) {
        socket_.write(bytes);
        socket_.waitForBytesWritten(kWaitMs);
    }

    QTcpSocket& socket() { return socket_; }

private:
    static constexpr int kWaitMs = 5000;
    QTcpSocket socket_;
};

}  // namespace quilmar::test
