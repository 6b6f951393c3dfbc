#pragma once

#include <QByteArray>

namespace quilmar {

// Elapsed seconds as "hh:nn:ss", hours counted within the day.
QByteArray ClockText(int seconds);

}  // namespace quilmar
