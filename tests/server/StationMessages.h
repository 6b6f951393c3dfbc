#pragma once

#include <QByteArray>

#include <optional>
#include <utility>
#include <vector>

namespace quilmar::test {

using Fields = std::vector<std::pair<QByteArray, QByteArray>>;

// The wire form spelled out field by field, so a test reads like the protocol.
inline QByteArray Wire(const Fields& fields) {
    QByteArray message;
    for (const auto& [name, value] : fields) {
        message += '\x03' + name + '\x04' + '=' + value;
    }
    return message + '\x03';
}

struct Figures {
    QByteArray qnum;
    QByteArray qtotal;
    QByteArray truenum;
    std::optional<QByteArray> finish;  // no finish field when empty, as in a start message
};

// A station's message in the order a testing station sends its fields.
inline QByteArray StationMessage(const QByteArray& id, const Figures& figures,
                                 const QByteArray& name = "Ivanov") {
    Fields fields = {{"id", id},
                     {"name", name},
                     {"test", "Demo"},
                     {"time", "00:01:05"},
                     {"qtotal", figures.qtotal},
                     {"qnum", figures.qnum},
                     {"truenum", figures.truenum}};
    if (figures.finish.has_value()) {
        fields.emplace_back("finish", *figures.finish);
    }
    return Wire(fields);
}

}  // namespace quilmar::test
