#include "server/ServerTexts.h"

#include "base/Cp1251.h"
#include "server/StationStream.h"

namespace quilmar {
namespace {

// A station id or a value can be anything up to a whole buffer of bytes; the operator sees
// enough of it to tell what it was, on one line.
constexpr qsizetype kShownLength = 40;

QString quoted(const QByteArray& bytes) {
    QString text = FromCp1251(bytes.left(kShownLength + 1));
    for (QChar& character : text) {
        if (character.unicode() < 0x20) {
            character = QLatin1Char(' ');
        }
    }
    if (text.size() > kShownLength) {
        text = text.left(kShownLength) + QChar(0x2026);
    }
    return QStringLiteral("«%1»").arg(text);
}

QString shownStationId(const QByteArray& stationId) {
    return stationId.isEmpty() ? QStringLiteral("без ID") : quoted(stationId);
}

QString shownValue(const QByteArray& value) {
    return value.isEmpty() ? QStringLiteral("пусто") : quoted(value);
}

}  // namespace

QString InProgressStatus(int inProgress) {
    return QStringLiteral("В процессе тестирования: %1").arg(inProgress);
}

QString OverallProgressStatus(qint64 overallProgress) {
    return QStringLiteral("Общий прогресс: %1%").arg(overallProgress);
}

QString MessageFailureText(const QByteArray& stationId, const MessageFailure& failure) {
    const QString reason =
        failure.problem == FieldProblem::ZeroTotal
            ? QStringLiteral("%1 = 0, в тесте нет вопросов").arg(QString::fromLatin1(failure.field))
            : QStringLiteral("%1 не целое число (%2)")
                  .arg(QString::fromLatin1(failure.field), shownValue(failure.value));
    return QStringLiteral("Сообщение станции %1 не применено: %2")
        .arg(shownStationId(stationId), reason);
}

QString RowLimitText(const QByteArray& stationId, int rows) {
    return QStringLiteral(
               "Станция %1 не добавлена: в таблице уже %2 строк; новые станции не принимаются "
               "до очистки отчета")
        .arg(shownStationId(stationId))
        .arg(rows);
}

QString ConnectionRefusedText(const QString& peer, int openConnections) {
    return QStringLiteral("Подключение %1 отклонено: уже открыто подключений: %2")
        .arg(peer)
        .arg(openConnections);
}

QString AddressLimitText(const QString& peer, int openFromAddress) {
    return QStringLiteral("Подключение %1 отклонено: с этого адреса уже открыто подключений: %2")
        .arg(peer)
        .arg(openFromAddress);
}

QString NoIdClosedText(const QString& peer, std::chrono::milliseconds waited) {
    return QStringLiteral("Подключение %1 закрыто: за %2 с не пришло ни одного заголовка id")
        .arg(peer)
        .arg(std::chrono::duration_cast<std::chrono::seconds>(waited).count());
}

QString BytesSkippedText(const QString& peer) {
    return QStringLiteral("Подключение %1: данные не по протоколу пропущены до заголовка id")
        .arg(peer);
}

QString ValuesCutText(const QByteArray& stationId) {
    return QStringLiteral("Сообщение станции %1: значения длиннее %2 байт обрезаны")
        .arg(shownStationId(stationId))
        .arg(StationStream::kMaxValueBytes);
}

QString MessageDroppedText(const QByteArray& stationId) {
    return QStringLiteral("Сообщение станции %1 не пришло целиком и не применено")
        .arg(shownStationId(stationId));
}

QString AcceptFailedText(const QString& reason) {
    return QStringLiteral("Не удалось принять подключение: %1").arg(reason);
}

QString ListenFailureText(quint16 port, bool addressInUse, const QString& reason) {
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
