#pragma once

#include "protocol/MonitorMessage.h"

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTcpSocket>

#include <functional>

namespace quilmar {

// This workstation as the monitor server tells it apart: the computer's name and the user's
// login, the same for the whole program run, without the protocol's separator bytes.
QByteArray StationId();

// Reports a testing run's progress to the monitor server. Nothing is ever read back, and every
// failure is silent: testing never depends on the server. A connection that fails or is
// closed by the server is made again, with the start message and the latest progress, so a
// station the server kept out for a while still ends with its right row; at most one new
// attempt is made per message of the run.
class MonitorClient : public QObject {
    Q_OBJECT

public:
    // The figures of the run at the moment the start message goes out.
    using RunFigures = std::function<MonitorRun()>;

    explicit MonitorClient(RunFigures currentRun, QObject* parent = nullptr);
    ~MonitorClient() override;

    void open(const QByteArray& host, int port);
    void sendProgress(const MonitorRun& run);
    void sendAbort(const MonitorRun& run);
    void close();
    bool isOpen() const;

private:
    void connectToServer();
    void announce();
    void deliver(const QByteArray& message);
    void lose(QTcpSocket* socket);

    RunFigures currentRun_;
    QString host_;  // empty while no run reports
    quint16 port_ = 0;
    // Each run has its own connection, so a closing one can still deliver its last message.
    QPointer<QTcpSocket> socket_;
    bool announce_ = false;
    QByteArray latest_;  // the run's latest progress, sent again on a new connection
    bool mayRetry_ = false;
};

}  // namespace quilmar
