// Writes the TGA fuzzer's seeds into the folder given: small pictures stored as most programs
// store them, with no TGA 2.0 footer.

#include "support/TgaFiles.h"

#include <QDir>
#include <QFile>

#include <cstdio>

int main(int argc, char* argv[]) {
    using quilmar::test::TgaFile;
    using quilmar::test::TgaLayout;
    // Wrong usage exits with status 2, kept apart from the 1 returned for a failed write.
    if (argc != 2) {
        std::fprintf(stderr, "Usage: %s FOLDER\n", argv[0]);
        return 2;
    }
    QImage picture(3, 2, QImage::Format_ARGB32);
    const QRgb colours[] = {qRgba(255, 0, 0, 255), qRgba(255, 0, 0, 255), qRgba(0, 200, 0, 128),
                            qRgba(0, 0, 255, 0),   qRgba(0, 0, 255, 0),   qRgba(90, 90, 90, 255)};
    // Pixels are filled row by row: index 4 lands at x = 1, y = 1. Each row holds two equal
    // neighbours, and the alpha values span opaque, half and zero.
    for (int index = 0; index < 6; ++index) {
        picture.setPixel(index % 3, index / 3, colours[index]);
    }
    const struct {
        const char* name;
        TgaLayout layout;
    } seeds[] = {
        {"plain.tga", {}},
        {"packed.tga", {.pixelBits = 32, .alphaBits = 8, .runLength = true, .topToBottom = true}},
    };
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    for (const auto& seed : seeds) {
        QFile file(folder.filePath(QString::fromLatin1(seed.name)));
        // Opening WriteOnly truncates an existing file. Writing stops at the first failure, and
        // seeds already written stay on disk.
        if (!file.open(QIODevice::WriteOnly) || file.write(TgaFile(picture, seed.layout)) < 0) {
            std::fprintf(stderr, "Cannot write %s\n", qPrintable(file.fileName()));
            return 1;
        }
    }
    return 0;
}
