/*
 * Builds a repeatable message stream for each station and runs all stations at once.
 * StationMessages seeds a Mersenne Twister from the plan seed and the station index, so the same
 * plan always yields the same messages. start builds every station before starting any, then
 * tallies timing, sent counts and errors as each station reports done, emitting finished when
 * isFinished holds.
 */
#include "MonitorLoad.h"

#include "LoadStation.h"

#include "base/Cp1251.h"
#include "protocol/MonitorMessage.h"

#include <algorithm>
#include <array>
#include <random>

namespace quilmar {
namespace {

constexpr std::array<const char16_t*, 4> kTestNames = {
    u"Пример теста", u"Алгебра, 9 класс", u"История России", u"Правила дорожного движения"};

// A station answers right with a chance between these percentages.
constexpr int kLowestSkill = 35;
// The skill comes out as 35 + 0…59, that is 35–94 percent.
constexpr int kSkillRange = 60;
constexpr int kShortestAnswerSeconds = 5;
// Each answer adds 5–59 seconds to the elapsed time.
constexpr int kAnswerSecondsRange = 55;

MonitorRun stationRun(const LoadPlan& plan, int station) {
    // Station 0 becomes "001", giving "PC-001" and "Ученик 001". rightJustified only pads, so
    // station 999 gives "1000". Test names repeat every four stations.
    const QByteArray number = QByteArray::number(station + 1).rightJustified(3, '0');
    MonitorRun run;
    run.stationId = "PC-" + number;
    run.userName = Cp1251(u"Ученик ") + number;
    run.testName = Cp1251(kTestNames[station % kTestNames.size()]);
    // The first message is the start message, so a plan of N messages has N-1 progress messages.
    // The count is kept at least 1.
    run.questionCount = std::max(1, plan.messages - 1);
    return run;
}

}  // namespace

QByteArrayList StationMessages(const LoadPlan& plan, int station) {
    // The unsigned arithmetic wraps, which keeps the seed well defined for any plan seed.
    std::mt19937 random(plan.seed * 7919U + static_cast<quint32>(station));
    const auto draw = [&random](int range) { return static_cast<int>(random() % range); };
    const int skill = kLowestSkill + draw(kSkillRange);
    MonitorRun run = stationRun(plan, station);
    QByteArrayList messages = {StartMessage(run)};
    for (int answered = 1; answered < plan.messages; ++answered) {
        run.elapsedSeconds += kShortestAnswerSeconds + draw(kAnswerSecondsRange);
        run.rightCount += draw(100) < skill ? 1 : 0;
        run.shownCount = answered;
        messages.append(ProgressMessage(run));
    }
    // A partial plan cuts every station whose index is not a multiple of 3 to 1 + (station×7) mod
    // messages. With 10 messages, station 1 keeps 8 and station 2 keeps 5. The start message
    // always stays.
    if (plan.partial && station % 3 != 0) {
        messages.resize(1 + (station * 7) % plan.messages);
    }
    return messages;
}

TMonitorLoad::TMonitorLoad(LoadPlan plan, QObject* parent)
    : QObject(parent), plan_(std::move(plan)) {}

TMonitorLoad::~TMonitorLoad() = default;

void TMonitorLoad::start() {
    // All stations are built and messagesPlanned_ is complete before any station starts, so no
    // done report can arrive while the total is still growing.
    for (int station = 0; station < plan_.stations; ++station) {
        const QByteArrayList messages = StationMessages(plan_, station);
        messagesPlanned_ += messages.size();
        auto player = std::make_unique<TLoadStation>(messages, plan_.intervalMs);
        connect(player.get(), &TLoadStation::sending, this, &TMonitorLoad::stationSending);
        connect(player.get(), &TLoadStation::done, this,
                [this, station](const QString& error, int messagesSent) {
                    stationDone(station, error, messagesSent);
                });
        stations_.push_back(std::move(player));
    }
    for (const auto& player : stations_) {
        player->start(plan_.host, plan_.port);
    }
}

void TMonitorLoad::stationSending() {
    // A default time_point marks "not yet set", so only the first station to start sending sets
    // firstByte_.
    if (firstByte_ == Clock::time_point{}) {
        firstByte_ = Clock::now();
    }
}

void TMonitorLoad::stationDone(int station, const QString& error, int messagesSent) {
    ++finishedStations_;
    messagesSent_ += messagesSent;
    lastDone_ = Clock::now();
    if (!error.isEmpty()) {
        // Stations are numbered from 1 in the error text, matching the PC-001 naming.
        errors_.append(QStringLiteral("станция %1: %2").arg(station + 1).arg(error));
    }
    if (isFinished()) {
        emit finished();
    }
}

}  // namespace quilmar
