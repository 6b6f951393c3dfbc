#pragma once

#include <QByteArray>
#include <QByteArrayList>

namespace quilmar {

// Cuts the bytes arriving on one station's connection into whole messages. Every message
// begins with the id field header, so a header closes the message before it; a message
// whose last field is `finish` (every progress and abort message) is whole once that
// value's terminator has arrived. Anything else (the start message, which has no finish
// field, or bytes of another sender) is held until the next header arrives or the
// connection falls quiet or closes; the owner then takes it with takePending(). A message
// is therefore applied once, whole, however the bytes were split between reads.
class StationStream {
public:
    // A connection that holds more than this without a message boundary is dropped.
    static constexpr qsizetype kMaxPendingBytes = 64 * 1024;

    // Adds the bytes of one read; returns the messages they complete, in order.
    QByteArrayList feed(const QByteArray& bytes);

    // The held bytes as one message (empty when nothing is held).
    QByteArray takePending();

    bool hasPending() const { return !pending_.isEmpty(); }
    bool overflowed() const { return pending_.size() > kMaxPendingBytes; }

private:
    void cutAtHeaders(QByteArrayList& messages);
    bool pendingEndsWithFinish() const;

    QByteArray pending_;
    qsizetype searchedUpTo_ = 0;  // no header starts before this point after the first byte
};

}  // namespace quilmar
