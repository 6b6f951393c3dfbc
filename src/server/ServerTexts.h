#pragma once

#include "server/StationTable.h"

#include <QHostAddress>
#include <QString>

#include <chrono>

namespace quilmar {

// The program title, also the caption of every message box.
inline constexpr char16_t kServerTitle[] = u"Quilmar 2 - Сервер";

// The port every station sends to.
inline constexpr quint16 kMonitorPort = 32980;

QString InProgressStatus(int inProgress);
QString OverallProgressStatus(qint64 overallProgress);

// The kinds of problem the operator is told about, each counted on its own.
enum class ProblemKind {
    StationNotAdded,
    MessageNotApplied,
    ConnectionRefused,
    AddressLimit,
    ConnectionEvicted,
    NoMessageClosed,
    BytesSkipped,
    ValuesCut,
    MessageDropped,
    AcceptFailed,
};

struct ServerProblem {
    ProblemKind kind;
    QString source;  // the station or the address it came from
    QString text;    // the whole story of this one problem
};

// "Отклонено подключений" and the like: what a count of one kind counts.
QString ProblemKindText(ProblemKind kind);

// Where a connection comes from.
struct Peer {
    QHostAddress address;
    quint16 port = 0;
};

// Shown once until the table is cleared: the table is full, so new stations are left out.
ServerProblem RowLimitProblem(const QByteArray& stationId, int rows);
ServerProblem MessageFailureProblem(const QByteArray& stationId, const MessageFailure& failure);

ServerProblem ConnectionRefusedProblem(const Peer& peer, int openConnections);
ServerProblem AddressLimitProblem(const Peer& peer, int openFromAddress);
ServerProblem EvictedProblem(const Peer& peer);
ServerProblem NoMessageClosedProblem(const Peer& peer, std::chrono::milliseconds waited);
ServerProblem BytesSkippedProblem(const Peer& peer);
ServerProblem ValuesCutProblem(const QByteArray& stationId);
ServerProblem MessageDroppedProblem(const QByteArray& stationId);
ServerProblem AcceptFailedProblem(const QString& reason);

QString ListenFailureText(quint16 port, bool addressInUse, const QString& reason);
QString ReportWriteFailureText(const QString& path, const QString& reason);
QString PrintFailureText();

}  // namespace quilmar
