/*
 * Builds the start screen of a run from labels: the name, the description, three captions and two
 * pictures between them. Every label is registered as a start text, so they all show and hide
 * together. showStartTexts fills the two texts, shows every start text, marks the frame active and
 * lays it out. start is reached by a left click inside the frame or by a forwarded key, and works
 * only while the description is visible; it then empties and hides the texts, deactivates the
 * frame and emits startRequested. Layout follows resizes only while the frame is active.
 */
#include "testing/ui/TcFrameDescription.h"

#include "settings/AppSettings.h"
#include "testing/ui/FontFitting.h"
#include "testing/ui/TcQuestionFrame.h"
#include "widgets/ThemeFolder.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

namespace quilmar {
namespace {

// The name's starting geometry is 96 + 737 = 833 wide to its right edge, and 737 + 120 = 857; the
// description's is 24 + 809 = 833, and 809 + 48 = 857. Both margins therefore keep the two texts
// ending kRightMargin short of the frame's right side at any width.
constexpr int kNameWidthMargin = 120;
constexpr int kDescriptionWidthMargin = 48;
// With a frame 474 high, these bottom offsets give back the constructor's geometry: 474 − 209 =
// 265 for the description's height, 474 − 98 = 376 for the captions' top and 474 − 90 = 384 for
// the pictures' top.
constexpr int kDescriptionHeightMargin = 209;
constexpr int kCaptionBottomOffset = 98;
constexpr int kPictureBottomOffset = 90;
// The captions are as tall as the pictures with a margin above and below, their text centred
// on the pictures' middle; a caption too long for its place takes two lines.
constexpr int kCaptionHeight = 48;
// The size at which the first caption just fills its place before the mouse picture.
constexpr int kCaptionPointSize = 12;
// The last caption keeps this left edge and takes all the width up to kRightMargin: at width 857
// it is 857 − 656 − 24 = 177 wide, as built.
constexpr int kLastCaptionLeft = 656;
constexpr int kRightMargin = 24;

}  // namespace

// Every label goes through addStartText, so the pictures and captions are start texts too, hidden
// at the end and shown together later. The description starts at kFittedStartSize, the same size
// layoutControls hands to FitFontToHeight.
TcFrameDescription::TcFrameDescription(const ThemeFolder& folder, const TTheme& theme,
                                       const AppSettings& settings, QWidget* parent)
    : QWidget(parent), theme_(theme), settings_(settings) {
    resize(TcQuestionFrame::kDesignWidth, TcQuestionFrame::kDesignHeight);
    addPicture("cImageName", QRect(24, 24, 64, 64), QStringLiteral("descrname.png"), folder);
    cLabelName_ = addStartText("cLabelName", QRect(96, 16, 737, 81));
    cLabelName_->setFont(QFont(QStringLiteral("Arial"), 21, QFont::Bold));
    cLabelName_->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    cLabelDescription_ = addStartText("cLabelDescription", QRect(24, 104, 809, 265));
    cLabelDescription_->setFont(QFont(QStringLiteral("Arial"), kFittedStartSize, QFont::Bold));
    cLabelDescription_->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    // Kept apart so that layoutControls can move each caption to the bottom and widen only the
    // last one.
    captions_ = {
        addCaption("cLabelText1", QRect(24, 376, 312, kCaptionHeight),
                   u"Для начала тестирования, пожалуйста,"),
        addCaption("cLabelText2", QRect(416, 376, 160, kCaptionHeight),
                   u"кликните мышью в любом месте "),
        addCaption("cLabelText3", QRect(kLastCaptionLeft, 376, 177, kCaptionHeight),
                   u"или нажмите любую клавишу"),
    };
    // The first caption ends at 24 + 312 = 336, just before the click picture at 344, so right
    // alignment puts its text against the picture.
    captions_.first()->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    captionPictures_ = {
        addPicture("cImageClick", QRect(344, 384, 32, 32), QStringLiteral("descrclick.png"),
                   folder),
        addPicture("cImageKey", QRect(584, 384, 48, 32), QStringLiteral("descrkey.png"), folder),
    };
    // Nothing shows until showStartTexts.
    hideStartTexts();
}

// Plain text with word wrap, so a long name or description breaks into lines instead of being read
// as markup; the list entry is what makes the label show and hide with the rest.
QLabel* TcFrameDescription::addStartText(const char* objectName, const QRect& geometry) {
    auto* label = new QLabel(this);
    label->setObjectName(QString::fromLatin1(objectName));
    label->setGeometry(geometry);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    startTexts_.append(label);
    return label;
}

// The same lambda sets the pixmap now and on every theme change; it holds the folder by reference,
// so the folder must outlive the label.
QLabel* TcFrameDescription::addPicture(const char* objectName, const QRect& geometry,
                                       const QString& picture, const ThemeFolder& folder) {
    QLabel* label = addStartText(objectName, geometry);
    const auto showPicture = [label, picture, &folder] {
        label->setPixmap(folder.picture(picture));
    };
    showPicture();
    FollowThemeChanges(folder, *label, showPicture);
    return label;
}

// Captions keep their fixed point size; layoutControls only moves them and never fits their font.
QLabel* TcFrameDescription::addCaption(const char* objectName, const QRect& geometry,
                                       const char16_t* text) {
    QLabel* label = addStartText(objectName, geometry);
    label->setFont(QFont(QStringLiteral("Arial"), kCaptionPointSize, QFont::Bold));
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    label->setText(QString::fromUtf16(text));
    return label;
}

// The texts are set before layoutControls runs, so that the description's font is fitted to the
// new text.
void TcFrameDescription::showStartTexts(const QByteArray& name, const QByteArray& description) {
    cLabelName_->setText(LabelText(name));
    cLabelDescription_->setText(LabelText(description));
    for (QLabel* label : startTexts_) {
        label->show();
    }
    setActive(true);
    layoutControls();
}

void TcFrameDescription::hideStartTexts() {
    for (QLabel* label : startTexts_) {
        label->hide();
    }
}

// Only the texts are emptied; the labels' visibility stays as it was.
void TcFrameDescription::clearDescription() {
    cLabelName_->clear();
    cLabelDescription_->clear();
}

// isVisibleTo(this) ignores whether the frame itself is shown, so the answer holds even while the
// frame is hidden.
bool TcFrameDescription::isStartScreen() const { return cLabelDescription_->isVisibleTo(this); }

bool TcFrameDescription::startFromKey() { return start(); }

// The screen is emptied, hidden and deactivated before startRequested is emitted, so a receiver
// already finds the start screen left. A second click or key returns false because the description
// is then hidden.
bool TcFrameDescription::start() {
    if (!isStartScreen()) {
        return false;
    }
    clearDescription();
    hideStartTexts();
    setActive(false);
    emit startRequested();
    return true;
}

// The background depends on active_, so the frame is repainted.
void TcFrameDescription::setActive(bool active) {
    active_ = active;
    update();
}

// When the size is not fixed, layoutControls fits the description to its height instead.
void TcFrameDescription::applyStaticFonts() {
    if (settings_.StaticDescription) {
        SetFontSize(*cLabelDescription_, settings_.FontSizeDescription);
    }
}

// For example, at width 1000 the name is 880 wide, the description 952 and the last caption 320,
// and all three end at 976.
void TcFrameDescription::layoutControls() {
    const int width = this->width();
    const int height = this->height();
    cLabelName_->resize(width - kNameWidthMargin, cLabelName_->height());
    cLabelDescription_->resize(width - kDescriptionWidthMargin, height - kDescriptionHeightMargin);
    for (QLabel* caption : captions_) {
        caption->move(caption->x(), height - kCaptionBottomOffset);
    }
    captions_.last()->resize(width - kLastCaptionLeft - kRightMargin, kCaptionHeight);
    for (QLabel* picture : captionPictures_) {
        picture->move(picture->x(), height - kPictureBottomOffset);
    }
    // Fitted after the resize, so the new height is used.
    if (!settings_.StaticDescription) {
        FitFontToHeight(*cLabelDescription_, kFittedStartSize, cLabelDescription_->height());
    }
}

void TcFrameDescription::paintEvent(QPaintEvent* event) {
    QWidget::paintEvent(event);
    QPainter painter(this);
    PaintFrameBackground(painter, rect(), theme_, active_);
}

// While inactive the controls stay where they are; showStartTexts lays them out when it activates
// the frame.
void TcFrameDescription::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (active_) {
        layoutControls();
    }
}

// Only a left release inside the frame starts, so a press dragged out of the frame and released
// elsewhere does nothing.
void TcFrameDescription::mouseReleaseEvent(QMouseEvent* event) {
    QWidget::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
        start();
    }
}

}  // namespace quilmar
