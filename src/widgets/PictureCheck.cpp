/*
 * Builds a check box or radio button from a picture label and a word-wrapped caption label laid
 * out in a row. tag_ holds the checked state, and shownState_ holds the picture index last shown.
 * Left alone, the control picks its picture from tag_ and the enabled state on enter, leave, click
 * and enable changes. When owner-driven, it only emits clicked, pointerEntered and pointerLeft and
 * shows what the owner passes to showState. setChecked shows the resting picture in both modes.
 */
#include "widgets/PictureCheck.h"

#include "widgets/ThemeFolder.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>

namespace quilmar {

namespace {

constexpr int kUnchecked = 0;
constexpr int kChecked = 1;
constexpr int kUncheckedHover = 2;
constexpr int kCheckedHover = 3;
// Pixels between the picture and the caption.
constexpr int kCaptionSpacing = 6;

}  // namespace

TPictureCheck::TPictureCheck(const ThemeFolder& theme, QString pictureName, Kind kind,
                             const QString& caption, QWidget* parent)
    : QWidget(parent),
      theme_(theme),
      pictureName_(std::move(pictureName)),
      kind_(kind),
      picture_(new QLabel(this)),
      caption_(new QLabel(caption, this)) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(kCaptionSpacing);
    layout->addWidget(picture_);
    // Stretch 1 gives the caption the spare width, so its text wraps across all of it.
    layout->addWidget(caption_, 1);
    caption_->setWordWrap(true);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
    showState(restingState());
    // An owner-driven control keeps the state its owner chose; the others rest.
    FollowThemeChanges(theme_, *this,
                       [this] { showState(ownerDriven_ ? shownState_ : restingState()); });
}

QString TPictureCheck::stateFile(int state) const {
    return pictureName_ + QString::number(state) + QStringLiteral(".png");
}

void TPictureCheck::showState(int state) {
    // Recorded before the picture loads, so the theme callback can redraw the state an owner
    // chose.
    shownState_ = state;
    picture_->setPixmap(theme_.picture(stateFile(state)));
}

void TPictureCheck::setChecked(bool checked) {
    setTag(checked);
    showState(restingState());
}

void TPictureCheck::setTag(bool checked) {
    // Setting the same state again returns early, so ReportCheckedChange runs only on a real
    // change.
    if (checked == isChecked()) {
        return;
    }
    tag_ = checked ? kCheckedTag : 0;
    ReportCheckedChange(this);
}

void TPictureCheck::setCaption(const QString& caption) { caption_->setText(caption); }

QString TPictureCheck::caption() const { return caption_->text(); }

int TPictureCheck::restingState() const {
    if (!isEnabled()) {
        // A disabled control shows picture 2 whether or not it is checked.
        return kUncheckedHover;
    }
    return isChecked() ? kChecked : kUnchecked;
}

int TPictureCheck::hoverState() const { return isChecked() ? kCheckedHover : kUncheckedHover; }

void TPictureCheck::enterEvent(QEnterEvent* event) {
    QWidget::enterEvent(event);
    // Emitted even for a disabled or owner-driven control, so an owner can light related controls.
    emit pointerEntered();
    if (!ownerDriven_ && isEnabled()) {
        showState(hoverState());
    }
}

void TPictureCheck::leaveEvent(QEvent* event) {
    QWidget::leaveEvent(event);
    emit pointerLeft();
    if (!ownerDriven_) {
        showState(restingState());
    }
}

void TPictureCheck::mouseReleaseEvent(QMouseEvent* event) {
    QWidget::mouseReleaseEvent(event);
    const bool inside = rect().contains(event->position().toPoint());
    if (event->button() != Qt::LeftButton || !isEnabled() || !inside) {
        return;
    }
    // true because the pointer is still over the control, so it shows the hover picture of the new
    // state.
    choose(true);
}

void TPictureCheck::keyPressEvent(QKeyEvent* event) {
    if (IsActivationKey(*event)) {
        activate();
        return;
    }
    QWidget::keyPressEvent(event);
}

QAccessible::Role TPictureCheck::accessibleRole() const {
    return kind_ == Kind::RadioButton ? QAccessible::RadioButton : QAccessible::CheckBox;
}

void TPictureCheck::addAccessibleState(QAccessible::State& state) const {
    state.checkable = true;
    state.checked = isChecked();
}

void TPictureCheck::activate() { choose(false); }

void TPictureCheck::choose(bool underPointer) {
    if (!ownerDriven_) {
        // A radio button is only ever set here, never cleared: a checked check box becomes
        // unchecked and shows picture 2 under the mouse or 0 from the keyboard.
        setTag(kind_ == Kind::RadioButton ? true : !isChecked());
        showState(underPointer ? hoverState() : restingState());
    }
    // Emitted in both modes, even when a radio button was already checked.
    emit clicked();
}

void TPictureCheck::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // An owner-driven control keeps its picture when it is enabled or disabled.
    if (event->type() == QEvent::EnabledChange && !ownerDriven_) {
        showState(restingState());
    }
}

}  // namespace quilmar
