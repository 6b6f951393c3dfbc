// Plays hostile traffic against a monitor server on loopback (see THostileTraffic) and, once
// done, prints what the server should have made of it, one line each:
//   crowd N / churned N           how many idle connections were opened, how many churned
//   expect <id> <message>         a message the server must apply, in order per id (hex)
//   sent <message> <nanoseconds>  when a well-behaved station's message left (steady clock)
// Usage: hostile-traffic PORT [SCALE [ATTACK]], ATTACK one of mixed (the default), id-headers,
// reconnecting and churn.

#include "HostileTraffic.h"

#include <QCoreApplication>
#include <QTextStream>
#include <QTimer>

#include <sys/resource.h>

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
    out << "crowd " << record.crowd << "\nchurned " << record.churned << '\n';
    for (const QByteArray& id : record.ids) {
        for (const QByteArray& message : record.expected.value(id)) {
            out << "expect " << id.toHex() << ' ' << message.toHex() << '\n';
        }
    }
    for (auto sent = record.sentNs.cbegin(); sent != record.sentNs.cend(); ++sent) {
        out << "sent " << sent.key().toHex() << ' ' << sent.value() << '\n';
    }
}

std::optional<quilmar::test::Attack> attackNamed(const QString& name) {
    using quilmar::test::Attack;
    const std::pair<const char*, Attack> attacks[] = {{"mixed", Attack::Mixed},
                                                      {"id-headers", Attack::IdHeaders},
                                                      {"reconnecting", Attack::Reconnecting},
                                                      {"churn", Attack::Churn}};
    for (const auto& [attackName, attack] : attacks) {
        if (name == QLatin1String(attackName)) {
            return attack;
        }
    }
    return std::nullopt;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    bool valid = arguments.size() >= 2;
    const quint16 port = valid ? arguments[1].toUShort(&valid) : 0;
    const double scale = arguments.size() >= 3 ? arguments[2].toDouble() : 1.0;
    const std::optional<quilmar::test::Attack> attack =
        attackNamed(arguments.size() >= 4 ? arguments[3] : QStringLiteral("mixed"));
    if (!valid || scale <= 0 || !attack.has_value()) {
        std::fputs("Usage: hostile-traffic PORT [SCALE [mixed|id-headers|reconnecting|churn]]\n",
                   stderr);
        return 2;
    }
    quilmar::test::THostileTraffic traffic(port, scale, roomForConnections(), *attack);
    QObject::connect(&traffic, &quilmar::test::THostileTraffic::finished, [&] {
        QTimer::singleShot(kSettle, [&] {
            print(traffic.record());
            QCoreApplication::quit();
        });
    });
    QTimer::singleShot(kGiveUp, [] {
        std::fputs("hostile-traffic: not done in time\n", stderr);
        QCoreApplication::exit(1);
    });
    traffic.start();
    return QCoreApplication::exec();
}
