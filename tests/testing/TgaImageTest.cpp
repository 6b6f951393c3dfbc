/*
 * Checks DecodeTga, which turns the bytes of a TGA file into a QImage, or into a null image when
 * it refuses them, against a byte limit on the decoded picture. Files are built with the TgaFile
 * and TgaHeader helpers, then single header bytes are overwritten with patched to make each
 * variant. Decoded pixels are compared after conversion to ARGB32, so the format DecodeTga picks
 * does not matter. The cases cover plain and run-length layouts, row and column order, grey,
 * colour-mapped and 16-bit pixels, refused headers and cut-short data, and the size limit.
 */
#include "testing/TgaImage.h"

#include "support/TgaFiles.h"

#include <QList>

#include <gtest/gtest.h>

#include <initializer_list>
#include <utility>

namespace quilmar {
namespace {

using test::TgaFile;
using test::TgaHeader;
using test::TgaLayout;

// 256 MiB, far above any picture these tests decode except the deliberately huge ones, so only the
// limit test's own values decide a refusal.
constexpr qint64 kLimit = 256 * 1024 * 1024;
// Fully opaque colours used by the sample picture; the other two sample pixels carry partial and
// zero alpha to show whether alpha survives.
constexpr QRgb kRed = qRgba(255, 0, 0, 255);
constexpr QRgb kWhite = qRgba(255, 255, 255, 255);
constexpr QRgb kBlack = qRgba(0, 0, 0, 255);

// Four columns and two rows tell every corner apart; the equal neighbours make repeat
// packets, one of them running on from the bottom row into the top one.
QImage samplePicture() {
    const QRgb rows[2][4] = {{kRed, kRed, qRgba(0, 200, 0, 128), qRgba(0, 0, 255, 0)},
                             {kWhite, kBlack, kBlack, kRed}};
    QImage picture(4, 2, QImage::Format_ARGB32);
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 4; ++x) {
            picture.setPixel(x, y, rows[y][x]);
        }
    }
    return picture;
}

// Converting to ARGB32 first makes pixel() return the same QRgb values whatever format the decoder
// produced, read row by row from the top.
QList<QRgb> pixelsOf(const QImage& image) {
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    QList<QRgb> pixels;
    for (int y = 0; y < argb.height(); ++y) {
        for (int x = 0; x < argb.width(); ++x) {
            pixels.append(argb.pixel(x, y));
        }
    }
    return pixels;
}

// Takes the list by value and forces each alpha to 255 while keeping the colour channels, which is
// what a layout without alpha bits should decode to.
QList<QRgb> opaque(QList<QRgb> pixels) {
    for (QRgb& pixel : pixels) {
        pixel = qRgb(qRed(pixel), qGreen(pixel), qBlue(pixel));
    }
    return pixels;
}

// Offsets follow the TGA header layout, for example 2 for the image type, 16 for bits per pixel
// and 17 for the descriptor. The cast lets values from 128 to 255 be stored in a char.
QByteArray patched(QByteArray file, std::initializer_list<std::pair<int, int>> bytes) {
    for (const auto& [offset, value] : bytes) {
        file[offset] = static_cast<char>(value);
    }
    return file;
}

// Two pixels, indices 3 and 2 into a map whose entries are numbered from 2.
QByteArray mappedFile() {
    // 24-bit map entries are stored blue, green, red, so index 3, the second entry because
    // numbering starts at 2, reads as qRgb(0x60, 0x50, 0x40), as the colour-mapped case expects.
    return TgaHeader({.mapType = 1,
                      .imageType = 1,
                      .mapFirst = 2,
                      .mapLength = 2,
                      .mapEntryBits = 24,
                      .width = 2,
                      .height = 1,
                      .pixelBits = 8}) +
           QByteArray("\x10\x20\x30\x40\x50\x60", 6) + QByteArray("\x03\x02", 2);
}

// Image type 3 is uncompressed grey; each 8-bit value becomes equal red, green and blue, so 0x10
// gives qRgb(16, 16, 16).
QByteArray greyFile() {
    return TgaHeader({.imageType = 3, .width = 2, .height = 1, .pixelBits = 8}) + "\x10\xF0";
}

