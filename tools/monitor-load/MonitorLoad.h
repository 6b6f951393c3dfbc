#pragma once

#include <QByteArrayList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <chrono>
#include <memory>
#include <vector>

namespace quilmar {

class TLoadStation;

// What the load plays: a number of stations, each sending the messages of one testing run.
struct LoadPlan {
    int stations = 30;
    int messages = 20;  // per station: the start message, then one per answered question
    QString host = QStringLiteral("127.0.0.1");
    quint16 port = 32980;
    int intervalMs = 0;  // pause between a station's messages; 0 sends them all at once
    quint32 seed = 1;
    // Like a classroom in the middle of a test: every third station has finished, the others
    // stop part of the way through their runs.
    bool partial = false;
};

// The messages of one station's run, as a testing station sends them: the start message,
// then a progress message after every answer, the last one finishing the run (unless the
// plan is partial). Each station has its own name, test and skill, so the rows end at
// different figures.
QByteArrayList StationMessages(const LoadPlan& plan, int station);

// Plays the plan against a monitor server and reports when every station is done.
class TMonitorLoad : public QObject {
    Q_OBJECT

public:
    using Clock = std::chrono::steady_clock;

    explicit TMonitorLoad(LoadPlan plan, QObject* parent = nullptr);
    ~TMonitorLoad() override;

    void start();

    bool isFinished() const { return finishedStations_ == static_cast<int>(stations_.size()); }
    const QStringList& errors() const { return errors_; }
    qint64 messagesPlanned() const { return messagesPlanned_; }
    qint64 messagesSent() const { return messagesSent_; }
    Clock::time_point firstByteTime() const { return firstByte_; }
    Clock::time_point lastStationDone() const { return lastDone_; }

signals:
    void finished();

private:
    void stationSending();
    void stationDone(int station, const QString& error, int messagesSent);

    const LoadPlan plan_;
    std::vector<std::unique_ptr<TLoadStation>> stations_;
    int finishedStations_ = 0;
    qint64 messagesPlanned_ = 0;
    qint64 messagesSent_ = 0;
    QStringList errors_;
    Clock::time_point firstByte_{};
    Clock::time_point lastDone_{};
};

}  // namespace quilmar
