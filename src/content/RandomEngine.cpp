/*
 * Draws numbers from [low, high] through a Generator, either freely or without repeats, by marking
 * each drawn offset in drawn_; changing a bound clears the marks.
 */
#include "content/RandomEngine.h"

#include <chrono>
#include <memory>
#include <random>

namespace quilmar {
namespace {

TRandomEngine::Generator clockSeededGenerator() {
    const auto seed = static_cast<std::uint64_t>(
        std::chrono::high_resolution_clock::now().time_since_epoch().count());
    // The engine is held through a shared pointer, so every copy of the returned function advances
    // one engine state.
    auto engine = std::make_shared<std::mt19937_64>(seed);
    return
        [engine](qint64 bound) { return std::uniform_int_distribution<qint64>(0, bound)(*engine); };
}

}  // namespace

TRandomEngine::TRandomEngine(Generator generator)
    : generator_(generator ? std::move(generator) : clockSeededGenerator()) {}

void TRandomEngine::SetLow(qint32 value) {
    if (value == low_) {
        return;
    }
    low_ = value;
    if (high_ < value) {
        high_ = value;
    }
    reset();
}

void TRandomEngine::SetHigh(qint32 value) {
    if (value == high_) {
        return;
    }
    high_ = value;
    if (value < low_) {
        low_ = value;
    }
    reset();
}

void TRandomEngine::reset() {
    const qint64 span = qint64(high_) - low_;
    size_ = span + 1;
    if (span >= 0) {
        drawn_.assign(static_cast<std::size_t>(size_), false);
    }
    count_ = 0;
}

// With Unique on, draws repeat until an unmarked offset comes up, and once all size_ values are
// given it returns 0. Example: for low 5 and high 7 the generator is asked for 0 to 2, and offset
// 1 gives 6. Before any bound is set, size_ and count_ are both 0, so a unique draw gives 0 at
// once.
qint32 TRandomEngine::NextValue() {
    if (Unique && count_ == size_) {
        return 0;
    }
    const qint64 span = qint64(high_) - low_;
    for (;;) {
        const qint64 index = generator_(span);
        const auto candidate = static_cast<qint32>(low_ + index);
        if (!Unique) {
            return candidate;
        }
        if (!drawn_[static_cast<std::size_t>(index)]) {
            drawn_[static_cast<std::size_t>(index)] = true;
            ++count_;
            return candidate;
        }
    }
}

}  // namespace quilmar
