/*
 * Decodes a TGA picture held in memory into a QImage. DecodeTga reads and checks the 18-byte
 * header, refuses a picture too large to decode or whose data is too short, then reads the colour
 * map when the pixels are map indexes. A PixelStream hands out each stored pixel's bytes,
 * unpacking run-length packets when the header says so. decodePixels turns those bytes into
 * colours row by row, placing rows and columns by the header's origin bits. Every failure along
 * the way gives a null image, never a partial one.
 */
#include "testing/TgaImage.h"

#include <QList>

#include <optional>

namespace quilmar {
namespace {

// The fixed part at the start of the file; the image ID, the colour map and the pixel data follow
// it in that order.
constexpr qsizetype kHeaderSize = 18;
// Set in the image type when the pixels are run-length packed; the remaining bits give the pixel
// kind, so type 10 is packed true colour and type 2 is plain true colour.
constexpr int kRunLengthType = 8;
// In a packet byte the top bit marks a repeat packet and the low seven bits hold the count less
// one, so one packet covers 1 to 128 pixels.
constexpr uchar kRepeatPacket = 0x80;
constexpr int kMaxPacketPixels = 128;
// The descriptor byte's low four bits count the alpha bits of each colour.
constexpr uchar kAlphaBitsMask = 0x0F;
constexpr uchar kRightToLeft = 0x10;
// With this bit clear, rows are stored from the bottom up.
constexpr uchar kTopToBottom = 0x20;
// Interleaved rows are not decoded; any of these bits set refuses the picture.
constexpr uchar kInterleaving = 0xC0;
// Both output formats use 32 bits a pixel, so this is the figure the size limit is checked
// against.
constexpr int kDecodedPixelBytes = 4;

// The values are the image type codes with the run-length bit removed.
enum class PixelKind { ColourMapped = 1, TrueColour = 2, Grey = 3 };

// How a stored colour is laid out: 8 bits of grey, or 15 to 32 bits of blue, green, red and
// perhaps alpha, least significant byte first.
struct ColourLayout {
    int bits = 0;
    bool alpha = false;
};

struct TgaHeader {
    PixelKind kind = PixelKind::TrueColour;
    bool runLength = false;
    int idLength = 0;
    bool hasMap = false;
    int mapFirst = 0;
    int mapLength = 0;
    int mapEntryBits = 0;
    int width = 0;
    int height = 0;
    int pixelBits = 0;
    // The pixels' own colours, or for a colour-mapped picture the map entries'.
    ColourLayout colours;
    bool rightToLeft = false;
    bool topToBottom = false;
};

// Rounds up to whole bytes: 8 bits take 1, 15 and 16 take 2, 24 take 3, 32 take 4.
int bytesFor(int bits) { return (bits + 7) / 8; }

int byteAt(QByteArrayView bytes, qsizetype at) { return static_cast<uchar>(bytes[at]); }

// A 16-bit header field, least significant byte first.
int wordAt(QByteArrayView bytes, qsizetype at) {
    return byteAt(bytes, at) | byteAt(bytes, at + 1) << 8;
}

bool isColourDepth(int bits) { return bits == 15 || bits == 16 || bits == 24 || bits == 32; }

// Alpha bits are only meaningful where the colour has room for them; a 32-bit picture that
// declares none is opaque whatever its fourth byte holds.
bool alphaBitsFit(int alphaBits, int colourBits) {
    return alphaBits == 0 || (colourBits == 32 && alphaBits == 8) ||
           (colourBits == 16 && alphaBits == 1);
}

// Grey and colour-mapped pixels are one byte each: a grey level or a map index.
bool pixelDepthFits(PixelKind kind, int pixelBits) {
    return kind == PixelKind::TrueColour ? isColourDepth(pixelBits) : pixelBits == 8;
}

bool colourMapFits(const TgaHeader& header) {
    if (!header.hasMap) {
        // Without a map its fields are written as zeros; anything else is no TGA header.
        return header.kind != PixelKind::ColourMapped && header.mapFirst == 0 &&
               header.mapLength == 0 && header.mapEntryBits == 0;
    }
    // A map must have at least one entry, and each entry must have a colour depth.
    return header.mapLength > 0 && isColourDepth(header.mapEntryBits);
}

// Reads every field at its fixed offset, then checks them together; any field that makes no sense
// returns nullopt.
std::optional<TgaHeader> readHeader(QByteArrayView file) {
    if (file.size() < kHeaderSize) {
        return std::nullopt;
    }
    const int mapType = byteAt(file, 1);
    const int imageType = byteAt(file, 2);
    // Image type 9, for example, gives kind 1: a packed colour-mapped picture.
    const int kindCode = imageType & ~kRunLengthType;
    const int descriptor = byteAt(file, 17);
    // A map type above 1, a kind outside 1 to 3 (type 0 holds no image) or interleaving is refused
    // before anything else is read.
    if (mapType > 1 || kindCode < 1 || kindCode > 3 || (descriptor & kInterleaving) != 0) {
        return std::nullopt;
    }
    TgaHeader header;
    header.kind = static_cast<PixelKind>(kindCode);
    header.runLength = (imageType & kRunLengthType) != 0;
    header.idLength = byteAt(file, 0);
    header.hasMap = mapType == 1;
    header.mapFirst = wordAt(file, 3);
    header.mapLength = wordAt(file, 5);
    header.mapEntryBits = byteAt(file, 7);
    // Bytes 8 to 11 place the picture on a screen: any value will do.
    header.width = wordAt(file, 12);
    header.height = wordAt(file, 14);
    header.pixelBits = byteAt(file, 16);
    header.rightToLeft = (descriptor & kRightToLeft) != 0;
    header.topToBottom = (descriptor & kTopToBottom) != 0;
    // In a colour-mapped picture the pixel is only an index, so depth and alpha are taken from the
    // map entries.
    const int colourBits =
        header.kind == PixelKind::ColourMapped ? header.mapEntryBits : header.pixelBits;
    const int alphaBits = descriptor & kAlphaBitsMask;
    header.colours = {colourBits, alphaBits != 0};
    if (!colourMapFits(header) || header.width == 0 || header.height == 0 ||
        !pixelDepthFits(header.kind, header.pixelBits) || !alphaBitsFit(alphaBits, colourBits)) {
        return std::nullopt;
    }
    return header;
}

// Widens a 5-bit channel to 8 bits by repeating its top bits in the low ones, so 31 becomes 255, 0
// stays 0 and 16 becomes 128 | 4 = 132.
int widenFiveBits(int value) { return (value << 3) | (value >> 2); }

// The header checks leave only 8, 15, 16, 24 and 32 bits here, so the default case is 32 bits.
QRgb colourAt(const uchar* stored, ColourLayout layout) {
    switch (layout.bits) {
        case 8:
            return qRgb(stored[0], stored[0], stored[0]);
        case 15:
        case 16: {
            // Red is in bits 10 to 14, green in 5 to 9, blue in 0 to 4; 0x7C00, for example, is
            // full red.
            const int value = stored[0] | stored[1] << 8;
            // Without declared alpha the top bit is ignored; with one alpha bit, a clear bit makes
            // the pixel fully transparent.
            const bool opaque = !layout.alpha || (value & 0x8000) != 0;
            return qRgba(widenFiveBits(value >> 10 & 31), widenFiveBits(value >> 5 & 31),
                         widenFiveBits(value & 31), opaque ? 255 : 0);
        }
        case 24:
            // Stored as blue, green, red.
            return qRgb(stored[2], stored[1], stored[0]);
        default:
            return qRgba(stored[2], stored[1], stored[0], layout.alpha ? stored[3] : 255);
    }
}

// DecodeTga slices the view to exactly mapLength entries, so every entry read here lies inside it.
QList<QRgb> readColourMap(QByteArrayView map, const TgaHeader& header) {
    const int entryBytes = bytesFor(header.mapEntryBits);
    const auto* stored = reinterpret_cast<const uchar*>(map.data());
    QList<QRgb> colours(header.mapLength);
    for (int entry = 0; entry < header.mapLength; ++entry) {
        colours[entry] = colourAt(stored + qsizetype(entry) * entryBytes, header.colours);
    }
    return colours;
}

// The data can only be this short when it does not hold every pixel; checked before the
// picture is allocated, so that a few bytes cannot ask for hundreds of megabytes.
bool dataCanHoldEveryPixel(const TgaHeader& header, qint64 dataBytes) {
    // Plain data needs a whole pixel for each pixel: a 100 by 100 picture at 24 bits needs 30,000
    // bytes.
    const qint64 pixels = qint64(header.width) * header.height;
    const int pixelBytes = bytesFor(header.pixelBits);
    if (!header.runLength) {
        return dataBytes >= pixels * pixelBytes;
    }
    // Every packet needs its byte and at least one pixel, and describes at most 128 pixels. For 40
    // bytes at 3 bytes a pixel, packetBytes is 4, so at most 10 packets and 1,280 pixels.
    const qint64 packetBytes = 1 + pixelBytes;
    return (dataBytes + packetBytes - 1) / packetBytes * kMaxPacketPixels >= pixels;
}

// Hands out the stored pixels in file order, plain or packed; a packet that runs past the
// picture's last pixel is left unread.
class PixelStream {
public:
    PixelStream(QByteArrayView data, int pixelBytes, bool runLength)
        : data_(data), pixelBytes_(pixelBytes), runLength_(runLength) {}

