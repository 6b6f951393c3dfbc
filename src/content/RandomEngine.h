#pragma once

#include <QtGlobal>

#include <functional>
#include <vector>

namespace quilmar {

// Draws whole numbers from a closed range, freely or, with Unique on, without repetition
// (a random permutation one number at a time, after which it gives 0).
class TRandomEngine {
public:
    // Draws a whole number uniformly from 0 to the given bound, both included.
    using Generator = std::function<qint64(qint64 bound)>;

    // Without a generator, a pseudo-random one seeded from the clock.
    explicit TRandomEngine(Generator generator = {});

    // Changing a bound resets the drawn values; the other bound follows when it would
    // leave the range empty. Setting a bound to its value changes nothing.
    void SetLow(qint32 value);
    void SetHigh(qint32 value);

    qint32 NextValue();

    qint32 low() const { return low_; }
    qint32 high() const { return high_; }
    qint64 count() const { return count_; }

    bool Unique = false;

private:
    void reset();

    Generator generator_;
    qint32 low_ = 0;
    qint32 high_ = 0;
    qint64 size_ = 0;
    std::vector<bool> drawn_;
    qint64 count_ = 0;
};

}  // namespace quilmar
