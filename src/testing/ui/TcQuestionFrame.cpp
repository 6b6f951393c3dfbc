/*
 * Supplies the base of the question frames: two attachment tabs at the right edge, a progress
 * strip along the bottom and the themed background painted by PaintFrameBackground, which the text
 * frame also uses. setActive shows or hides a frame, and only an active frame places its tabs and
 * controls again on resize. placeTabs keeps the last tabs and placement so that a resize can reuse
 * them, and hideTabs forgets them.
 */
#include "testing/ui/TcQuestionFrame.h"

#include "settings/AppSettings.h"
#include "testing/ui/TClickLabel.h"
#include "widgets/KeyboardFocus.h"
#include "widgets/Theme.h"
#include "widgets/ThemeFolder.h"

#include <QFrame>
#include <QPainter>

namespace quilmar {
namespace {

constexpr int kTabWidth = 39;
constexpr int kTabHeight = 96;
constexpr int kTabRightOffset = 55;
constexpr int kTabStep = 98;
constexpr int kTabStepByLink = 96;
constexpr int kTabTopWithoutPicture = 16;
constexpr int kTabTopByLink = 160;
// The picture panel stands this far below the frame's top edge; the tab keeps a gap below it.
constexpr int kPictureTop = 16;
constexpr int kTabGapBelowPicture = 8;
constexpr int kProgressHeight = 6;

// Tabs start hidden; placeTabs decides where they go and whether they show.
TClickLabel* makeTab(QWidget* parent, const char* objectName, const QString& spokenName) {
    auto* tab = new TClickLabel(parent);
    tab->setObjectName(QString::fromLatin1(objectName));
    tab->makeButton(spokenName);
    tab->resize(kTabWidth, kTabHeight);
    tab->setCursor(Qt::PointingHandCursor);
    tab->hide();
    return tab;
}

// Gives the first tab's top. With the picture beside, it sits below the picture, so a picture 200
// high gives 16 + 200 + 8 = 224; otherwise it is a fixed 160 or 16.
int firstTabTop(TabPlacement placement, int pictureHeight) {
    switch (placement) {
        case TabPlacement::PictureBeside:
            return kPictureTop + pictureHeight + kTabGapBelowPicture;
        case TabPlacement::PictureByLink:
            return kTabTopByLink;
        case TabPlacement::NoPicture:
            return kTabTopWithoutPicture;
    }
    // Reached only for a value outside the three enum cases.
    return kTabTopWithoutPicture;
}

}  // namespace

// The theme's background colour is always filled. The background picture is drawn over it only
// when active and loaded, either tiled or stretched over the area as the theme says.
void PaintFrameBackground(QPainter& painter, const QRect& area, const TTheme& theme, bool active) {
    painter.fillRect(area, WindowQColor(theme.values().Colors.BackgroundColor));
    const QPixmap& background = theme.backgroundBitmap();
    if (!active || background.isNull()) {
        return;
    }
    if (theme.values().BackgroundRepeat) {
        painter.drawTiledPixmap(area, background);
    } else {
        painter.drawPixmap(area, background);
    }
}

TcQuestionFrame::TcQuestionFrame(TestFrameHost& host, QWidget* parent)
    : QWidget(parent), host_(host) {
    resize(kDesignWidth, kDesignHeight);
    cImageLinkText_ = makeTab(this, "cImageLinkText", QStringLiteral("Прикреплённый текст"));
    cImageLinkFile_ = makeTab(this, "cImageLinkFile", QStringLiteral("Прикреплённый файл"));
    connect(cImageLinkText_, &TClickLabel::clicked, this, [this] { host_.ShowAttachedText(); });
    connect(cImageLinkFile_, &TClickLabel::clicked, this, [this] { host_.OpenAttachedFile(); });
    const auto showTabPictures = [this] {
        cImageLinkText_->setPixmap(
            host_.themeFolder().picture(QStringLiteral("linktext.png"), true));
        cImageLinkFile_->setPixmap(
            host_.themeFolder().picture(QStringLiteral("linkfile.png"), true));
    };
    showTabPictures();
    FollowThemeChanges(host_.themeFolder(), *this, showTabPictures);

    cPanelProgress_ = new QFrame(this);
    cPanelProgress_->setObjectName(QStringLiteral("cPanelProgress"));
    cPanelProgress_->setAutoFillBackground(true);
    // The strip's colour is taken from NoImageBackgroundColor and is set again each time the theme
    // is applied.
    const auto colourProgress = [this] {
        QPalette palette = cPanelProgress_->palette();
        palette.setColor(QPalette::Window,
                         WindowQColor(host_.theme().values().Colors.NoImageBackgroundColor));
        cPanelProgress_->setPalette(palette);
    };
    colourProgress();
    connect(&host_.theme(), &TTheme::applied, this, colourProgress);
    // The strip starts zero wide on the bottom edge of the design size, and setProgressWidth
    // widens it.
    cPanelProgress_->setGeometry(0, kDesignHeight - kProgressHeight, 0, kProgressHeight);
    cPanelProgress_->hide();
}

const AppSettings& TcQuestionFrame::settings() const { return host_.settings(); }

void TcQuestionFrame::setActive(bool active) {
    active_ = active;
    // An inactive frame lies behind the active one; hidden, the controls of an earlier
    // question stay out of the keyboard's and assistive technology's way.
    setVisible(active);
    update();
}

void TcQuestionFrame::setProgressVisible(bool visible) {
    cPanelProgress_->setVisible(visible);
    // Raised so the strip stays in front of the frame's other children.
    cPanelProgress_->raise();
}

void TcQuestionFrame::setProgressWidth(int width) {
    // Placed against the current height, so the strip stays at the bottom after the frame has
    // grown.
    cPanelProgress_->setGeometry(0, height() - kProgressHeight, width, kProgressHeight);
}

int TcQuestionFrame::progressWidth() const { return cPanelProgress_->width(); }

void TcQuestionFrame::placeTabs(const AttachmentTabs& tabs, TabPlacement placement) {
    tabs_ = tabs;
    placement_ = placement;
    // A tab shows only when the question has that attachment and the settings do not turn it off.
    const bool showText = tabs.text && !settings().NoShowText;
    const bool showFile = tabs.file && !settings().NoShowFile;
    const int top = firstTabTop(placement, host_.picturePanelSize().height());
    const int left = width() - kTabRightOffset;
    cImageLinkText_->move(left, top);
    const int step = placement == TabPlacement::PictureByLink ? kTabStepByLink : kTabStep;
    // The file tab takes the text tab's place when the text tab is hidden. With no picture and
    // both tabs shown, the tops are 16 and 114.
    cImageLinkFile_->move(left, showText ? top + step : top);
    cImageLinkText_->setVisible(showText);
    cImageLinkFile_->setVisible(showFile);
    // The keyboard meets the answer's controls first, the tabs at the right edge after them.
    MoveToEndOfTabOrder(*this, {cImageLinkText_, cImageLinkFile_});
    cImageLinkText_->raise();
    cImageLinkFile_->raise();
}

void TcQuestionFrame::hideTabs() {
    tabs_ = {};
    cImageLinkText_->hide();
    cImageLinkFile_->hide();
}

// isVisibleTo measures against this frame, so the answer holds even while the frame itself is
// hidden.
bool TcQuestionFrame::tabShown() const {
    return cImageLinkText_->isVisibleTo(this) || cImageLinkFile_->isVisibleTo(this);
}

void TcQuestionFrame::paintEvent(QPaintEvent* event) {
    QWidget::paintEvent(event);
    QPainter painter(this);
    PaintFrameBackground(painter, rect(), host_.theme(), active_);
}

void TcQuestionFrame::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    cPanelProgress_->move(0, height() - kProgressHeight);
    // An inactive frame keeps its old layout until it is placed again.
    if (active_) {
        placeTabs(tabs_, placement_);
        layoutControls();
    }
}

}  // namespace quilmar
