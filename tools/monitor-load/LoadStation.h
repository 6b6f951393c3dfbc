#pragma once

#include <QByteArrayList>
#include <QObject>
#include <QTcpSocket>
#include <QTimer>

namespace quilmar {

// One simulated testing station: connects, sends its messages (each in its own write, as a
// station does) and disconnects once everything has gone out.
class TLoadStation : public QObject {
    Q_OBJECT

public:
    TLoadStation(QByteArrayList messages, int intervalMs, QObject* parent = nullptr);

    void start(const QString& host, quint16 port);

signals:
    void sending();
    // An empty error means every message went out.
    void done(const QString& error, int messagesSent);

private:
    void sendNext();
    void closeWhenSent();
    void fail();
    void finish(const QString& error);

    QTcpSocket socket_;
    QTimer pacing_;
    const QByteArrayList messages_;
    int sent_ = 0;
    bool finished_ = false;
};

}  // namespace quilmar
