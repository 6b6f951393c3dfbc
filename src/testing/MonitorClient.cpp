#include "testing/MonitorClient.h"

#include "base/Cp1251.h"

#include <QHostInfo>
#include <QtGlobal>

namespace quilmar {
namespace {

QByteArray withoutSeparators(QByteArray text) {
    text.replace('\x03', "");
    text.replace('\x04', "");
    return text;
}

QString loginName() {
    for (const char* variable : {"USER", "USERNAME", "LOGNAME"}) {
        const QString value = qEnvironmentVariable(variable);
        if (!value.isEmpty()) {
            return value;
        }
    }
    return {};
}

}  // namespace

QByteArray StationId() {
    static const QByteArray id =
        withoutSeparators(ToCp1251(QHostInfo::localHostName() + u'/' + loginName()));
    return id;
}

MonitorClient::MonitorClient(RunFigures currentRun, QObject* parent)
    : QObject(parent), currentRun_(std::move(currentRun)) {}

MonitorClient::~MonitorClient() {
    if (socket_ != nullptr) {
        socket_->abort();
    }
}

void MonitorClient::open(const QByteArray& host, int port) {
    close();
    if (host.isEmpty() || port <= 0 || port > 65535) {
        return;
    }
    socket_ = new QTcpSocket(this);
    connect(socket_, &QTcpSocket::connected, this, &MonitorClient::announce);
    // An error only ends the connection; no one is told.
    QTcpSocket* socket = socket_;
    connect(socket, &QTcpSocket::errorOccurred, socket, [socket] {
        socket->abort();
        socket->deleteLater();
    });
    socket_->connectToHost(FromCp1251(host), static_cast<quint16>(port));
    announce_ = socket_ != nullptr && socket_->state() != QAbstractSocket::UnconnectedState;
}

void MonitorClient::announce() {
    if (announce_) {
        send(StartMessage(currentRun_()));
    }
    announce_ = false;
}

void MonitorClient::sendProgress(const MonitorRun& run) {
    if (isOpen()) {
        send(ProgressMessage(run));
    }
}

void MonitorClient::sendAbort(const MonitorRun& run) {
    if (isOpen()) {
        send(AbortMessage(run));
    }
}

void MonitorClient::close() {
    announce_ = false;
    if (socket_ == nullptr) {
        return;
    }
    QTcpSocket* socket = socket_;
    socket_.clear();
    socket->disconnect(this);
    if (socket->state() == QAbstractSocket::ConnectedState) {
        // What is still queued goes out before the connection closes.
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        socket->disconnectFromHost();
    } else {
        socket->abort();
        socket->deleteLater();
    }
}

bool MonitorClient::isOpen() const {
    return socket_ != nullptr && socket_->state() == QAbstractSocket::ConnectedState;
}

void MonitorClient::send(const QByteArray& message) { socket_->write(message); }

}  // namespace quilmar
