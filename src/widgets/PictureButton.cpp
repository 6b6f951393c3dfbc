/*
 * Makes a QLabel act as a button by showing one theme picture per state: 0 at rest, and 1 while
 * the pointer is over an enabled button. showState loads the picture from the theme each time it
 * is called and resizes only after fitToPicture. A left release inside the button, or an
 * activation key through activate, emits clicked only while the button is enabled. The callback
 * given to FollowThemeChanges resets the button to its rest picture.
 */
#include "widgets/PictureButton.h"

#include "widgets/PictureButtonNames.h"
#include "widgets/ThemeFolder.h"

#include <QKeyEvent>
#include <QMouseEvent>

namespace quilmar {

TPictureButton::TPictureButton(const ThemeFolder& theme, QString pictureName, QWidget* parent,
                               bool magentaSeeThrough)
    : QLabel(parent),
      theme_(theme),
      pictureName_(std::move(pictureName)),
      magentaSeeThrough_(magentaSeeThrough) {
    setCursor(Qt::PointingHandCursor);
    // Tab focus only, so a mouse click does not move the focus here.
    setFocusPolicy(Qt::TabFocus);
    showState(0);
    FollowThemeChanges(theme_, *this, [this] { showState(0); });
}

QString TPictureButton::stateFile(int state) const {
    // For example, "close" in state 1 gives "close1.png".
    return pictureName_ + QString::number(state) + QStringLiteral(".png");
}

void TPictureButton::setPictureName(const QString& pictureName) {
    pictureName_ = pictureName;
    showState(0);
}

void TPictureButton::showState(int state) {
    setPixmap(theme_.picture(stateFile(state), magentaSeeThrough_));
    // Without fitToPicture the size set by the owner or layout stays.
    if (fitsPicture_) {
        adjustSize();
    }
}

void TPictureButton::fitToPicture() {
    fitsPicture_ = true;
    adjustSize();
}

void TPictureButton::enterEvent(QEnterEvent* event) {
    QLabel::enterEvent(event);
    // A disabled button keeps its rest picture under the pointer.
    if (isEnabled()) {
        showState(1);
    }
}

void TPictureButton::leaveEvent(QEvent* event) {
    QLabel::leaveEvent(event);
    showState(0);
}

void TPictureButton::mouseReleaseEvent(QMouseEvent* event) {
    QLabel::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton && isEnabled() &&
        rect().contains(event->position().toPoint())) {
        emit clicked();
    }
}

void TPictureButton::keyPressEvent(QKeyEvent* event) {
    // Activation keys are consumed here and never reach QLabel.
    if (IsActivationKey(*event)) {
        activate();
        return;
    }
    QLabel::keyPressEvent(event);
}

QString TPictureButton::defaultAccessibleName() const { return PictureButtonName(pictureName_); }

void TPictureButton::activate() {
    if (isEnabled()) {
        emit clicked();
    }
}

void TPictureButton::changeEvent(QEvent* event) {
    QLabel::changeEvent(event);
    // Disabling a lit button puts it back at rest; enabling leaves the picture as it is.
    if (event->type() == QEvent::EnabledChange && !isEnabled()) {
        showState(0);
    }
}

}  // namespace quilmar
