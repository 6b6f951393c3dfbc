#include "server/StationStream.h"

#include <algorithm>

namespace quilmar {
namespace {

constexpr char kFieldStart = '\x03';
constexpr char kNameEnd = '\x04';

// The fields in the order a station sends them; the start message stops before finish.
constexpr std::array<QByteArrayView, StationStream::kFieldCount> kFields = {
    "id", "name", "test", "time", "qtotal", "qnum", "truenum", "finish"};
constexpr int kStartFields = 7;
constexpr qsizetype kLongestName = 7;

}  // namespace

StationStream::Output StationStream::feed(QByteArrayView bytes) {
    Output output;
    qsizetype at = 0;
    while (at < bytes.size()) {
        switch (state_) {
            case State::Seeking:
                at = seek(bytes, at, output);
                break;
            case State::AfterStart:
                readAfterStart(bytes[at++], output);
                break;
            case State::Header:
                readHeaderByte(bytes[at++], output);
                break;
            case State::Value:
                at = readValue(bytes, at, output);
                break;
        }
    }
    handOnStart(output);
    return output;
}

QByteArray StationStream::dropMessage() {
    inMessage_ = false;
    state_ = State::Seeking;
    return values_[0];
}

// Every header starts with 0x03; whatever comes before one is not the protocol's.
qsizetype StationStream::seek(QByteArrayView bytes, qsizetype at, Output& output) {
    const qsizetype start = bytes.indexOf(kFieldStart, at);
    if (start != at) {
        output.skipped = true;
    }
    if (start < 0) {
        return bytes.size();
    }
    header_ = QByteArray(1, kFieldStart);
    state_ = State::Header;
    return start + 1;
}

// A header is 0x03, a name of one of the fields, 0x04 and "=". A 0x03 where it cannot
// belong may start the next header, so it is read again as one.
void StationStream::readHeaderByte(char byte, Output& output) {
    if (header_.endsWith(kNameEnd)) {
        if (byte == '=') {
            headerRead(output);
        } else {
            passOver(output);
        }
    } else if (byte == kNameEnd && header_.size() > 1) {
        header_ += byte;
    } else if (byte == kFieldStart || byte == kNameEnd || header_.size() > kLongestName) {
        passOver(output);
    } else {
        header_ += byte;
        return;
    }
    if (byte == kFieldStart) {
        header_ = QByteArray(1, kFieldStart);
        state_ = State::Header;
    }
}

// The 0x03 after the start message's truenum value either closed it (then another 0x03
// begins the next message) or begins its finish header.
void StationStream::readAfterStart(char byte, Output& output) {
    header_ = QByteArray(1, kFieldStart);
    state_ = State::Header;
    if (byte == kFieldStart) {
        startOpen_ = false;
        handOnStart(output);
    } else {
        readHeaderByte(byte, output);
    }
}

// The start message is whole whatever follows: unless its finish field has been read whole by
// now, it is handed on as it is.
void StationStream::handOnStart(Output& output) {
    if (startPending_) {
        startPending_ = false;
        handOn(output, kStartFields);
    }
}

void StationStream::headerRead(Output& output) {
    const QByteArrayView name = QByteArrayView(header_).sliced(1, header_.size() - 2);
    if (startOpen_ && name == kFields[kStartFields]) {
        startOpen_ = false;
        fieldCount_ = static_cast<int>(kFields.size());
        inMessage_ = true;
        state_ = State::Value;
        return;
    }
    startOpen_ = false;
    handOnStart(output);
    if (name == kFields[0]) {
        if (inMessage_) {
            output.skipped = true;  // the message before stopped short
        }
        beginMessage();
    } else if (inMessage_ && name == kFields[field_]) {
        state_ = State::Value;
    } else {
        passOver(output);
    }
}

void StationStream::beginMessage() {
    fieldCount_ = hasSeenId() ? static_cast<int>(kFields.size()) : kStartFields;
    ++messagesBegun_;
    inMessage_ = true;
    cut_ = false;
    field_ = 0;
    for (QByteArray& value : values_) {
        value.clear();
    }
    state_ = State::Value;
}

qsizetype StationStream::readValue(QByteArrayView bytes, qsizetype at, Output& output) {
    const qsizetype end = bytes.indexOf(kFieldStart, at);
    const qsizetype length = (end < 0 ? bytes.size() : end) - at;
    QByteArray& value = values_[field_];
    const qsizetype room = kMaxValueBytes - value.size();
    value.append(bytes.sliced(at, std::min(length, room)));
    cut_ = cut_ || length > room;
    if (end < 0) {
        return bytes.size();
    }
    valueRead(output);
    return end + 1;
}

// The 0x03 that closes the last value closes the message; any other starts the next header.
void StationStream::valueRead(Output& output) {
    if (++field_ < fieldCount_) {
        header_ = QByteArray(1, kFieldStart);
        state_ = State::Header;
        return;
    }
    inMessage_ = false;
    if (fieldCount_ == kStartFields) {
        startOpen_ = true;
        startPending_ = true;
        state_ = State::AfterStart;
        return;
    }
    // The message with its finish field replaces a start message not yet handed on.
    startPending_ = false;
    handOn(output, fieldCount_);
    state_ = State::Seeking;
}

void StationStream::handOn(Output& output, int fieldCount) {
    output.messages.append(wireForm(fieldCount));
    if (cut_) {
        output.cutStations.append(values_[0]);
    }
}

void StationStream::passOver(Output& output) {
    startOpen_ = false;
    handOnStart(output);
    output.skipped = true;
    inMessage_ = false;
    state_ = State::Seeking;
}

QByteArray StationStream::wireForm(int fieldCount) const {
    QByteArray message;
    for (int field = 0; field < fieldCount; ++field) {
        message += kFieldStart + kFields[field].toByteArray() + kNameEnd + '=' + values_[field];
    }
    return message + kFieldStart;
}

}  // namespace quilmar
