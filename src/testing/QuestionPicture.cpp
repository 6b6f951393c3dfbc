/*
 * Decides how a question's picture appears on screen and in the report, and sizes its panel.
 * ResolveQuestionPicture checks that the file exists and tries the program's own TGA decoder
 * first. It then lets Qt's reader judge the content and decodes it only when the extension also
 * names a supported format. Every outcome becomes a QuestionPicture through placeholder or
 * decodedPicture, which also build the report's HTML cell. PicturePanelBox, FitIntoBox and ZoomBox
 * are plain size arithmetic for the panel and the zoom view.
 */
#include "testing/QuestionPicture.h"

#include "base/Cp1251.h"
#include "base/Rounding.h"
#include "testing/TgaImage.h"

#include <QFile>
#include <QFileInfo>
#include <QImageReader>

#include <algorithm>

namespace quilmar {
namespace {

constexpr int kReportPictureSide = 240;
// The panel box is the client area divided by this value; Enlarge lowers only the width's divisor.
constexpr double kBoxDivisor = 2.5;
constexpr int kZoomWidthMargin = 32;
constexpr int kZoomHeightMargin = 154;
// Larger pictures are refused rather than decoded into gigabytes of memory.
constexpr int kMaxDecodedMegabytes = 256;
// 256 × 1024 × 1024 = 268,435,456 bytes, the limit handed to DecodeTga.
constexpr qint64 kMaxDecodedBytes = qint64(kMaxDecodedMegabytes) * 1024 * 1024;
// A TGA file holds little beside its pixels, which take no more room there than decoded.
constexpr qint64 kMaxTgaFileBytes = kMaxDecodedBytes + 1024 * 1024;

int nearest(double value) { return static_cast<int>(RoundHalfEven(value)); }

// The longer side becomes 240 pixels and the other keeps the proportion; a square takes the else
// branch. Example: 800×600 gives width 240 and height 600×240/800 = 180, while 300×600 gives width
// 120 and height 240.
QByteArray decodedCell(const QString& path, const QSize& size) {
    QByteArray dimensions;
    if (size.width() < size.height()) {
        const int width = nearest(double(size.width()) * kReportPictureSide / size.height());
        dimensions = "width=\"" + QByteArray::number(width) + "\" height=\"240\"";
    } else {
        const int height = nearest(double(size.height()) * kReportPictureSide / size.width());
        dimensions = "width=\"240\" height=\"" + QByteArray::number(height) + "\"";
    }
    // The picture is linked by its absolute file path, not embedded, so a saved report shows the
    // alt text once that file is gone.
    return "<td style=\"width:240px\" align=\"right\"><img src=\"file://" + ToCp1251(path) + "\" " +
           dimensions + " alt=\"" +
           Cp1251(
               u"Изображение недоступно. Отчет был сохранен в результате работы "
               u"упакованного теста или файл изображения был удален") +
           "\" /></td>";
}

// Qt's reader takes a TGA picture only with the TGA 2.0 footer and never run-length packed,
// and most programs write neither: a .tga file is decoded here first.
QImage decodeTgaFile(const QString& path) {
    // Any other extension returns a null image, which sends the caller on to Qt's reader.
    if (QFileInfo(path).suffix().compare(u"tga", Qt::CaseInsensitive) != 0) {
        return {};
    }
    QFile file(path);
    // An oversize file is refused before it is opened, and a file that cannot be opened also gives
    // a null image.
    if (file.size() > kMaxTgaFileBytes || !file.open(QIODevice::ReadOnly)) {
        return {};
    }
    // The file may grow between the size check and the read.
    const QByteArray bytes = file.read(kMaxTgaFileBytes + 1);
    // Reading one byte past the limit is what tells a file that grew beyond the limit from one
    // that fills it exactly.
    return bytes.size() > kMaxTgaFileBytes ? QImage() : DecodeTga(bytes, kMaxDecodedBytes);
}

// A fixed 240×180 grey box with the word for picture above secondWord. It stands in for
// decodedCell whenever nothing was decoded.
QByteArray greyCell(const char16_t* secondWord) {
    return "<td style=\"width:240px;text-align:right\"><table><tr><td style=\"width:240px;"
           "height:180px;background-color:#D3D3D3;text-align:center;vertical-align:middle\">"
           "<div style=\"width:240px\">" +
           Cp1251(u"Изображение") + "<br>" + Cp1251(secondWord) + "</div></td></tr></table></td>";
}

// Every state other than NotFound gets the "unsupported" texts, and callers pass only those two
// states.
QuestionPicture placeholder(PictureState state) {
    QuestionPicture picture;
    picture.state = state;
    if (state == PictureState::NotFound) {
        picture.placeholder = QStringLiteral("[Изображение не найдено]");
        picture.imageCell = greyCell(u"не найдено");
    } else {
        picture.placeholder = QStringLiteral("[Неподдерживаемый формат изображения]");
        picture.imageCell = greyCell(u"не поддерживается");
    }
    return picture;
}

QuestionPicture decodedPicture(const QString& path, QImage image) {
    if (image.isNull() || image.width() <= 0 || image.height() <= 0) {
        // A damaged picture is as good as an unsupported one.
        return placeholder(PictureState::Unsupported);
    }
    QuestionPicture picture;
    picture.state = PictureState::Decoded;
    picture.imageCell = decodedCell(path, image.size());
    picture.image = std::move(image);
    return picture;
}

}  // namespace

bool ExtensionIsPictureFormat(const QString& path) {
    const QByteArray suffix = QFileInfo(path).suffix().toLower().toLatin1();
    return !suffix.isEmpty() && QImageReader::supportedImageFormats().contains(suffix);
}

QuestionPicture ResolveQuestionPicture(const QString& picturePath, bool pictureNamed) {
    if (!pictureNamed) {
        return {};
    }
    // Checked first, so a missing file, or a folder named instead, gets the "not found"
    // placeholder before any decoder runs.
    if (!QFileInfo(picturePath).isFile()) {
        return placeholder(PictureState::NotFound);
    }
    // A .tga file that DecodeTga rejects falls through to Qt's reader below rather than being
    // called unsupported at once.
    if (QImage tga = decodeTgaFile(picturePath); !tga.isNull()) {
        return decodedPicture(picturePath, std::move(tga));
    }
    // The limit is static in QImageReader, so it holds for every reader in the program from here
    // on.
    QImageReader::setAllocationLimit(kMaxDecodedMegabytes);
    QImageReader reader(picturePath);
    // The format is judged from the bytes, not the extension; an empty format means no image
    // plugin recognised the content.
    reader.setDecideFormatFromContent(true);
    const bool contentIsPicture = !reader.format().isEmpty();
    if (!contentIsPicture) {
        return placeholder(PictureState::Unsupported);
    }
    // Content that is a picture but sits under an extension Qt does not list yields state None, so
    // the panel stays hidden and no placeholder appears.
    if (!ExtensionIsPictureFormat(picturePath)) {
        return {};
    }
    // A failed read, including one over the allocation limit, returns a null image, which
    // decodedPicture turns into Unsupported.
    return decodedPicture(picturePath, reader.read());
}

// Enlarge is clamped to 0..100 and moves the width divisor from 2.5 down to 1.5. Example: a
// 1000×800 client area gives 400×320 at Enlarge 0; at Enlarge 100 the width is 1000/1.5 ≈ 666.67,
// which rounds to 667, and the height stays 320.
QSize PicturePanelBox(const QSize& clientArea, int enlarge) {
    const int clamped = std::clamp(enlarge, 0, 100);
    return {nearest(clientArea.width() / (kBoxDivisor - clamped / 100.0)),
            nearest(clientArea.height() / kBoxDivisor)};
}

// An empty picture or box returns the box unchanged.
QSize FitIntoBox(const QSize& picture, const QSize& box) {
    if (picture.isEmpty() || box.isEmpty()) {
        return box;
    }
    // Compares how far each side overflows the box and pins the tighter side to the box. Example:
    // 800×600 into 400×400 gives ratios 2.0 and 1.5, so the width is pinned and the result is
    // 400×300.
    if (double(picture.width()) / box.width() > double(picture.height()) / box.height()) {
        return {box.width(), nearest(double(picture.height()) * box.width() / picture.width())};
    }
    return {nearest(double(picture.width()) * box.height() / picture.height()), box.height()};
}

// There is no lower bound: a client area under 32 pixels wide or 154 high gives a side of zero or
// less.
QSize ZoomBox(const QSize& clientArea) {
    return {clientArea.width() - kZoomWidthMargin, clientArea.height() - kZoomHeightMargin};
}

}  // namespace quilmar
