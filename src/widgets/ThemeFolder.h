#pragma once

#include <QHash>
#include <QObject>
#include <QPixmap>
#include <QString>

#include <functional>
#include <utility>

class QWidget;

namespace quilmar {

// Where the pictures of the theme in use are: the program folder's Skins/<theme>. Picture
// controls ask it for their pictures whenever they need them, and reload when it announces
// that the theme has changed. Each picture is decoded once per theme, when it is first asked
// for, and shared by every control that shows it.
class ThemeFolder : public QObject {
    Q_OBJECT

public:
    explicit ThemeFolder(QString programDir, QObject* parent = nullptr);

    const QString& programDir() const { return programDir_; }
    const QString& activeTheme() const { return activeTheme_; }
    QString skinsDir() const;
    QString themeDir() const;
    QString picturePath(const QString& fileName) const;

    // A missing or undecodable picture gives an empty pixmap, and so does every picture while
    // no theme is chosen (without looking at the disk). With magentaSeeThrough the colour
    // 255,0,255 becomes transparent, as the theme draws those pictures.
    QPixmap picture(const QString& fileName, bool magentaSeeThrough = false) const;

    // Makes a theme current (the same one again reads its files afresh): the pictures decoded
    // so far are forgotten and every control shows its resting picture anew.
    void setActiveTheme(const QString& theme);
    // Every control shows its resting picture anew.
    void reloadPictures() { emit themeChanged(); }

signals:
    void themeChanged();

private:
    QString programDir_;
    QString activeTheme_;
    mutable QHash<std::pair<QString, bool>, QPixmap> decoded_;  // by file name and see-through
};

// Runs showPictures after every change of theme: at once while the control is on screen,
// otherwise when it is next shown or painted. Hidden windows and frames thus decode no picture
// until they need it, which keeps the program's start to the pictures of its start window.
void FollowThemeChanges(const ThemeFolder& folder, QWidget& control,
                        std::function<void()> showPictures);

}  // namespace quilmar