    // The next pixel's stored bytes; null when the data ends early.
    const uchar* next() {
        // A new packet is started only when the current one is used up; a missing packet byte or a
        // short pixel ends the stream with null.
        if (!runLength_) {
            return take();
        }
        if (repeatsLeft_ == 0 && listedLeft_ == 0 && !startPacket()) {
            return nullptr;
        }
        // A repeat packet's pixel is stored once after the packet byte, so the same pointer is
        // handed out on each call.
        if (repeatsLeft_ > 0) {
            --repeatsLeft_;
            return repeated_;
        }
        --listedLeft_;
        return take();
    }

private:
    // Never hands out a pixel cut short by the end of the data.
    const uchar* take() {
        if (data_.size() - position_ < pixelBytes_) {
            return nullptr;
        }
        const auto* pixel = reinterpret_cast<const uchar*>(data_.data() + position_);
        position_ += pixelBytes_;
        return pixel;
    }

    bool startPacket() {
        if (position_ >= data_.size()) {
            return false;
        }
        // For example, 0x85 repeats one pixel 6 times, and 0x05 lists 6 pixels, each with its own
        // bytes.
        const int packet = static_cast<uchar>(data_[position_++]);
        const int count = (packet & ~kRepeatPacket) + 1;
        if ((packet & kRepeatPacket) == 0) {
            listedLeft_ = count;
            return true;
        }
        // The repeated pixel is read at once; if it is missing, the packet fails.
        repeated_ = take();
        repeatsLeft_ = count;
        return repeated_ != nullptr;
    }

