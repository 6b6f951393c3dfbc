#include "server/StationStream.h"

#include <QByteArrayView>

#include <algorithm>
#include <utility>

namespace quilmar {
namespace {

constexpr char kFieldStart = '\x03';
constexpr QByteArrayView kIdHeader("\x03id\x04=");
constexpr QByteArrayView kFinishHeader(
    "\x03"
    "finish\x04=");

}  // namespace

QByteArrayList StationStream::feed(const QByteArray& bytes) {
    QByteArrayList messages;
    pending_.append(bytes);
    cutAtHeaders(messages);
    if (pendingEndsWithFinish()) {
        messages.append(takePending());
    }
    return messages;
}

QByteArray StationStream::takePending() {
    searchedUpTo_ = 0;
    return std::exchange(pending_, {});
}

// A header found at the very start belongs to the held message itself; any later one
// starts the next message. Searching resumes where the last search stopped, less a
// header's length, so a station sending byte by byte costs linear time.
void StationStream::cutAtHeaders(QByteArrayList& messages) {
    qsizetype messageStart = 0;
    qsizetype header =
        pending_.indexOf(kIdHeader, std::max<qsizetype>(1, searchedUpTo_ - kIdHeader.size() + 1));
    for (; header > 0; header = pending_.indexOf(kIdHeader, header + 1)) {
        messages.append(pending_.sliced(messageStart, header - messageStart));
        messageStart = header;
    }
    pending_.remove(0, messageStart);
    searchedUpTo_ = pending_.size();
}

bool StationStream::pendingEndsWithFinish() const {
    if (pending_.size() < kFinishHeader.size() + 1 || !pending_.endsWith(kFieldStart)) {
        return false;
    }
    const qsizetype lastField = pending_.lastIndexOf(kFieldStart, pending_.size() - 2);
    return lastField >= 0 && QByteArrayView(pending_).sliced(lastField).startsWith(kFinishHeader);
}

}  // namespace quilmar
