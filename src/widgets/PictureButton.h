#pragma once

#include "widgets/AccessibleControl.h"

#include <QLabel>

namespace quilmar {

class ThemeFolder;

// A button that is a theme picture: "<name>0.png" at rest and "<name>1.png" under the mouse
// (the "_s" and "_m" families are names like any other). Pictures are loaded from the theme
// in use when they are needed; a hidden button takes a new theme's picture when it is shown.
// The keyboard reaches it with Tab and presses it with Space.
class TPictureButton : public QLabel, public AccessibleControl {
    Q_OBJECT

public:
    TPictureButton(const ThemeFolder& theme, QString pictureName, QWidget* parent = nullptr,
                   bool magentaSeeThrough = false);

    const QString& pictureName() const { return pictureName_; }
    // Another family of pictures, shown at rest at once.
    void setPictureName(const QString& pictureName);
    // Shows the picture of the pointer being over the button (or not) while the pointer is
    // elsewhere, for buttons that light up together.
    void showLit(bool lit) { showState(lit ? 1 : 0); }
    // Keeps the button the size of its picture, also when the theme supplies it only later
    // (the start window is made before the theme is applied, and shows its pictures when
    // shown).
    void fitToPicture();
    // The file shown in a state: 0 at rest, 1 under the mouse.
    QString stateFile(int state) const;

    // AccessibleControl
    QAccessible::Role accessibleRole() const override { return QAccessible::Button; }
    QString defaultAccessibleName() const override;
    void activate() override;

signals:
    void clicked();

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void showState(int state);

    const ThemeFolder& theme_;
    QString pictureName_;
    bool magentaSeeThrough_;
    bool fitsPicture_ = false;
};

}  // namespace quilmar
