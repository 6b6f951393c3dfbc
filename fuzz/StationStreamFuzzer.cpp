// Arbitrary bytes, cut into arbitrary reads, must hand the station table exactly the messages
// the same bytes give in one read, so a row only ever holds values of whole messages. The one
// allowed difference: a first message whose finish field only comes in a later read is handed
// on as the start message it already is, and then again whole.

#include "FuzzSupport.h"

#include "server/StationStream.h"
#include "server/StationTable.h"

#include <QByteArrayList>

#include <algorithm>

namespace {

using namespace quilmar;
using fuzz::Require;

constexpr char kFieldStart = '\x03';
constexpr char kNameEnd = '\x04';
constexpr qsizetype kLongestRead = 97;

// Every value of a message handed on fits the limit: the name, 0x04 and "=" come first.
bool ValuesWithinLimit(const QByteArray& message) {
    const QByteArrayList fields = message.split(kFieldStart);
    return std::all_of(fields.cbegin(), fields.cend(), [](const QByteArray& field) {
        const qsizetype nameEnd = field.indexOf(kNameEnd);
        return nameEnd < 0 || field.size() - nameEnd - 2 <= StationStream::kMaxValueBytes;
    });
}

// Whether `start` is `message` up to its finish field: the start message it began as.
bool IsStartOf(const QByteArray& start, const QByteArray& message) {
    return message.startsWith(start) &&
           QByteArrayView(message).sliced(start.size()).startsWith("finish\x04=");
}

// The length of the read that starts here, chosen by the byte there, so that every input
// also chooses its own cuts.
qsizetype ReadLength(const QByteArray& input, qsizetype at) {
    const qsizetype length = 1 + static_cast<unsigned char>(input[at]) % kLongestRead;
    return std::min(length, input.size() - at);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray input = fuzz::InputBytes(data, size);
    StationStream oneRead;
    const QByteArrayList whole = oneRead.feed(input).messages;

    StationStream stream;
    StationTable table;
    qsizetype handedOn = 0;
    bool startHandedOnEarly = false;
    for (qsizetype at = 0; at < input.size();) {
        const qsizetype length = ReadLength(input, at);
        for (const QByteArray& message :
             stream.feed(QByteArrayView(input).sliced(at, length)).messages) {
            Require(handedOn < whole.size(), "no more messages than in one read");
            const bool early = !startHandedOnEarly && IsStartOf(message, whole[handedOn]);
            Require(early || message == whole[handedOn],
                    "a message cut into reads is the message read whole");
            Require(ValuesWithinLimit(message), "no value is longer than the limit");
            table.apply(message);
            startHandedOnEarly = early;
            handedOn += early ? 0 : 1;
        }
        Require(table.totals().inProgress >= 0 && table.totals().inProgress <= table.rows().size(),
                "the stations in progress are among the rows");
        at += length;
    }
    Require(handedOn == whole.size(), "every whole message is handed on, however it was cut");
    return 0;
}
