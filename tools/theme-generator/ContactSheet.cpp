/*
 * Builds one PNG sheet showing every picture of a theme folder with its name and size.
 * PictureNames fixes the order, each file is loaded and scaled for display by ShownPicture, LayOut
 * fills each Entry's cell in rows across a fixed 1500-pixel width and returns the sheet height,
 * and then the title and every entry are painted and the result written with WritePng. Any
 * unreadable picture stops the run with an error before anything is drawn.
 */
#include "ContactSheet.h"

#include "Drawing.h"
#include "PngFile.h"
#include "settings/ThemePictures.h"

#include <QDir>
#include <QFileInfo>
#include <QFontMetrics>
#include <QPainter>

#include <vector>

namespace quilmar::themegen {
namespace {

constexpr int kSheetWidth = 1500;
constexpr int kGap = 12;
constexpr int kLabelLines = 2;
constexpr int kLabelPixels = 12;
constexpr int kTitlePixels = 20;
constexpr int kTitleHeight = 44;
constexpr int kChequer = 8;
constexpr QSize kLargestShown(340, 240);
constexpr int kSmallSide = 24;
constexpr int kMagnification = 3;
const QColor kSheetColour(228, 228, 226);
const QColor kLabelColour(40, 40, 40);

// original is the file's size, shown the scaled copy that is painted, and cell the box LayOut
// assigns.
struct Entry {
    QString name;
    QSize original;
    QImage shown;
    QRect cell;
};

// Required pictures first, in the program's order, then anything else the folder holds.
QStringList PictureNames(const QDir& folder) {
    QStringList names;
    // Required pictures missing from the folder are skipped without error.
    for (const QString& name : RequiredThemePictures()) {
        if (folder.exists(name)) {
            names.append(name);
        }
    }
    for (const QString& name :
         folder.entryList({QStringLiteral("*.png")}, QDir::Files, QDir::Name)) {
        // Keeps a required picture listed by the folder scan from appearing twice.
        if (!names.contains(name)) {
            names.append(name);
        }
    }
    return names;
}

// The small-side test comes first: a picture whose longer side is at most 24 is tripled with
// nearest-neighbour sampling (16 × 16 becomes 48 × 48); one larger than 340 × 240 in either
// dimension is fitted inside it keeping its aspect ratio (680 × 200 becomes 340 × 100); any other
// is shown as is.
QImage ShownPicture(const QImage& picture) {
    if (std::max(picture.width(), picture.height()) <= kSmallSide) {
        return picture.scaled(picture.size() * kMagnification, Qt::IgnoreAspectRatio,
                              Qt::FastTransformation);
    }
    if (picture.width() > kLargestShown.width() || picture.height() > kLargestShown.height()) {
        return picture.scaled(kLargestShown, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    }
    return picture;
}

QStringList LabelLines(const Entry& entry) {
    QString size =
        QStringLiteral("%1 × %2").arg(entry.original.width()).arg(entry.original.height());
    // Enlarged or reduced is decided by width alone, as ShownPicture keeps the aspect ratio when
    // it scales.
    if (entry.shown.size() != entry.original) {
        size += entry.shown.width() > entry.original.width() ? QStringLiteral(" (увеличено)")
                                                             : QStringLiteral(" (уменьшено)");
    }
    return {entry.name, size};
}

int LabelHeight() { return QFontMetrics(CaptionFont(kLabelPixels, false)).height() * kLabelLines; }

// A cell is as wide as the picture or its widest label line, whichever is more, and as tall as the
// picture plus a 4-pixel gap and two label lines.
QSize CellSize(const Entry& entry) {
    const QFontMetrics metrics(CaptionFont(kLabelPixels, false));
    int labelWidth = 0;
    for (const QString& line : LabelLines(entry)) {
        labelWidth = std::max(labelWidth, metrics.horizontalAdvance(line));
    }
    return QSize(std::max(entry.shown.width(), labelWidth),
                 entry.shown.height() + 4 + LabelHeight());
}

// Places cells left to right, starting a new row when the sheet is full; returns the height.
int LayOut(std::vector<Entry>& entries) {
    int x = kGap;
    int y = kTitleHeight;
    int rowHeight = 0;
    for (Entry& entry : entries) {
        const QSize size = CellSize(entry);
        // Wraps when the cell and its right gap would pass the sheet edge, e.g. x 1200 with width
        // 340 gives 1552 > 1500; the x > kGap test lets a cell wider than the sheet take a row of
        // its own instead of wrapping again.
        if (x + size.width() + kGap > kSheetWidth && x > kGap) {
            x = kGap;
            y += rowHeight + kGap;
            rowHeight = 0;
        }
        entry.cell = QRect(QPoint(x, y), size);
        x += size.width() + kGap;
        rowHeight = std::max(rowHeight, size.height());
    }
    // Includes the bottom margin; with no entries the result is 44 + 0 + 12 = 56.
    return y + rowHeight + kGap;
}

void PaintChequer(QPainter& painter, const QRect& area) {
    painter.fillRect(area, Qt::white);
    // White base with 8-pixel grey squares; odd rows of squares are shifted by one square, and
    // each square is clipped to the area so edge squares do not spill past the picture.
    for (int y = area.top(); y <= area.bottom(); y += kChequer) {
        for (int x = area.left() + ((y - area.top()) / kChequer % 2) * kChequer; x <= area.right();
             x += 2 * kChequer) {
            painter.fillRect(QRect(x, y, kChequer, kChequer).intersected(area),
                             QColor(204, 204, 204));
        }
    }
}

void PaintEntry(QPainter& painter, const Entry& entry) {
    const QRect picture(entry.cell.topLeft(), entry.shown.size());
    // The chequer shows through any transparent parts of the picture drawn over it.
    PaintChequer(painter, picture);
    painter.drawImage(picture.topLeft(), entry.shown);
    painter.setPen(QColor(150, 150, 150));
    painter.drawRect(picture.adjusted(-1, -1, 0, 0));
    painter.setFont(CaptionFont(kLabelPixels, false));
    painter.setPen(kLabelColour);
    const QRect label(entry.cell.left(), picture.bottom() + 4, entry.cell.width(), LabelHeight());
    painter.drawText(label, Qt::AlignLeft | Qt::AlignTop, LabelLines(entry).join('\n'));
}

}  // namespace

bool WriteContactSheet(const QString& themeFolder, const QString& outputPath, QString* errorText) {
    const QDir folder(themeFolder);
    std::vector<Entry> entries;
    for (const QString& name : PictureNames(folder)) {
        const QImage picture(folder.filePath(name));
        // errorText is written through without a check, so callers must pass a valid pointer.
        if (picture.isNull()) {
            *errorText = QStringLiteral("cannot read %1").arg(folder.filePath(name));
            return false;
        }
        entries.push_back({name, picture.size(), ShownPicture(picture), {}});
    }
    const int height = LayOut(entries);
    QImage sheet = NewCanvas(QSize(kSheetWidth, height), kSheetColour);
    QPainter painter(&sheet);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setFont(CaptionFont(kTitlePixels));
    painter.setPen(kLabelColour);
    painter.drawText(QRect(kGap, 0, kSheetWidth - 2 * kGap, kTitleHeight),
                     Qt::AlignLeft | Qt::AlignVCenter,
                     QStringLiteral("Тема «%1», рисунков: %2")
                         .arg(QFileInfo(themeFolder).fileName())
                         .arg(entries.size()));
    for (const Entry& entry : entries) {
        PaintEntry(painter, entry);
    }
    // Painting is ended before the image is saved.
    painter.end();
    if (!QFileInfo(outputPath).dir().mkpath(QStringLiteral("."))) {
        *errorText = QStringLiteral("cannot create the folder of %1").arg(outputPath);
        return false;
    }
    return WritePng(sheet, outputPath, errorText);
}

}  // namespace quilmar::themegen