    QByteArrayView data_;
    qsizetype position_ = 0;
    int pixelBytes_;
    bool runLength_;
    // At most one of these two counts is nonzero, since a packet sets one only after both have
    // reached zero.
    int repeatsLeft_ = 0;
    int listedLeft_ = 0;
    const uchar* repeated_ = nullptr;
};

// A map index is counted from mapFirst. With mapFirst 16 and 240 entries, index 10 gives entry -6,
// and the whole picture is refused.
std::optional<QRgb> pixelColour(const uchar* pixel, const TgaHeader& header,
                                const QList<QRgb>& map) {
    if (header.kind != PixelKind::ColourMapped) {
        return colourAt(pixel, header.colours);
    }
    const int entry = pixel[0] - header.mapFirst;
    if (entry < 0 || entry >= map.size()) {
        return std::nullopt;
    }
    return map[entry];
}

QImage decodePixels(PixelStream& stream, const TgaHeader& header, const QList<QRgb>& map) {
    // An alpha channel is kept only when the colours declare alpha bits.
    QImage image(header.width, header.height,
                 header.colours.alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    // A picture too large to allocate comes back null here.
    if (image.isNull()) {
        return {};
    }
    for (int row = 0; row < header.height; ++row) {
        auto* line = reinterpret_cast<QRgb*>(
            image.scanLine(header.topToBottom ? row : header.height - 1 - row));
        for (int column = 0; column < header.width; ++column) {
            const uchar* pixel = stream.next();
            const std::optional<QRgb> colour =
                pixel != nullptr ? pixelColour(pixel, header, map) : std::nullopt;
            if (!colour) {
                // Data that ends early or an index outside the map gives a null image rather than
                // one half drawn.
                return {};
            }
            line[header.rightToLeft ? header.width - 1 - column : column] = *colour;
        }
    }
    return image;
}

}  // namespace

QImage DecodeTga(QByteArrayView file, qint64 maxDecodedBytes) {
    const std::optional<TgaHeader> header = readHeader(file);
    // The size is checked before any memory is taken. The product is formed in 64 bits: even 65535
    // by 65535 by 4 fits.
    if (!header || qint64(header->width) * header->height * kDecodedPixelBytes > maxDecodedBytes) {
        return {};
    }
    // The image ID, idLength bytes long, comes before the map.
    const qsizetype mapStart = kHeaderSize + header->idLength;
    const qsizetype mapBytes =
        header->hasMap ? qsizetype(header->mapLength) * bytesFor(header->mapEntryBits) : 0;
    const qsizetype dataStart = mapStart + mapBytes;
    // Only a lower bound on the data; decodePixels still stops on data that ends early.
    if (file.size() < dataStart || !dataCanHoldEveryPixel(*header, file.size() - dataStart)) {
        return {};
    }
    // A true-colour picture may carry a map as well; its bytes are skipped through dataStart but
    // never read.
    const QList<QRgb> map = header->kind == PixelKind::ColourMapped
                                ? readColourMap(file.sliced(mapStart, mapBytes), *header)
                                : QList<QRgb>();
    PixelStream stream(file.sliced(dataStart), bytesFor(header->pixelBits), header->runLength);
    return decodePixels(stream, *header, map);
}

}  // namespace quilmar