// Each layout is written from the sample picture by TgaFile and decoded back, so any mistake in
// row order, column order or packet handling shows up as a moved or wrong pixel.
TEST(TgaImageTest, CommonLayoutsDecodeToTheirPixels) {
    struct Case {
        const char* layoutName;
        TgaLayout layout;
    };
    const Case cases[] = {
        {"24 bits, plain, bottom row first", {}},
        {"24 bits, run-length packed", {.runLength = true}},
        {"32 bits with alpha, plain", {.pixelBits = 32, .alphaBits = 8}},
        {"32 bits with alpha, packed", {.pixelBits = 32, .alphaBits = 8, .runLength = true}},
        {"32 bits declaring no alpha are opaque", {.pixelBits = 32}},
        {"top row first", {.topToBottom = true}},
        {"right column first", {.rightToLeft = true}},
        {"top right corner first, packed",
         {.pixelBits = 32,
          .alphaBits = 8,
          .runLength = true,
          .topToBottom = true,
          .rightToLeft = true}},
    };
    const QList<QRgb> sample = pixelsOf(samplePicture());
    for (const Case& testCase : cases) {
        const QImage image = DecodeTga(TgaFile(samplePicture(), testCase.layout), kLimit);
        ASSERT_EQ(image.size(), QSize(4, 2)) << testCase.layoutName;
        // A layout with no alpha bits in the descriptor must come out opaque even when it stores
        // 32 bits per pixel, and must report no alpha channel.
        const bool alpha = testCase.layout.alphaBits != 0;
        EXPECT_EQ(pixelsOf(image), alpha ? sample : opaque(sample)) << testCase.layoutName;
        EXPECT_EQ(image.hasAlphaChannel(), alpha) << testCase.layoutName;
    }
}

TEST(TgaImageTest, GreyMappedAndSixteenBitPicturesDecode) {
    struct Case {
        const char* kind;
        QByteArray file;
        QList<QRgb> pixels;
    };
    // 24 bits, two pixels wide and one high; the cases change fields by their offsets.
    const QByteArray twoPixels = TgaHeader({.width = 2, .height = 1});
    // A TGA 2.0 footer: zero extension and developer offsets, then the signature. It follows the
    // pixels, so the decoder has to ignore data after the picture.
    const QByteArray footer = QByteArray(8, '\0') + "TRUEVISION-XFILE." + QByteArray(1, '\0');
    // Patched offsets: 0 identification length, 1 map type, 2 image type, 5 map length, 7 map
    // entry bits, 8 to 11 screen position, 16 pixel bits, 17 descriptor. A packet byte of 0x81 has
    // the high bit set, so it repeats the following value for 0x01 + 1 = 2 pixels. The 16-bit
    // pixels are little-endian: 0xFC00 sets the alpha bit and all five red bits, and 0x001F sets
    // only the blue bits.
    const Case cases[] = {
        {"grey", greyFile(), {qRgb(16, 16, 16), qRgb(240, 240, 240)}},
        {"grey, packed",
         patched(twoPixels, {{2, 11}, {16, 8}}) + "\x81\x40",
         {qRgb(64, 64, 64), qRgb(64, 64, 64)}},
        {"colour-mapped", mappedFile(), {qRgb(0x60, 0x50, 0x40), qRgb(0x30, 0x20, 0x10)}},
        {"colour-mapped, packed, 32-bit entries with alpha",
         patched(twoPixels, {{1, 1}, {2, 9}, {5, 1}, {7, 32}, {16, 8}, {17, 8}}) +
             QByteArray("\x10\x20\x30\x40\x81\x00", 6),
         {qRgba(0x30, 0x20, 0x10, 0x40), qRgba(0x30, 0x20, 0x10, 0x40)}},
        {"16 bits with an alpha bit",
         patched(twoPixels, {{16, 16}, {17, 1}}) + QByteArray("\x00\xFC\x1F\x00", 4),
         {qRgba(255, 0, 0, 255), qRgba(0, 0, 255, 0)}},
        {"15 bits",
         patched(twoPixels, {{16, 15}}) + QByteArray("\xE0\x03\x1F\x00", 4),
         {qRgb(0, 255, 0), qRgb(0, 0, 255)}},
        {"true colour with a map it does not use",
         patched(twoPixels, {{1, 1}, {5, 1}, {7, 24}}) + "\x01\x02\x03" +
             "\x10\x20\x30\x40\x50\x60",
         {qRgb(0x30, 0x20, 0x10), qRgb(0x60, 0x50, 0x40)}},
        {"identification field, screen position and TGA 2.0 footer",
         patched(twoPixels, {{0, 5}, {8, 0x80}, {9, 2}, {10, 0xE0}, {11, 1}}) + "photo" +
             "\x10\x20\x30\x40\x50\x60" + footer,
         {qRgb(0x30, 0x20, 0x10), qRgb(0x60, 0x50, 0x40)}},
    };
    for (const Case& testCase : cases) {
        const QImage image = DecodeTga(testCase.file, kLimit);
        ASSERT_EQ(image.size(), QSize(2, 1)) << testCase.kind;
        EXPECT_EQ(pixelsOf(image), testCase.pixels) << testCase.kind;
    }
}

