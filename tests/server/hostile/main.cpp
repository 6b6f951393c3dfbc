// Plays hostile traffic against a monitor server on loopback (see THostileTraffic) and, once
// done, prints what the server should have made of it, one line each:
//   crowd N / churned N           how many idle connections were opened, how many churned
//                                 (each left out when none)
//   expect <id> <message>         a message the server must apply, in order per id (hex)
//   sent <message> <nanoseconds>  when a well-behaved station's message left (steady clock)
// Usage: hostile-traffic PORT [SCALE [TRAFFIC]], TRAFFIC one of mixed (the default),
// clients, id-headers, reconnecting and churn (an attack prints once its input closes).

#include "HostileTraffic.h"

#include <QCoreApplication>
#include <QSocketNotifier>
#include <QTextStream>
#include <QTimer>

#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <optional>
#include <utility>

namespace {

using namespace std::chrono_literals;

// Files the process keeps for itself beside the connections.
constexpr rlim_t kSpareFiles = 300;
constexpr auto kGiveUp = 150s;
constexpr auto kSettle = 500ms;

// Raises the limit of open files as far as allowed; returns how many connections fit.
int roomForConnections() {
    rlimit limit{};
    getrlimit(RLIMIT_NOFILE, &limit);
    limit.rlim_cur = limit.rlim_max;
    setrlimit(RLIMIT_NOFILE, &limit);
    getrlimit(RLIMIT_NOFILE, &limit);
    return static_cast<int>(limit.rlim_cur > kSpareFiles ? limit.rlim_cur - kSpareFiles : 0);
}

void print(const quilmar::test::TrafficRecord& record) {
    QTextStream out(stdout);
    // The classroom alone opens no crowd and churns nothing.
    if (record.crowd > 0) {
        out << "crowd " << record.crowd << '\n';
    }
    if (record.churned > 0) {
        out << "churned " << record.churned << '\n';
    }
    for (const QByteArray& id : record.ids) {
        for (const QByteArray& message : record.expected.value(id)) {
            out << "expect " << id.toHex() << ' ' << message.toHex() << '\n';
        }
    }
    for (auto sent = record.sentNs.cbegin(); sent != record.sentNs.cend(); ++sent) {
        out << "sent " << sent.key().toHex() << ' ' << sent.value() << '\n';
    }
}

std::optional<quilmar::test::Traffic> trafficNamed(const QString& name) {
    using quilmar::test::Traffic;
    const std::pair<const char*, Traffic> traffics[] = {{"mixed", Traffic::Mixed},
                                                        {"clients", Traffic::Clients},
                                                        {"id-headers", Traffic::IdHeaders},
                                                        {"reconnecting", Traffic::Reconnecting},
                                                        {"churn", Traffic::Churn}};
    for (const auto& [trafficName, traffic] : traffics) {
        if (name == QLatin1String(trafficName)) {
            return traffic;
        }
    }
    return std::nullopt;
}

bool isAttack(quilmar::test::Traffic traffic) {
    return traffic != quilmar::test::Traffic::Mixed && traffic != quilmar::test::Traffic::Clients;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    bool valid = arguments.size() >= 2;
    const quint16 port = valid ? arguments[1].toUShort(&valid) : 0;
    const double scale = arguments.size() >= 3 ? arguments[2].toDouble() : 1.0;
    const std::optional<quilmar::test::Traffic> kind =
        trafficNamed(arguments.size() >= 4 ? arguments[3] : QStringLiteral("mixed"));
    if (!valid || scale <= 0 || !kind.has_value()) {
        std::fputs(
            "Usage: hostile-traffic PORT [SCALE [mixed|clients|id-headers|reconnecting|churn]]\n",
            stderr);
        return 2;
    }
    quilmar::test::THostileTraffic traffic(port, scale, roomForConnections(), *kind);
    QObject::connect(&traffic, &quilmar::test::THostileTraffic::finished, [&] {
        QTimer::singleShot(kSettle, [&] {
            print(traffic.record());
            QCoreApplication::quit();
        });
    });
    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    input.setEnabled(isAttack(*kind));
    QObject::connect(&input, &QSocketNotifier::activated, [&] {
        char byte = 0;
        if (read(STDIN_FILENO, &byte, 1) <= 0) {
            print(traffic.record());
            QCoreApplication::quit();
        }
    });
    QTimer::singleShot(kGiveUp, [] {
        std::fputs("hostile-traffic: not done in time\n", stderr);
        QCoreApplication::exit(1);
    });
    traffic.start();
    return QCoreApplication::exec();
}
