#include "widgets/ThemeFolder.h"

#include <QBitmap>
#include <QDir>
#include <QImage>

namespace quilmar {

namespace {

constexpr QRgb kSeeThrough = qRgb(255, 0, 255);

QPixmap withMagentaTransparent(const QImage& image) {
    QImage converted = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < converted.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(converted.scanLine(y));
        for (int x = 0; x < converted.width(); ++x) {
            if ((line[x] & 0x00FFFFFFu) == (kSeeThrough & 0x00FFFFFFu)) {
                line[x] = qRgba(0, 0, 0, 0);
            }
        }
    }
    return QPixmap::fromImage(converted);
}

}  // namespace

ThemeFolder::ThemeFolder(QString programDir, QObject* parent)
    : QObject(parent), programDir_(std::move(programDir)) {}

QString ThemeFolder::skinsDir() const {
    return QDir(programDir_).filePath(QStringLiteral("Skins"));
}

QString ThemeFolder::themeDir() const { return QDir(skinsDir()).filePath(activeTheme_); }

QString ThemeFolder::picturePath(const QString& fileName) const {
    return QDir(themeDir()).filePath(fileName);
}

QPixmap ThemeFolder::picture(const QString& fileName, bool magentaSeeThrough) const {
    const QImage image(picturePath(fileName));
    if (image.isNull()) {
        return {};
    }
    return magentaSeeThrough ? withMagentaTransparent(image) : QPixmap::fromImage(image);
}

void ThemeFolder::setActiveTheme(const QString& theme) {
    activeTheme_ = theme;
    emit themeChanged();
}

}  // namespace quilmar
