// Makes the files the sample tests refer to: two pictures drawn here, the attached text in
// Windows-1251 and the attached document as RTF, both from UTF-8 sources.

#include "base/Cp1251.h"
#include "base/FileIo.h"
#include "base/Lines.h"

#include <QBuffer>
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <cstdio>

namespace {

using quilmar::ReadWholeFile;
using quilmar::WriteFileAtomically;

// Upper bound handed to ReadWholeFile for each UTF-8 source.
constexpr qint64 kMaxSourceBytes = 1024 * 1024;
// Quality passed to QImage::save, on its 0 to 100 scale.
constexpr int kJpegQuality = 90;

// Draws a 400 × 260 picture: sky gradient over the top 190 rows, a grey road below it with a light
// stripe at rows 222 to 227, and a red car body whose lower edge at y 195 is also the wheel line.
QImage drawCar() {
    QImage image(400, 260, QImage::Format_RGB32);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, 0, 190);
    sky.setColorAt(0, QColor(120, 180, 235));
    sky.setColorAt(1, QColor(215, 235, 250));
    painter.fillRect(0, 0, 400, 190, sky);
    painter.fillRect(0, 190, 400, 70, QColor(90, 90, 95));
    painter.fillRect(0, 222, 400, 6, QColor(235, 235, 235));

    QPainterPath body;
    body.moveTo(45, 195);
    body.lineTo(45, 150);
    body.quadTo(50, 135, 90, 130);
    body.lineTo(135, 95);
    body.quadTo(145, 88, 165, 88);
    body.lineTo(255, 88);
    body.quadTo(272, 88, 285, 100);
    body.lineTo(318, 130);
    body.quadTo(355, 135, 360, 155);
    body.lineTo(360, 195);
    body.closeSubpath();
    painter.setPen(QPen(QColor(120, 20, 20), 3));
    painter.setBrush(QColor(200, 40, 40));
    painter.drawPath(body);

    painter.setPen(QPen(QColor(60, 60, 70), 2));
    painter.setBrush(QColor(170, 210, 235));
    // Two window panes separated by the 10-pixel gap between x 205 and x 215.
    painter.drawPolygon(QPolygon({{145, 128}, {170, 100}, {205, 100}, {205, 128}}));
    painter.drawPolygon(QPolygon({{215, 128}, {215, 100}, {252, 100}, {280, 128}}));
    painter.setBrush(QColor(255, 230, 120));
    painter.drawEllipse(QRect(340, 150, 16, 12));

    // One wheel at each x centre: a dark disc of radius 30 with a light hub of radius 13, both
    // centred on the body's lower edge.
    for (const int centre : {110, 295}) {
        painter.setBrush(QColor(30, 30, 30));
        painter.drawEllipse(QPoint(centre, 195), 30, 30);
        painter.setBrush(QColor(180, 180, 185));
        painter.drawEllipse(QPoint(centre, 195), 13, 13);
    }
    return image;
}

// Draws a 400 × 260 picture of a circle, a square overlapping it and a triangle on a diagonal
// gradient, with a Cyrillic caption centred in the band from y 190 to y 240.
QImage drawShapes() {
    QImage image(400, 260, QImage::Format_RGB32);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient background(0, 0, 400, 260);
    background.setColorAt(0, QColor(250, 245, 230));
    background.setColorAt(1, QColor(225, 235, 215));
    painter.fillRect(image.rect(), background);
    painter.setPen(QPen(QColor(40, 60, 90), 3));
    painter.setBrush(QColor(70, 130, 200));
    painter.drawEllipse(QRect(40, 60, 120, 120));
    painter.setBrush(QColor(240, 170, 40));
    painter.drawRect(QRect(150, 40, 110, 110));
    painter.setBrush(QColor(80, 170, 90));
    painter.drawPolygon(QPolygon({{300, 40}, {370, 170}, {230, 170}}));
    painter.setPen(QColor(60, 60, 60));
    painter.setFont(QFont(QStringLiteral("Arial"), 20, QFont::Bold));
    painter.drawText(QRect(0, 190, 400, 50), Qt::AlignCenter, QStringLiteral("Пример рисунка"));
    return image;
}

