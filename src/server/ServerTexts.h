#pragma once

#include "server/StationTable.h"

#include <QString>

#include <chrono>

namespace quilmar {

// The program title, also the caption of every message box.
inline constexpr char16_t kServerTitle[] = u"Quilmar 2 - Сервер";

// The port every station sends to.
inline constexpr quint16 kMonitorPort = 32980;

QString InProgressStatus(int inProgress);
QString OverallProgressStatus(qint64 overallProgress);

// What the operator reads when a station's message could not be applied.
QString MessageFailureText(const QByteArray& stationId, const MessageFailure& failure);

// Shown once until the table is cleared: the table is full, so new stations are left out.
QString RowLimitText(const QByteArray& stationId, int rows);

QString ConnectionRefusedText(const QString& peer, int openConnections);
QString AddressLimitText(const QString& peer, int openFromAddress);
QString NoIdClosedText(const QString& peer, std::chrono::milliseconds waited);
QString BytesSkippedText(const QString& peer);
QString ValuesCutText(const QByteArray& stationId);
QString MessageDroppedText(const QByteArray& stationId);
QString AcceptFailedText(const QString& reason);

QString ListenFailureText(quint16 port, bool addressInUse, const QString& reason);
QString ReportWriteFailureText(const QString& path, const QString& reason);
QString PrintFailureText();

}  // namespace quilmar
