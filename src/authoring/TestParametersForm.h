#pragma once

#include "content/TestParameters.h"

#include <QByteArray>
#include <QString>

#include <optional>

namespace quilmar {

// What the test parameters dialog shows, as the boxes hold it (Windows-1251 bytes).
struct TestParameterFields {
    QByteArray version;  // shown only
    QByteArray group;
    QByteArray hours;
    QByteArray minutes;
    QByteArray seconds;
    QByteArray enlarge;
    QByteArray select;
    QByteArray description;  // lines separated by CR LF

    bool operator==(const TestParameterFields&) const = default;
};

// The boxes filled from a test's header: its version, or the program's own when it has none;
// the time limit as two-digit hours, minutes and seconds; the numbers in decimal.
TestParameterFields ShowTestParameters(const TestHeader& header, const QByteArray& programVersion);

// Done. Empty number boxes are set to "0" first (they keep reading 0 when a check fails);
// then the time, the enlargement and the selection are checked in this order, then whether
// the group and the description read back from the test file as typed, and the first
// refusal's message comes back instead of a header. Otherwise the header holds the group as
// typed, the time limit, the numbers and the description with typed "\n" as line breaks;
// its version is the one it had.
struct TestParametersDone {
    std::optional<TestHeader> header;
    QString failure;
};
TestParametersDone StoreTestParameters(TestParameterFields& fields, const TestHeader& shown);

}  // namespace quilmar
