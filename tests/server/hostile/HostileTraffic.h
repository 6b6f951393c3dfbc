#pragma once

#include <QByteArray>
#include <QByteArrayList>
#include <QHash>
#include <QHostAddress>
#include <QList>
#include <QObject>
#include <QTimer>

#include <chrono>
#include <memory>
#include <random>

class QTcpSocket;

namespace quilmar {
class MonitorClient;
struct MonitorRun;
}  // namespace quilmar

namespace quilmar::test {

// What one process plays: the mixed traffic with its own classroom; a classroom through the
// program's monitor client alone; or one attack on the limits of connections, which goes on
// until the process is told to stop (its standard input closes), so that it can run in a
// process of its own beside the classroom, as on other hosts.
enum class Traffic { Mixed, Clients, IdHeaders, Reconnecting, Churn };

// What the server should end with: every station id's messages in the order they must be
// applied, and when each well-behaved station's message left.
struct TrafficRecord {
    QList<QByteArray> ids;  // in the order they first appeared
    QHash<QByteArray, QByteArrayList> expected;
    QHash<QByteArray, qint64> sentNs;  // message -> steady clock, nanoseconds
    int crowd = 0;
    int churned = 0;
};

// A hostile or merely slow network against a monitor server on loopback, or well-behaved
// stations beside it. Each kind of traffic comes from its own addresses of 127.0.0.0/8, as
// from its own hosts. In the mixed traffic 30 stations run a 20-question test each from an
// address of their own; the classroom of clients is 30 stations running a 5- to 20-question
// test each through the program's own monitor client. finished() once everything is sent.
class THostileTraffic : public QObject {
    Q_OBJECT

public:
    // scale shrinks the amounts (connections, flood bytes) for slow builds.
    THostileTraffic(quint16 port, double scale, int crowdLimit, Traffic traffic);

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
    void startAttack();
    void keepOpen(const QHostAddress& from, const QByteArray& greeting);
    void churnFromNewAddresses(int burst);
    void startClients();
    void clientStep(MonitorClient* client, std::shared_ptr<MonitorRun> run);
    void partDone();

    const quint16 port_;
    const double scale_;
    const int crowdLimit_;
    const Traffic traffic_;
    quint32 newAddress_ = 0;
    std::mt19937 random_{19};
    TrafficRecord record_;
    QList<QTcpSocket*> noisy_;
    QTimer noiseTimer_;
    QTimer churnTimer_;
    int partsRunning_ = 0;
};

}  // namespace quilmar::test
