// Plays many testing stations against a monitor server, so it can be exercised and
// measured: monitor-load --stations 500 --messages 20 --host 127.0.0.1 --port 32980

#include "MonitorLoad.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QTimer>

#include <chrono>
#include <climits>
#include <iostream>
#include <optional>

namespace {

using namespace quilmar;

// Upper bounds for --stations, --messages and --interval-ms; a value above one of them makes
// parseOptions fail.
constexpr int kMaxStations = 10000;
constexpr int kMaxMessages = 100000;
constexpr int kMaxIntervalMs = 3600 * 1000;

// The plan to play, plus how many seconds main lets the event loop run before it quits whatever
// progress has been made.
struct Options {
    LoadPlan plan;
    int timeoutSeconds = 60;
};

// An option that is not set yields the fallback unchecked. A set option must convert to int and
// lie within lowest..highest inclusive; otherwise a message goes to stderr and nothing is
// returned. For example, "--stations 0" and "--stations abc" both fail.
std::optional<int> boundedNumber(const QCommandLineParser& parser, const QString& name, int lowest,
                                 int highest, int fallback) {
    if (!parser.isSet(name)) {
        return fallback;
    }
    bool converted = false;
    const int value = parser.value(name).toInt(&converted);
    if (!converted || value < lowest || value > highest) {
        std::cerr << "monitor-load: --" << name.toStdString() << " - число от " << lowest << " до "
                  << highest << '\n';
        return std::nullopt;
    }
    return value;
}

std::optional<Options> parseOptions(const QCoreApplication& application) {
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Играет роль станций тестирования, отправляющих ход тестирования серверу."));
    parser.addHelpOption();
    parser.addOptions({
        {QStringLiteral("stations"), QStringLiteral("Число станций (по умолчанию 30)."),
         QStringLiteral("N")},
        {QStringLiteral("messages"),
         QStringLiteral("Сообщений от каждой станции, включая первое (по умолчанию 20)."),
         QStringLiteral("M")},
        {QStringLiteral("host"), QStringLiteral("Адрес сервера (по умолчанию 127.0.0.1)."),
         QStringLiteral("HOST")},
        {QStringLiteral("port"), QStringLiteral("Порт сервера (по умолчанию 32980)."),
         QStringLiteral("PORT")},
        {QStringLiteral("interval-ms"),
         QStringLiteral("Пауза между сообщениями станции, мс (по умолчанию 0: все сразу)."),
         QStringLiteral("MS")},
        {QStringLiteral("seed"),
         QStringLiteral("Начальное значение для ответов станций (по умолчанию 1)."),
         QStringLiteral("SEED")},
        {QStringLiteral("partial"),
         QStringLiteral("Каждая третья станция заканчивает тест, остальные останавливаются "
                        "на полпути.")},
        {QStringLiteral("timeout-s"),
         QStringLiteral("Прекратить через столько секунд (по умолчанию 60)."), QStringLiteral("S")},
    });
    // process() handles --help and unknown options itself by printing and exiting, before any
    // bound is checked.
    parser.process(application);
    Options options;
    // Every option is checked before any failure is acted on, so each bad value prints its own
    // message in a single run.
    const auto stations = boundedNumber(parser, QStringLiteral("stations"), 1, kMaxStations, 30);
    const auto messages = boundedNumber(parser, QStringLiteral("messages"), 1, kMaxMessages, 20);
    const auto port = boundedNumber(parser, QStringLiteral("port"), 1, 65535, 32980);
    const auto interval =
        boundedNumber(parser, QStringLiteral("interval-ms"), 0, kMaxIntervalMs, 0);
    // The seed passes through toInt, so it is capped at INT_MAX even though the plan field is
    // quint32.
    const auto seed = boundedNumber(parser, QStringLiteral("seed"), 0, INT_MAX, 1);
    const auto timeout = boundedNumber(parser, QStringLiteral("timeout-s"), 1, 24 * 3600, 60);
    if (!stations || !messages || !port || !interval || !seed || !timeout) {
        return std::nullopt;
    }
    options.plan.stations = *stations;
    options.plan.messages = *messages;
    // The cast cannot lose anything, since the port was bounded to 1..65535.
    options.plan.port = static_cast<quint16>(*port);
    options.plan.intervalMs = *interval;
    options.plan.seed = static_cast<quint32>(*seed);
    // No --host, or an empty value, keeps the plan's default host.
    options.plan.host = parser.value(QStringLiteral("host")).isEmpty()
                            ? options.plan.host
                            : parser.value(QStringLiteral("host"));
    options.plan.partial = parser.isSet(QStringLiteral("partial"));
    options.timeoutSeconds = *timeout;
    return options;
}

// The elapsed seconds run from the first byte to the last station done. When both are unset time
// points, seconds is 0 and no rate is printed. For example, 600 messages in 1.5 s print 400
// messages per second. The exit code is 1 when the load is unfinished or reported any error.
int report(const TMonitorLoad& load, const LoadPlan& plan) {
    const double seconds =
        std::chrono::duration<double>(load.lastStationDone() - load.firstByteTime()).count();
    std::cout << "станций: " << plan.stations << ", отправлено сообщений: " << load.messagesSent()
              << " из " << load.messagesPlanned() << ", секунд: " << seconds;
    if (seconds > 0) {
        std::cout << ", сообщений в секунду: "
                  << static_cast<qint64>(load.messagesSent() / seconds);
    }
    std::cout << '\n';
    for (const QString& error : load.errors()) {
        std::cerr << "monitor-load: " << error.toStdString() << '\n';
    }
    return load.isFinished() && load.errors().isEmpty() ? 0 : 1;
}

}  // namespace

// The exit code is 2 for bad options; otherwise it is report's 0 or 1.
int main(int argc, char* argv[]) {
    const QCoreApplication application(argc, argv);
    const std::optional<Options> options = parseOptions(application);
    if (!options.has_value()) {
        return 2;
    }
    TMonitorLoad load(options->plan);
    // Whichever comes first, the finished signal or the timeout, ends exec(). The timer is armed
    // before start(), so the timeout also covers starting the stations.
    QObject::connect(&load, &TMonitorLoad::finished, &QCoreApplication::quit);
    QTimer::singleShot(std::chrono::seconds(options->timeoutSeconds), &QCoreApplication::quit);
    load.start();
    QCoreApplication::exec();
    // After a timeout the counts reached so far are still reported, and the unfinished load yields
    // exit code 1.
    if (!load.isFinished()) {
        std::cerr << "monitor-load: не закончено за " << options->timeoutSeconds << " с\n";
    }
    return report(load, options->plan);
}
