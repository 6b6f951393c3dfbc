/*
 * Decodes theme pictures on demand and caches them by file name and see-through flag until the
 * active theme changes. A picture's path is the program folder, then the themes folder, then the
 * active theme; the file is read as PNG first, and magenta can be keyed out. setActiveTheme clears
 * the cache and emits themeChanged, and each ThemeChangeFollower, a child of its control, turns
 * that signal into a call of the control's showPictures, either at once or at its next show or
 * paint.
 */
#include "widgets/ThemeFolder.h"

#include "base/ProgramFolder.h"

#include <QDir>
#include <QEvent>
#include <QImage>
#include <QImageReader>
#include <QWidget>

namespace quilmar {

namespace {

constexpr QRgb kSeeThrough = qRgb(255, 0, 255);

QPixmap withMagentaTransparent(const QImage& image) {
    // ARGB32 gives every pixel an alpha byte in QRgb layout, so each scan line can be read and
    // written as a QRgb array.
    QImage converted = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < converted.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(converted.scanLine(y));
        for (int x = 0; x < converted.width(); ++x) {
            // Only the RGB bits are compared, so a magenta pixel matches whatever its alpha.
            if ((line[x] & 0x00FFFFFFu) == (kSeeThrough & 0x00FFFFFFu)) {
                line[x] = qRgba(0, 0, 0, 0);
            }
        }
    }
    return QPixmap::fromImage(converted);
}

// Theme pictures are PNG files, and reading them as such spares loading every image plugin to
// ask which one knows the file. A file that holds another format is still read by its content.
QImage readPicture(const QString& path) {
    QImageReader png(path, "png");
    png.setAutoDetectImageFormat(false);
    const QImage image = png.read();
    // A missing file stops here with a null image; any other failure is retried through QImage's
    // own format detection.
    if (!image.isNull() || png.error() == QImageReader::FileNotFoundError) {
        return image;
    }
    return QImage(path);
}

// Carries a theme change over to a control, or keeps it until the control is shown or painted.
class ThemeChangeFollower final : public QObject {
public:
    ThemeChangeFollower(const ThemeFolder& folder, QWidget& control,
                        std::function<void()> showPictures)
        : QObject(&control), control_(control), showPictures_(std::move(showPictures)) {
        connect(&folder, &ThemeFolder::themeChanged, this, [this] {
            if (control_.isVisible()) {
                showPictures_();
            } else {
                // Remembered so that one call happens at the next show or paint, however many
                // changes came in between.
                pending_ = true;
            }
        });
        control_.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (pending_ && (event->type() == QEvent::Show || event->type() == QEvent::Paint)) {
            pending_ = false;
            showPictures_();
        }
        // Returning false lets the show or paint event go on to the control.
        return false;
    }

private:
    QWidget& control_;
    std::function<void()> showPictures_;
    bool pending_ = false;
};

QPixmap decodedPicture(const QString& path, bool magentaSeeThrough) {
    const QImage image = readPicture(path);
    if (image.isNull()) {
        return {};
    }
    return magentaSeeThrough ? withMagentaTransparent(image) : QPixmap::fromImage(image);
}

}  // namespace

ThemeFolder::ThemeFolder(QString programDir, QObject* parent)
    : QObject(parent), programDir_(std::move(programDir)) {}

QString ThemeFolder::skinsDir() const {
    return QDir(programDir_).filePath(QString::fromLatin1(kThemesFolderName));
}

QString ThemeFolder::themeDir() const { return QDir(skinsDir()).filePath(activeTheme_); }

QString ThemeFolder::picturePath(const QString& fileName) const {
    return QDir(themeDir()).filePath(fileName);
}

QPixmap ThemeFolder::picture(const QString& fileName, bool magentaSeeThrough) const {
    if (activeTheme_.isEmpty()) {
        return {};
    }
    // The flag is part of the key, so a file asked for both with and without see-through is
    // decoded and kept twice.
    const std::pair key(fileName, magentaSeeThrough);
    const auto known = decoded_.constFind(key);
    if (known != decoded_.cend()) {
        return *known;
    }
    // A failed decode is cached too, as an empty pixmap, so the file is not read again until the
    // theme changes.
    return *decoded_.insert(key, decodedPicture(picturePath(fileName), magentaSeeThrough));
}

void ThemeFolder::setActiveTheme(const QString& theme) {
    activeTheme_ = theme;
    // Cleared before the signal, so followers that redraw at once read the new theme's files.
    decoded_.clear();
    emit themeChanged();
}

void FollowThemeChanges(const ThemeFolder& folder, QWidget& control,
                        std::function<void()> showPictures) {
    // The follower's parent is the control, so it is deleted along with it.
    new ThemeChangeFollower(folder, control, std::move(showPictures));
}

}  // namespace quilmar