TEST(TgaImageTest, HeadersThatMakeNoSenseAndDataCutShortAreRefused) {
    const QByteArray plain = TgaFile(samplePicture());
    const QByteArray alpha = TgaFile(samplePicture(), {.pixelBits = 32, .alphaBits = 8});
    const QByteArray mapped = mappedFile();
    struct Case {
        const char* fault;
        QByteArray file;
    };
    // The TGA header is 18 bytes, so left(17) cuts inside it. The mapped file has 6 map bytes
    // after the header, so left(21) ends inside the map. Offset 25 is the second pixel's index,
    // and 1 and 4 both fall outside the entries numbered 2 and 3.
    const Case cases[] = {
        {"header cut short", plain.left(17)},
        {"identification field past the end", patched(plain, {{0, 255}})},
        {"no such map type", patched(plain, {{1, 2}})},
        {"no picture in the file", patched(plain, {{2, 0}})},
        {"no such picture type", patched(plain, {{2, 4}})},
        {"compressed otherwise than run-length", patched(plain, {{2, 32}})},
        {"colour-mapped without a map", patched(mapped, {{1, 0}})},
        {"first map entry without a map", patched(plain, {{3, 1}})},
        {"map length without a map", patched(plain, {{6, 1}})},
        {"map entry size without a map", patched(plain, {{7, 24}})},
        {"map of no entries", patched(mapped, {{5, 0}})},
        {"8-bit map entries", patched(mapped, {{7, 8}})},
        {"no width", patched(plain, {{12, 0}})},
        {"no height", patched(plain, {{14, 0}})},
        {"8-bit true colour", patched(plain, {{16, 8}})},
        {"24-bit grey", patched(greyFile(), {{16, 24}})},
        {"16-bit map indices", patched(mapped, {{16, 16}})},
        {"alpha bits on 24 bits", patched(plain, {{17, 8}})},
        {"4 alpha bits on 32 bits", patched(alpha, {{17, 4}})},
        {"rows interleaved in two", patched(plain, {{17, 0x40}})},
        {"rows interleaved in four", patched(plain, {{17, 0x80}})},
        {"pixels cut short", plain.chopped(1)},
        {"packets cut short", TgaFile(samplePicture(), {.runLength = true}).chopped(1)},
        {"map cut short", mapped.left(21)},
        {"index below the map", patched(mapped, {{25, 1}})},
        {"index above the map", patched(mapped, {{25, 4}})},
    };
    // The unpatched files must decode, so each refusal below comes from its one changed byte or
    // cut.
    ASSERT_FALSE(DecodeTga(plain, kLimit).isNull());
    ASSERT_FALSE(DecodeTga(alpha, kLimit).isNull());
    ASSERT_FALSE(DecodeTga(mapped, kLimit).isNull());
    ASSERT_FALSE(DecodeTga(greyFile(), kLimit).isNull());
    for (const Case& testCase : cases) {
        EXPECT_TRUE(DecodeTga(testCase.file, kLimit).isNull()) << testCase.fault;
    }
}

TEST(TgaImageTest, PicturesBeyondTheLimitOrTheirDataAreRefusedBeforeAllocation) {
    const QByteArray sample = TgaFile(samplePicture());
    // The limit counts ARGB32 bytes of the decoded picture: 4 wide by 2 high by 4 bytes is 32, so
    // exactly 32 is accepted and 31 refused.
    const qint64 decodedBytes = 4 * 2 * 4;
    EXPECT_FALSE(DecodeTga(sample, decodedBytes).isNull());
    EXPECT_TRUE(DecodeTga(sample, decodedBytes - 1).isNull());

    // 65535 by 65535 at 4 bytes is far beyond kLimit, so this header must be refused whatever
    // follows it.
    const QByteArray largest =
        TgaHeader({.imageType = 10, .width = 65535, .height = 65535, .pixelBits = 32});
    EXPECT_TRUE(DecodeTga(largest + QByteArray(64, '\xFF'), kLimit).isNull());
    // 4000 by 4000 fits the limit, but ten packets make 1280 pixels at most.
    const QByteArray packed =
        TgaHeader({.imageType = 10, .width = 4000, .height = 4000, .pixelBits = 24});
    // With 24-bit pixels, each 0xFF packet byte is followed by three pixel bytes, so 40 bytes make
    // the ten packets named above.
    EXPECT_TRUE(DecodeTga(packed + QByteArray(40, '\xFF'), kLimit).isNull());
}

}  // namespace
}  // namespace quilmar
