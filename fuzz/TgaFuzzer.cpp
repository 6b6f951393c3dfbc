// Decoding any bytes as a TGA picture, as a question's .tga picture is decoded.

#include "FuzzSupport.h"

#include "testing/TgaImage.h"

#include <QImage>

namespace {

using namespace quilmar;
using fuzz::Require;

// Far below the program's limit, so that no input waits on hundreds of megabytes.
constexpr qint64 kMaxDecodedBytes = 16 * 1024 * 1024;
constexpr int kHeaderSize = 18;

int wordAt(const QByteArray& bytes, int at) {
    return static_cast<uchar>(bytes[at]) | static_cast<uchar>(bytes[at + 1]) << 8;
}

void appendWord(QByteArray& bytes, int value) {
    bytes.append(static_cast<char>(value & 0xFF));
    bytes.append(static_cast<char>(value >> 8));
}

// The picture as a plain 32-bit TGA with alpha, top row first.
QByteArray plainTga(const QImage& picture) {
    QByteArray file(12, '\0');
    file[2] = 2;
    appendWord(file, picture.width());
    appendWord(file, picture.height());
    file.append(static_cast<char>(32));
    file.append(static_cast<char>(0x28));
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            const QRgb colour = picture.pixel(x, y);
            for (const int channel :
                 {qBlue(colour), qGreen(colour), qRed(colour), qAlpha(colour)}) {
                file.append(static_cast<char>(channel));
            }
        }
    }
    return file;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray input = fuzz::InputBytes(data, size);
    const QImage picture = DecodeTga(input, kMaxDecodedBytes);
    if (picture.isNull()) {
        return 0;
    }
    Require(input.size() >= kHeaderSize && picture.width() == wordAt(input, 12) &&
                picture.height() == wordAt(input, 14),
            "a picture has the size its header gives");
    Require(qint64(picture.width()) * picture.height() * 4 <= kMaxDecodedBytes,
            "a picture stays within the limit");
    const QImage argb = picture.convertToFormat(QImage::Format_ARGB32);
    Require(
        DecodeTga(plainTga(argb), kMaxDecodedBytes).convertToFormat(QImage::Format_ARGB32) == argb,
        "a decoded picture written plainly decodes to itself");
    return 0;
}
