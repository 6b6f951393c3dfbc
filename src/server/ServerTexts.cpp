/*
 * Turns the server's events into the Russian texts the operator reads: status lines, kind names,
 * failure texts and one ServerProblem per event with its kind, source and full text. Bytes that
 * came from stations pass through quoted, which decodes them as Windows-1251, keeps them on one
 * line and shortens them to kShownLength characters plus an ellipsis. Connection problems use the
 * peer address without its port as their source, while station problems use the shown station id.
 */
#include "server/ServerTexts.h"

#include "base/Cp1251.h"
#include "server/StationStream.h"

namespace quilmar {
namespace {

// A station id or a value can be anything up to a whole buffer of bytes; the operator sees
// enough of it to tell what it was, on one line.
constexpr qsizetype kShownLength = 40;

QString quoted(const QByteArray& bytes) {
    // Taking one byte more than the limit is enough to tell whether the text was longer.
    // Windows-1251 has one character per byte, so 100 bytes decode to 41 characters, which is over
    // 40 and ends up as 40 characters plus "…".
    QString text = FromCp1251(bytes.left(kShownLength + 1));
    for (QChar& character : text) {
        // Every byte below 0x20 becomes a space, so a line break or tab in station data cannot
        // split the operator's one-line entry.
        if (character.unicode() < 0x20) {
            character = QLatin1Char(' ');
        }
    }
    if (text.size() > kShownLength) {
        text = text.left(kShownLength) + QChar(0x2026);
    }
    // The guillemets show where the value begins and ends, even when it has spaces at its edges.
    return QStringLiteral("«%1»").arg(text);
}

QString shownStationId(const QByteArray& stationId) {
    // An empty id reads "без ID" rather than an empty pair of quotes.
    return stationId.isEmpty() ? QStringLiteral("без ID") : quoted(stationId);
}

QString shownValue(const QByteArray& value) {
    return value.isEmpty() ? QStringLiteral("пусто") : quoted(value);
}

QString peerText(const Peer& peer) {
    // The port is in the text so that two connections from one address can be told apart. The
    // source still keeps only the address.
    return QStringLiteral("%1:%2").arg(peer.address.toString()).arg(peer.port);
}

ServerProblem connectionProblem(ProblemKind kind, const Peer& peer, const QString& text) {
    // With the address alone as source, every connection from one host shows up as the same "last
    // source" in ProblemLog.
    return {kind, peer.address.toString(), text};
}

}  // namespace

QString InProgressStatus(int inProgress) {
    return QStringLiteral("В процессе тестирования: %1").arg(inProgress);
}

QString OverallProgressStatus(qint64 overallProgress) {
    return QStringLiteral("Общий прогресс: %1%").arg(overallProgress);
}

QString ProblemKindText(ProblemKind kind) {
    switch (kind) {
        case ProblemKind::StationNotAdded:
            return QStringLiteral("Не добавлено станций");
        case ProblemKind::MessageNotApplied:
            return QStringLiteral("Не применено сообщений");
        case ProblemKind::ConnectionRefused:
            return QStringLiteral("Отклонено подключений");
        case ProblemKind::AddressLimit:
            return QStringLiteral("Отклонено подключений сверх предела адреса");
        case ProblemKind::ConnectionEvicted:
            return QStringLiteral("Вытеснено подключений без сообщения");
        case ProblemKind::NoMessageClosed:
            return QStringLiteral("Закрыто подключений без сообщения");
        case ProblemKind::BytesSkipped:
            return QStringLiteral("Пропущено данных не по протоколу");
        case ProblemKind::ValuesCut:
            return QStringLiteral("Обрезано сообщений");
        case ProblemKind::MessageDropped:
            return QStringLiteral("Не пришло целиком сообщений");
        case ProblemKind::AcceptFailed:
            return QStringLiteral("Не принято подключений");
    }
    // Every enumerator returns inside the switch, so this line is reached only for a value outside
    // the enum.
    return {};
}

ServerProblem RowLimitProblem(const QByteArray& stationId, int rows) {
    return {ProblemKind::StationNotAdded, shownStationId(stationId),
            QStringLiteral("Станция %1 не добавлена: в таблице уже %2 строк; новые станции не "
                           "принимаются до очистки отчета")
                .arg(shownStationId(stationId))
                .arg(rows)};
}

ServerProblem MessageFailureProblem(const QByteArray& stationId, const MessageFailure& failure) {
    // Only ZeroTotal has its own wording. Every other FieldProblem reads as a value that is not a
    // whole number, shown in quotes or as "пусто". The field name is taken as Latin-1.
    const QString reason =
        failure.problem == FieldProblem::ZeroTotal
            ? QStringLiteral("%1 = 0, в тесте нет вопросов").arg(QString::fromLatin1(failure.field))
            : QStringLiteral("%1 не целое число (%2)")
                  .arg(QString::fromLatin1(failure.field), shownValue(failure.value));
    return {ProblemKind::MessageNotApplied, shownStationId(stationId),
            QStringLiteral("Сообщение станции %1 не применено: %2")
                .arg(shownStationId(stationId), reason)};
}

ServerProblem ConnectionRefusedProblem(const Peer& peer, int openConnections) {
    return connectionProblem(ProblemKind::ConnectionRefused, peer,
                             QStringLiteral("Подключение %1 отклонено: уже открыто подключений, "
                                            "и каждое прислало сообщение: %2")
                                 .arg(peerText(peer))
                                 .arg(openConnections));
}

ServerProblem AddressLimitProblem(const Peer& peer, int openFromAddress) {
    return connectionProblem(
        ProblemKind::AddressLimit, peer,
        QStringLiteral("Подключение %1 отклонено: с этого адреса уже открыто подключений: %2")
            .arg(peerText(peer))
            .arg(openFromAddress));
}

ServerProblem EvictedProblem(const Peer& peer) {
    return connectionProblem(ProblemKind::ConnectionEvicted, peer,
                             QStringLiteral("Подключение %1 закрыто, чтобы принять новое: оно "
                                            "дольше всех не присылало целого сообщения")
                                 .arg(peerText(peer)));
}

ServerProblem NoMessageClosedProblem(const Peer& peer, std::chrono::milliseconds waited) {
    // The wait is cut to whole seconds, so 10500 ms shows as 10 s.
    return connectionProblem(
        ProblemKind::NoMessageClosed, peer,
        QStringLiteral("Подключение %1 закрыто: за %2 с не пришло ни одного целого сообщения")
            .arg(peerText(peer))
            .arg(std::chrono::duration_cast<std::chrono::seconds>(waited).count()));
}

ServerProblem BytesSkippedProblem(const Peer& peer) {
    return connectionProblem(
        ProblemKind::BytesSkipped, peer,
        QStringLiteral("Подключение %1: данные не по протоколу пропущены до заголовка id")
            .arg(peerText(peer)));
}

ServerProblem ValuesCutProblem(const QByteArray& stationId) {
    // The limit comes from StationStream::kMaxValueBytes, so the text follows that limit if it
    // changes.
    return {ProblemKind::ValuesCut, shownStationId(stationId),
            QStringLiteral("Сообщение станции %1: значения длиннее %2 байт обрезаны")
                .arg(shownStationId(stationId))
                .arg(StationStream::kMaxValueBytes)};
}

ServerProblem MessageDroppedProblem(const QByteArray& stationId) {
    return {ProblemKind::MessageDropped, shownStationId(stationId),
            QStringLiteral("Сообщение станции %1 не пришло целиком и не применено")
                .arg(shownStationId(stationId))};
}

ServerProblem AcceptFailedProblem(const QString& reason) {
    // An accept failure has no peer, so the reason also serves as its source.
    return {ProblemKind::AcceptFailed, reason,
            QStringLiteral("Не удалось принять подключение: %1").arg(reason)};
}

QString ListenFailureText(quint16 port, bool addressInUse, const QString& reason) {
    // When the port is taken, a fixed hint that the server may already be running replaces the
    // system's reason.
    const QString cause = addressInUse ? QStringLiteral(
                                             "порт уже занят другой программой "
                                             "(возможно, сервер уже запущен)")
                                       : reason;
    return QStringLiteral(
               "Не удалось открыть порт %1 для приема сообщений станций: %2.\r"
               "Программа будет закрыта.")
        .arg(port)
        .arg(cause);
}

QString ReportWriteFailureText(const QString& path, const QString& reason) {
    return QStringLiteral("Не удалось сохранить отчет в файл «%1»:\r%2").arg(path, reason);
}

QString PrintFailureText() {
    return QStringLiteral("Не удалось напечатать отчет: принтер не готов к печати.");
}

}  // namespace quilmar