// Encodes into memory first, so the file is touched only after encoding succeeds; a failed save
// short-circuits the write.
bool writeJpeg(const QImage& image, const QString& path) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    return image.save(&buffer, "JPG", kJpegQuality) && WriteFileAtomically(path, bytes);
}

// Gives nullopt when ReadWholeFile yields no bytes; otherwise the bytes are decoded as UTF-8.
std::optional<QString> readUtf8(const QString& path) {
    const quilmar::FileReadResult file = ReadWholeFile(path, kMaxSourceBytes);
    if (!file.bytes) {
        return std::nullopt;
    }
    return QString::fromUtf8(*file.bytes);
}

// Plain text in the program's own form: Windows-1251 with CR LF.
bool writeCp1251Text(const QString& text, const QString& path) {
    // The text is converted to Windows-1251 before it is split, so the split and the CR LF rejoin
    // work on the encoded bytes.
    return WriteFileAtomically(
        path, quilmar::JoinLinesCrLf(quilmar::SplitLines(quilmar::ToCp1251(text))));
}

// RTF with every non-ASCII character written as a Unicode escape, so any reader shows it.
bool writeRtf(const QString& text, const QString& path) {
    // Header naming Arial as font 0 and selecting it at 12 points, since \fs counts half-points.
    QByteArray rtf = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}\\f0\\fs24\r\n";
    for (const QChar character : text) {
        const char16_t code = character.unicode();
        // Only LF starts a paragraph; CR, tab and other control characters below 0x20 match no
        // branch and are dropped.
        if (code == u'\n') {
            rtf.append("\\par\r\n");
        } else if (code == u'\\' || code == u'{' || code == u'}') {
            rtf.append('\\').append(static_cast<char>(code));
        } else if (code >= 0x20 && code < 0x80) {
            rtf.append(static_cast<char>(code));
        } else if (code >= 0x80) {
            rtf.append("\\u").append(QByteArray::number(static_cast<qint16>(code))).append('?');
        }
    }
    rtf.append("}\r\n");
    return WriteFileAtomically(path, rtf);
}

}  // namespace

int main(int argc, char* argv[]) {
    // Set before QGuiApplication is built, so drawing needs no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    const QGuiApplication application(argc, argv);
    const QStringList arguments = QGuiApplication::arguments();
    // The list includes the program name, so three entries mean exactly two folders.
    if (arguments.size() != 3) {
        std::fprintf(stderr, "usage: sample-assets SOURCE-FOLDER OUTPUT-FOLDER\n");
        return 2;
    }
    const QDir source(arguments.at(1));
    const QDir output(arguments.at(2));
    const std::optional<QString> text = readUtf8(source.filePath(QStringLiteral("text.txt")));
    const std::optional<QString> document =
        readUtf8(source.filePath(QStringLiteral("document.txt")));
    // Short-circuit order: the output folder is made first, both sources must have been read, and
    // work stops at the first failed write, leaving files already written in place.
    const bool written = output.mkpath(QStringLiteral(".")) && text && document &&
                         writeJpeg(drawCar(), output.filePath(QStringLiteral("car.jpg"))) &&
                         writeJpeg(drawShapes(), output.filePath(QStringLiteral("img.jpg"))) &&
                         writeCp1251Text(*text, output.filePath(QStringLiteral("text.txt"))) &&
                         writeRtf(*document, output.filePath(QStringLiteral("file.rtf")));
    if (!written) {
        std::fprintf(stderr, "sample-assets: cannot make the sample files in %s\n",
                     qPrintable(output.path()));
        return 1;
    }
    return 0;
}
