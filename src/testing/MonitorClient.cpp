#include "testing/MonitorClient.h"

#include "base/Cp1251.h"

#include <QHostInfo>
#include <QtGlobal>

#include <utility>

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
        socket_->disconnect(this);  // the end of the program is no lost connection
        socket_->abort();
    }
}

void MonitorClient::open(const QByteArray& host, int port) {
    close();
    if (host.isEmpty() || port <= 0 || port > 65535) {
        return;
    }
    host_ = FromCp1251(host);
    port_ = static_cast<quint16>(port);
    connectToServer();
}

void MonitorClient::connectToServer() {
    auto* socket = new QTcpSocket(this);
    socket_ = socket;
    connect(socket, &QTcpSocket::connected, this, &MonitorClient::announce);
    // An error or the server's close only ends the connection; no one is told.
    connect(socket, &QTcpSocket::errorOccurred, this, [this, socket] { lose(socket); });
    connect(socket, &QTcpSocket::disconnected, this, [this, socket] { lose(socket); });
    socket->connectToHost(host_, port_);
    if (socket_ == socket) {
        announce_ = socket->state() != QAbstractSocket::UnconnectedState;
    }
}

void MonitorClient::announce() {
    if (announce_) {
        socket_->write(StartMessage(currentRun_()));
        if (!latest_.isEmpty()) {
            socket_->write(latest_);
        }
    }
    announce_ = false;
}

void MonitorClient::sendProgress(const MonitorRun& run) { deliver(ProgressMessage(run)); }

void MonitorClient::sendAbort(const MonitorRun& run) { deliver(AbortMessage(run)); }

// A message that finds the connection lost goes out on a new one, after the start message.
void MonitorClient::deliver(const QByteArray& message) {
    if (host_.isEmpty()) {
        return;
    }
    latest_ = message;
    mayRetry_ = true;
    if (isOpen()) {
        socket_->write(message);
    } else if (socket_ == nullptr) {
        mayRetry_ = false;
        connectToServer();
    }
}

// The latest message may have gone down with the connection, so one new attempt follows at
// once when this message has had none yet.
void MonitorClient::lose(QTcpSocket* socket) {
    socket->disconnect(this);
    socket->abort();
    socket->deleteLater();
    if (socket_ != socket) {
        return;
    }
    socket_.clear();
    announce_ = false;
    if (std::exchange(mayRetry_, false)) {
        connectToServer();
    }
}

void MonitorClient::close() {
    announce_ = false;
    host_.clear();
    latest_.clear();
    mayRetry_ = false;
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

}  // namespace quilmar
