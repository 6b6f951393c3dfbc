/*
 * Builds the text messages a station sends to the monitor server, and reads fields back out of
 * them. Each field is a field-start byte, the field name, a name-end byte and '=', followed by its
 * value; one more field-start byte closes the whole message. StartMessage, ProgressMessage and
 * AbortMessage all pass through runMessage and differ only in the RunFigures they hand it.
 * GetField finds a value by searching for the same header that fieldHeader builds.
 */
#include "protocol/MonitorMessage.h"

#include "base/ClockText.h"

#include <algorithm>
#include <optional>

namespace quilmar {
namespace {

constexpr char kFieldStart = '\x03';
constexpr char kNameEnd = '\x04';

// Builder and reader both use this header, so they must agree on it. For example, the name "id"
// becomes field-start byte, "id", name-end byte, "=".
QByteArray fieldHeader(const QByteArray& name) { return kFieldStart + name + kNameEnd + '='; }

// The framing bytes never reach the wire inside a value, whatever the test taker typed.
QByteArray framingSafe(QByteArray value) {
    // The bytes are removed rather than escaped, so a value that held one of them arrives shorter.
    // Because of this, no header can appear inside a value written by MessageBuilder.
    value.removeIf([](char byte) { return byte == kFieldStart || byte == kNameEnd; });
    return value;
}

class MessageBuilder {
public:
    MessageBuilder& add(const QByteArray& name, const QByteArray& value) {
        message_ += fieldHeader(name) + framingSafe(value);
        return *this;
    }

    // Numbers go out as decimal text, so 42 becomes "42".
    MessageBuilder& add(const QByteArray& name, int value) {
        return add(name, QByteArray::number(value));
    }

    // The trailing field-start byte closes the last value, because GetField only takes a value
    // that a later field-start byte ends.
    QByteArray finish() const { return message_ + kFieldStart; }

private:
    QByteArray message_;
};

// What tells the three messages apart; the start message carries no finish field.
struct RunFigures {
    int elapsedSeconds = 0;
    int answered = 0;
    int rightCount = 0;
    std::optional<bool> finished;
};

QByteArray runMessage(const MonitorRun& run, const RunFigures& figures) {
    MessageBuilder builder;
    builder.add("id", run.stationId)
        .add("name", run.userName)
        .add("test", run.testName)
        .add("time", ClockText(figures.elapsedSeconds))
        .add("qtotal", run.questionCount)
        .add("qnum", figures.answered)
        .add("truenum", figures.rightCount);
    // Only StartMessage leaves finished unset. Its default figures also send zero for time, qnum
    // and truenum.
    if (figures.finished.has_value()) {
        builder.add("finish", *figures.finished ? "true" : "false");
    }
    return builder.finish();
}

}  // namespace

QByteArray StartMessage(const MonitorRun& run) { return runMessage(run, {}); }

QByteArray ProgressMessage(const MonitorRun& run) {
    // The finish flag turns true once every question has been shown. With 10 questions, 9 shown
    // sends "false" and 10 shown sends "true".
    return runMessage(run, {.elapsedSeconds = run.elapsedSeconds,
                            .answered = run.shownCount,
                            .rightCount = run.rightCount,
                            .finished = run.shownCount >= run.questionCount});
}

QByteArray AbortMessage(const MonitorRun& run) {
    // The question on screen has been shown but not answered, so one is taken off the shown count.
    // The max stops the result at zero: 5 shown gives 4, and 0 shown gives 0.
    return runMessage(run, {.elapsedSeconds = run.elapsedSeconds,
                            .answered = std::max(run.shownCount - 1, 0),
                            .rightCount = run.rightCount,
                            .finished = true});
}

QByteArray GetField(const QByteArray& message, const QByteArray& name) {
    const QByteArray header = fieldHeader(name);
    // A header with no field-start byte after its value is passed over, and the search moves on
    // one byte past it.
    for (qsizetype found = message.indexOf(header); found >= 0;
         found = message.indexOf(header, found + 1)) {
        const qsizetype valueStart = found + header.size();
        const qsizetype valueEnd = message.indexOf(kFieldStart, valueStart);
        if (valueEnd >= 0) {
            return message.mid(valueStart, valueEnd - valueStart);
        }
    }
    // An empty result does not tell a missing field from a field whose value is empty.
    return {};
}

}  // namespace quilmar
