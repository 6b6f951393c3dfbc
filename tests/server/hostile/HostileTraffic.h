#pragma once

#include <QByteArray>
#include <QByteArrayList>
#include <QHash>
#include <QHostAddress>
#include <QList>
#include <QObject>
#include <QTimer>

#include <chrono>
#include <random>

class QTcpSocket;

namespace quilmar::test {

// What the server should end with: every station id's messages in the order they must be
// applied, and when each well-behaved station's message left.
struct TrafficRecord {
    QList<QByteArray> ids;  // in the order they first appeared
    QHash<QByteArray, QByteArrayList> expected;
    QHash<QByteArray, qint64> sentNs;  // message -> steady clock, nanoseconds
    int crowd = 0;
    int churned = 0;
};

// A hostile or merely slow network against a monitor server on loopback, beside 30
// well-behaved stations running a 20-question test each. Each kind of traffic comes from its
// own addresses of 127.0.0.0/8, as from its own hosts. finished() once everything is sent.
class THostileTraffic : public QObject {
    Q_OBJECT

public:
    // scale shrinks the amounts (connections, flood bytes) for slow builds.
    THostileTraffic(quint16 port, double scale, int crowdLimit);

    void start();
    const TrafficRecord& record() const { return record_; }

signals:
    void finished();

private:
    QTcpSocket* open(const QHostAddress& from);
    void expect(const QByteArray& id, const QByteArray& message);
    void sendTimed(QTcpSocket* socket, const QByteArray& message);

    void startCrowd();
    void sendNoise();
    void startFloods();
    void startChurn();
    void churn(std::chrono::steady_clock::time_point until);
    void sendLongValues();
    void sendMisplacedFraming();
    void sendEmptyId();
    void startSplits();
    void splitFrom(QTcpSocket* socket, const QByteArray& id, int position);
    void startStations();
    void stationStep(QTcpSocket* socket, const QByteArrayList& messages, int next);
    void partDone();

    const quint16 port_;
    const double scale_;
    const int crowdLimit_;
    std::mt19937 random_{19};
    TrafficRecord record_;
    QList<QTcpSocket*> noisy_;
    QTimer noiseTimer_;
    int partsRunning_ = 0;
};

}  // namespace quilmar::test
