#pragma once

#include <QObject>
#include <QPixmap>
#include <QString>

namespace quilmar {

// Where the pictures of the theme in use are: the program folder's Skins/<theme>. Picture
// controls ask it for their pictures whenever they need them, and reload when it announces
// that the theme has changed.
class ThemeFolder : public QObject {
    Q_OBJECT

public:
    explicit ThemeFolder(QString programDir, QObject* parent = nullptr);

    const QString& programDir() const { return programDir_; }
    const QString& activeTheme() const { return activeTheme_; }
    QString skinsDir() const;
    QString themeDir() const;
    QString picturePath(const QString& fileName) const;

    // A missing or unreadable picture gives an empty pixmap. With magentaSeeThrough the
    // colour 255,0,255 becomes transparent, as the theme draws those pictures.
    QPixmap picture(const QString& fileName, bool magentaSeeThrough = false) const;

    void setActiveTheme(const QString& theme);
    // Every control shows its resting picture anew.
    void reloadPictures() { emit themeChanged(); }

signals:
    void themeChanged();

private:
    QString programDir_;
    QString activeTheme_;
};

}  // namespace quilmar
