#pragma once

#include <QByteArray>
#include <QByteArrayList>

namespace quilmar {

// A text test holds its markup with every line enciphered on its own; empty lines stay
// empty. Lines are separated by CR LF (LF or a lone CR are read too).
QByteArrayList DecipherTextTest(const QByteArray& fileContent);
QByteArray EncipherTextTest(const QByteArrayList& markupLines);

}  // namespace quilmar
