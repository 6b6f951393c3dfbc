#pragma once

#include <QByteArray>
#include <QByteArrayList>

#include <functional>

namespace quilmar {

// A text test holds its markup with every line enciphered on its own; empty lines stay
// empty. Lines are separated by CR LF (LF or a lone CR are read too).
QByteArrayList DecipherTextTest(const QByteArray& fileContent);
// progress (when given) is told how many lines are done after each line.
QByteArray EncipherTextTest(const QByteArrayList& markupLines,
                            const std::function<void(qsizetype linesDone)>& progress = {});

}  // namespace quilmar
