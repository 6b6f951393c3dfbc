// Enciphering and deciphering lines of any bytes, and deciphering any text as cipher text.

#include "FuzzSupport.h"

#include "base/Lines.h"
#include "content/StringCipher.h"

namespace {

using quilmar::DecipherString;
using quilmar::EncipherString;
using quilmar::fuzz::Require;

// Text in the one form Base64 writes: the cipher text of the bytes it decodes to.
bool IsCanonicalBase64(const QByteArray& text) {
    const auto decoded =
        QByteArray::fromBase64Encoding(text, QByteArray::AbortOnBase64DecodingErrors);
    return decoded && decoded.decoded.toBase64() == text;
}

void CheckPlainText(const QByteArray& plain) {
    const QByteArray cipherText = EncipherString(plain);
    Require(IsCanonicalBase64(cipherText), "cipher text is plain Base64");
    Require(DecipherString(cipherText) == plain, "deciphering undoes enciphering");
}

void CheckCipherText(const QByteArray& text) {
    const QByteArray plain = DecipherString(text);
    CheckPlainText(plain);
    if (IsCanonicalBase64(text)) {
        Require(EncipherString(plain) == text, "enciphering undoes deciphering of cipher text");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray input = quilmar::fuzz::InputBytes(data, size);
    CheckPlainText(input);
    CheckCipherText(input);
    const QByteArrayList lines = quilmar::SplitLines(input);
    // An input of one line without a break is that line, checked just above.
    if (lines != QByteArrayList{input}) {
        for (const QByteArray& line : lines) {
            CheckCipherText(line);
        }
    }
    return 0;
}
