#include "widgets/PictureCheck.h"

#include "widgets/ThemeFolder.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>

namespace quilmar {

namespace {

constexpr int kUnchecked = 0;
constexpr int kChecked = 1;
constexpr int kUncheckedHover = 2;
constexpr int kCheckedHover = 3;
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
    layout->addWidget(caption_, 1);
    caption_->setWordWrap(true);
    setCursor(Qt::PointingHandCursor);
    showState(restingState());
    // An owner-driven control keeps the state its owner chose; the others rest.
    FollowThemeChanges(theme_, *this,
                       [this] { showState(ownerDriven_ ? shownState_ : restingState()); });
}

QString TPictureCheck::stateFile(int state) const {
    return pictureName_ + QString::number(state) + QStringLiteral(".png");
}

void TPictureCheck::showState(int state) {
    shownState_ = state;
    picture_->setPixmap(theme_.picture(stateFile(state)));
}

void TPictureCheck::setChecked(bool checked) {
    tag_ = checked ? kCheckedTag : 0;
    showState(restingState());
}

void TPictureCheck::setCaption(const QString& caption) { caption_->setText(caption); }

QString TPictureCheck::caption() const { return caption_->text(); }

int TPictureCheck::restingState() const {
    if (!isEnabled()) {
        return kUncheckedHover;
    }
    return isChecked() ? kChecked : kUnchecked;
}

int TPictureCheck::hoverState() const { return isChecked() ? kCheckedHover : kUncheckedHover; }

void TPictureCheck::enterEvent(QEnterEvent* event) {
    QWidget::enterEvent(event);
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
    if (ownerDriven_) {
        emit clicked();
        return;
    }
    const bool checked = kind_ == Kind::RadioButton ? true : !isChecked();
    tag_ = checked ? kCheckedTag : 0;
    showState(hoverState());
    emit clicked();
}

void TPictureCheck::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::EnabledChange && !ownerDriven_) {
        showState(restingState());
    }
}

}  // namespace quilmar
