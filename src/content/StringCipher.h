#pragma once

#include <QByteArray>
#include <QByteArrayView>

namespace quilmar {

// Turns a line of text (any bytes) into printable Base64 cipher text and back. Each call
// starts afresh from the initial vector, so lines can be enciphered and deciphered one by
// one in any order. The empty text maps to the empty text both ways.
QByteArray EncipherString(const QByteArray& plainText);

// Never fails: text that did not come from EncipherString deciphers to meaningless bytes.
QByteArray DecipherString(QByteArrayView cipherText);

}  // namespace quilmar
