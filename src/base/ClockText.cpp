/*
 * Turns a count of seconds into clock text, wrapping past a day.
 */
#include "base/ClockText.h"

#include <QTime>

namespace quilmar {

QByteArray ClockText(int seconds) {
    // 90000 seconds gives "01:00:00", since addSecs wraps at midnight.
    return QTime(0, 0).addSecs(seconds).toString(u"hh:mm:ss").toLatin1();
}

}  // namespace quilmar
