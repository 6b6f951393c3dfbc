/*
 * Builds TGA image files byte by byte so tests can feed the reader each storage variant. TgaFile
 * walks a QImage in the order the layout asks for and turns each pixel into blue, green, red and
 * optional alpha bytes. It puts them after a header written from TgaFields, either as they are or
 * packed by RunLengthPacked.
 */
#pragma once

#include <QByteArray>
#include <QImage>
#include <QList>

namespace quilmar::test {

// The 18 bytes of a TGA header, field by field.
struct TgaFields {
    int idLength = 0;
    int mapType = 0;
    // Type 2 is the uncompressed true-colour form; TgaFile sets 10 for the run-length form.
    int imageType = 2;
    int mapFirst = 0;
    int mapLength = 0;
    int mapEntryBits = 0;
    int xOrigin = 0;
    int yOrigin = 0;
    int width = 0;
    int height = 0;
    int pixelBits = 24;
    int descriptor = 0;
};

inline QByteArray TgaHeader(const TgaFields& fields) {
    QByteArray header;
    // Each field is cut to its low byte and words go low byte first, as TGA stores them: a width
    // of 300 gives 0x2C then 0x01.
    const auto byte = [&header](int value) { header.append(static_cast<char>(value & 0xFF)); };
    const auto word = [&byte](int value) {
        byte(value);
        byte(value >> 8);
    };
    byte(fields.idLength);
    byte(fields.mapType);
    byte(fields.imageType);
    word(fields.mapFirst);
    word(fields.mapLength);
    byte(fields.mapEntryBits);
    word(fields.xOrigin);
    word(fields.yOrigin);
    word(fields.width);
    word(fields.height);
    byte(fields.pixelBits);
    byte(fields.descriptor);
    return header;
}

// How a picture is stored, by default as most programs write it: 24 bits, plain, the bottom
// row first, and no TGA 2.0 footer.
struct TgaLayout {
    int pixelBits = 24;  // 24 or 32: blue, green, red, then alpha
    int alphaBits = 0;
    bool runLength = false;
    bool topToBottom = false;
    bool rightToLeft = false;
};

// Equal neighbours go into repeat packets, the others into listing packets; packets run on
// across rows, as many programs write them.
inline QByteArray RunLengthPacked(const QList<QByteArray>& pixels) {
    // A packet's count byte holds the count less one in its low seven bits, so 128 pixels is the
    // most one packet carries.
    constexpr qsizetype kMaxPacket = 128;
    QByteArray packed;
    qsizetype start = 0;
    while (start < pixels.size()) {
        qsizetype end = start + 1;
        while (end < pixels.size() && end - start < kMaxPacket && pixels[end] == pixels[start]) {
            ++end;
        }
        if (end - start > 1) {
            // A repeat packet sets the top bit: four equal pixels give 0x83 followed by the pixel
            // once.
            packed.append(static_cast<char>(0x80 | (end - start - 1)));
            packed.append(pixels[start]);
        } else {
            // A listing stops before a pixel equal to its next neighbour, leaving that pair to
            // start a repeat; for A B C C the listing holds A B (count byte 1) and C C becomes
            // 0x81 C. The last pixel always joins a listing.
            while (end < pixels.size() && end - start < kMaxPacket &&
                   (end + 1 == pixels.size() || pixels[end] != pixels[end + 1])) {
                ++end;
            }
            packed.append(static_cast<char>(end - start - 1));
            for (qsizetype listed = start; listed < end; ++listed) {
                packed.append(pixels[listed]);
            }
        }
        start = end;
    }
    return packed;
}

inline QByteArray TgaFile(const QImage& picture, const TgaLayout& layout = {}) {
    TgaFields fields;
    fields.imageType = layout.runLength ? 10 : 2;
    fields.width = picture.width();
    fields.height = picture.height();
    fields.pixelBits = layout.pixelBits;
    // The low four bits carry the alpha depth, bit 4 right-to-left and bit 5 top-to-bottom: 8
    // alpha bits stored top first give 0x28.
    fields.descriptor =
        layout.alphaBits | (layout.rightToLeft ? 0x10 : 0) | (layout.topToBottom ? 0x20 : 0);
    QList<QByteArray> pixels;
    for (int row = 0; row < picture.height(); ++row) {
        // Rows go bottom first unless topToBottom is set: for a height of 3 the default writes y =
        // 2, 1, 0.
        const int y = layout.topToBottom ? row : picture.height() - 1 - row;
        for (int column = 0; column < picture.width(); ++column) {
            const int x = layout.rightToLeft ? picture.width() - 1 - column : column;
            const QRgb colour = picture.pixel(x, y);
            QByteArray pixel;
            pixel.append(static_cast<char>(qBlue(colour)));
            pixel.append(static_cast<char>(qGreen(colour)));
            pixel.append(static_cast<char>(qRed(colour)));
            if (layout.pixelBits == 32) {
                pixel.append(static_cast<char>(qAlpha(colour)));
            }
            pixels.append(pixel);
        }
    }
    // The header keeps no image ID and no colour map, so the pixel data starts right after its 18
    // bytes.
    return TgaHeader(fields) + (layout.runLength ? RunLengthPacked(pixels) : pixels.join());
}

}  // namespace quilmar::test
