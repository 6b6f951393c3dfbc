#pragma once

#include <QByteArrayView>
#include <QImage>

namespace quilmar {

// Decodes a Truevision TGA picture: true colour (15, 16, 24 or 32 bits), 8-bit grey and 8-bit
// colour-mapped, each plain or run-length packed, stored from either corner. Most programs
// write these without the TGA 2.0 footer, so nothing but the 18-byte header says what the
// file is: every field of it must make sense, or the picture is refused (a null image). So
// is a picture whose decoded pixels would take more than maxDecodedBytes, and one whose data
// ends early.
QImage DecodeTga(QByteArrayView file, qint64 maxDecodedBytes);

}  // namespace quilmar
