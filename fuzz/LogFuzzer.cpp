// Reading any bytes as a run's log, as the results analysis reads the files of its folders.
// Logs read together share a pool that remembers every entry read: an entry taken from it must
// read exactly as it would on its own.

#include "FuzzSupport.h"

#include "analysis/ResultLog.h"

#include <memory>
#include <variant>

namespace {

using namespace quilmar;
using fuzz::Require;

// A collection's pool lives as long as its reading; renewed now and then, so that the pool
// of a long fuzzing run does not grow without end.
constexpr int kInputsPerPool = 1000;

LogTextPool& sharedPool() {
    static int inputs = 0;
    static auto pool = std::make_unique<LogTextPool>();
    if (++inputs % kInputsPerPool == 0) {
        pool = std::make_unique<LogTextPool>();
    }
    return *pool;
}

bool sameAnswer(const LoggedAnswer& a, const LoggedAnswer& b) {
    return a.number == b.number && a.attempt == b.attempt && a.question == b.question &&
           a.attachments == b.attachments && a.right == b.right && a.given == b.given &&
           a.rightCaption == b.rightCaption && a.rightAnswer == b.rightAnswer;
}

bool sameLog(const ResultLog& a, const ResultLog& b) {
    if (a.testName != b.testName || a.userName != b.userName || a.rightCount != b.rightCount ||
        a.wrongCount != b.wrongCount || a.percent != b.percent ||
        a.elapsedSeconds != b.elapsedSeconds || a.markText != b.markText ||
        a.interruptions != b.interruptions || a.answers.size() != b.answers.size()) {
        return false;
    }
    for (qsizetype i = 0; i < a.answers.size(); ++i) {
        if (!sameAnswer(*a.answers[i], *b.answers[i])) {
            return false;
        }
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray input = fuzz::InputBytes(data, size);
    const auto alone = ParseResultLog(input);
    const auto pooled = ParseResultLog(input, &sharedPool());
    Require(alone.index() == pooled.index(), "a pool never turns a refusal into a log");
    if (const auto* refusal = std::get_if<LogRefusal>(&alone)) {
        Require(!refusal->reason.isEmpty(), "a refusal says why");
        Require(std::get<LogRefusal>(pooled).reason == refusal->reason,
                "a pool gives the same reason");
        return 0;
    }
    const ResultLog& log = std::get<ResultLog>(alone);
    Require(sameLog(log, std::get<ResultLog>(pooled)), "entries from a pool read as their own");
    Require(log.answers.size() <= kMaxLoggedAnswers, "a log stays within its bound");
    return 0;
}
