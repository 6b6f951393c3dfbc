#pragma once

#include <QByteArray>

namespace quilmar {

// The figures of one testing run as the monitor server sees them. Texts are Windows-1251.
struct MonitorRun {
    QByteArray stationId;  // stays the same for the whole program run
    QByteArray userName;
    QByteArray testName;
    int elapsedSeconds = 0;
    int questionCount = 0;
    int shownCount = 0;
    int rightCount = 0;
};

// Sent once the connection is up: the run as it starts, with no finish field.
QByteArray StartMessage(const MonitorRun& run);

// Sent before every further question and once after the last answer.
QByteArray ProgressMessage(const MonitorRun& run);

// Sent when the test taker gives up; the question on screen does not count as answered.
QByteArray AbortMessage(const MonitorRun& run);

// The value of the first field of that name (compared exactly) whose value is closed by
// 0x03; empty when there is none.
QByteArray GetField(const QByteArray& message, const QByteArray& name);

}  // namespace quilmar
