#pragma once

#include <QByteArray>
#include <QByteArrayList>
#include <QByteArrayView>

#include <array>

namespace quilmar {

// Cuts the bytes arriving on one station's connection into whole messages, as the protocol
// itself marks their ends: the first message of a connection is the start message, whole at
// the 0x03 after its truenum value; every later one is whole at the 0x03 after its finish
// value. A first message that goes on with a finish field is handed on again with it, so a
// connection whose only message ends a run shows the run ended. Fields must come in the
// protocol's order. Anything else (bytes before an id header,
// an unknown field, a field out of order) is passed over up to the next id header. However
// the bytes were split between reads, a message is handed on whole and never in part, and
// once, but for a first message whose finish field comes in a later read: it is handed on as
// the start message it already is, and again whole when its finish field has come.
class StationStream {
public:
    // A longer value keeps only this many bytes; what the connection holds stays bounded.
    static constexpr qsizetype kMaxValueBytes = 1024;
    // id, name, test, time, qtotal, qnum, truenum and finish.
    static constexpr int kFieldCount = 8;

    struct Output {
        QByteArrayList messages;     // whole, in order, in wire form
        bool skipped = false;        // bytes outside the protocol were passed over
        QByteArrayList cutStations;  // the ids of messages whose values were cut
    };

    Output feed(QByteArrayView bytes);

    // The connection has sent an id header, so it speaks the protocol.
    bool hasSeenId() const { return messagesBegun_ > 0; }
    // How many messages have begun; tells the owner when a new one starts.
    int messagesBegun() const { return messagesBegun_; }
    bool inMessage() const { return inMessage_; }

    // Forgets the message begun (it will never be handed on) and returns its station id;
    // the bytes that follow are passed over up to the next id header.
    QByteArray dropMessage();

private:
    enum class State { Seeking, AfterStart, Header, Value };

    qsizetype seek(QByteArrayView bytes, qsizetype at, Output& output);
    void readAfterStart(char byte, Output& output);
    void handOnStart(Output& output);
    void handOn(Output& output, int fieldCount);
    void readHeaderByte(char byte, Output& output);
    qsizetype readValue(QByteArrayView bytes, qsizetype at, Output& output);
    void headerRead(Output& output);
    void beginMessage();
    void valueRead(Output& output);
    void passOver(Output& output);
    QByteArray wireForm(int fieldCount) const;

    State state_ = State::Seeking;
    QByteArray header_;  // the header read so far, from its 0x03
    bool inMessage_ = false;
    int fieldCount_ = 0;         // of the message begun: the start message has no finish field
    bool startOpen_ = false;     // the start message is whole, yet a finish field may follow
    bool startPending_ = false;  // the start message is whole but not handed on yet
    bool cut_ = false;
    int field_ = 0;
    int messagesBegun_ = 0;
    std::array<QByteArray, kFieldCount> values_;
};

}  // namespace quilmar
