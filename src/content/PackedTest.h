#pragma once

#include "content/RecordContainer.h"

#include <QByteArray>
#include <QByteArrayList>
#include <QByteArrayView>
#include <QList>
#include <QString>

#include <functional>
#include <optional>

namespace quilmar {

// A packed test holds its markup in items: item 1 is the number of questions N in plain
// decimal, item 2 the enciphered title line, item 3 the enciphered header lines and items 4 to
// N + 3 the enciphered block of each question with its attachments. Lines within an item are
// joined with kPackedLineJoint.

// An attachment left empty is written as its absence marker.
struct PackedQuestion {
    QByteArrayList blockLines;
    std::optional<QByteArray> image{};
    std::optional<QByteArray> text{};
    std::optional<QByteArray> file{};
};

// Empty, with errorText (when given) saying why, when a record would not fit its 32-bit length.
std::optional<QByteArray> WritePackedTest(const QByteArray& titleLine,
                                          const QByteArrayList& headerLines,
                                          const QList<PackedQuestion>& questions,
                                          QString* errorText = nullptr);

// Told after each item read: items done so far and items in all.
using PackedReadProgress = std::function<void(qsizetype done, qsizetype total)>;

// The markup lines of a packed test, title line first, split by SplitPackedMarkup. Empty when
// the number of questions is not a number or a record cannot be read; errorText (when given)
// then says why.
std::optional<QByteArrayList> ReadPackedMarkup(const RecordContainer& container,
                                               QString* errorText = nullptr,
                                               const PackedReadProgress& progress = {});

// Splits at CR, LF, vertical tab, form feed and joints, drops the spaces (0x20 only) that
// start a line and then every line left empty.
QByteArrayList SplitPackedMarkup(QByteArrayView text);

}  // namespace quilmar
