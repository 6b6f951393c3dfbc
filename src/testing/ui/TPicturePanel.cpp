/*
 * Shows a question's picture scaled into a label, or, for a picture that is unsupported or not
 * found, its placeholder text in bold, centred in a second label inset from the frame's edges.
 * showPicture stores the picture, swaps which label is visible and recolours the frame, whose
 * background differs between pictures and placeholders. layoutFor, zoomFor and fitInto then size
 * and place the frame and both labels, sizing a decoded picture with FitIntoBox from its image's
 * size. Both labels let the mouse through, so the frame's release handler sees every click. Theme
 * changes recolour the frame through TTheme::applied.
 */
#include "testing/ui/TPicturePanel.h"

#include "base/Rounding.h"
#include "settings/SkinIni.h"
#include "widgets/Theme.h"

#include <QLabel>
#include <QMouseEvent>

namespace quilmar {
namespace {

// The size clear() restores, and the placeholder label's size at an inset of kPlaceholderMargin
// inside it.
constexpr QSize kDesignSize(321, 240);
constexpr QSize kPlaceholderDesignSize(289, 209);
constexpr int kPlaceholderMargin = 16;

// Keeps the colour's alpha, unlike WindowQColor, which the other colours go through; only the
// picture background is given in this packed form.
QColor argbColour(quint32 argb) {
    const ArgbComponents c = ArgbColorComponents(argb);
    return QColor(c.red, c.green, c.blue, c.alpha);
}

// Half an extent, rounded by RoundHalfEven; fitInto uses it to centre the fitted picture in the
// spare width and height.
int halfOf(int extent) { return static_cast<int>(RoundHalfEven(extent / 2.0)); }

}  // namespace

TPicturePanel::TPicturePanel(const TTheme& theme, QWidget* parent) : QFrame(parent), theme_(theme) {
    setObjectName(QStringLiteral("cPanelImage"));
    setAccessibleName(QStringLiteral("Рисунок"));
    setAutoFillBackground(true);
    // The panel takes every click itself, on the picture and on the placeholder alike.
    cPaintBox_ = new QLabel(this);
    cPaintBox_->setObjectName(QStringLiteral("cPaintBox"));
    cPaintBox_->setScaledContents(true);
    // Left clicks must reach the frame's mouseReleaseEvent, which emits clicked for the picture
    // and the placeholder alike.
    cPaintBox_->setAttribute(Qt::WA_TransparentForMouseEvents);
    cLabelSupported_ = new QLabel(this);
    cLabelSupported_->setObjectName(QStringLiteral("cLabelSupported"));
    cLabelSupported_->setAttribute(Qt::WA_TransparentForMouseEvents);
    cLabelSupported_->setAlignment(Qt::AlignCenter);
    cLabelSupported_->setWordWrap(true);
    QFont font = cLabelSupported_->font();
    font.setBold(true);
    cLabelSupported_->setFont(font);
    // recolour reads picture_, so it runs here while picture_ is still default; clear() then hides
    // the frame until showPicture is called.
    connect(&theme_, &TTheme::applied, this, &TPicturePanel::recolour);
    recolour();
    clear();
}

void TPicturePanel::recolour() {
    const SkinColors& colours = theme_.values().Colors;
    QPalette palette = this->palette();
    // Unsupported and NotFound take NoImageBackgroundColor; Decoded and None take
    // ImageBackgroundColor.
    const bool placeholder =
        picture_.state == PictureState::Unsupported || picture_.state == PictureState::NotFound;
    palette.setColor(QPalette::Window, placeholder ? WindowQColor(colours.NoImageBackgroundColor)
                                                   : argbColour(colours.ImageBackgroundColor));
    palette.setColor(QPalette::WindowText, WindowQColor(colours.NoImageFontColor));
    setPalette(palette);
    // The placeholder label gets the same palette so that its text takes NoImageFontColor.
    cLabelSupported_->setPalette(palette);
}

void TPicturePanel::showPicture(const QuestionPicture& picture) {
    picture_ = picture;
    // Every new picture starts unzoomed, whatever the previous one was.
    zoomed_ = false;
    const bool decoded = picture.state == PictureState::Decoded;
    cPaintBox_->setPixmap(decoded ? QPixmap::fromImage(picture.image) : QPixmap());
    cLabelSupported_->setText(picture.placeholder);
    // The placeholder shows only when a picture is present but not decoded.
    cLabelSupported_->setVisible(!decoded && hasPicture());
    // Runs after picture_ is assigned because the background depends on the new state.
    recolour();
    setVisible(hasPicture());
}

void TPicturePanel::clear() {
    picture_ = {};
    zoomed_ = false;
    cPaintBox_->clear();
    cLabelSupported_->clear();
    cLabelSupported_->hide();
    resize(kDesignSize);
    cLabelSupported_->setGeometry(
        QRect(QPoint(kPlaceholderMargin, kPlaceholderMargin), kPlaceholderDesignSize));
    hide();
}

void TPicturePanel::layoutFor(const QSize& clientArea, int enlarge) {
    const QSize box = PicturePanelBox(clientArea, enlarge);
    // Only a decoded picture shrinks the box to its image; a placeholder fills the whole box.
    const bool decoded = picture_.state == PictureState::Decoded;
    placeAt(clientArea, decoded ? FitIntoBox(picture_.image.size(), box) : box);
}

void TPicturePanel::zoomFor(const QSize& clientArea) {
    const QSize box = ZoomBox(clientArea);
    const bool decoded = picture_.state == PictureState::Decoded;
    placeAt(clientArea, decoded ? FitIntoBox(picture_.image.size(), box) : box);
}

void TPicturePanel::fitInto(const QRect& geometry) {
    setGeometry(geometry);
    QRect pictureArea = rect();
    if (picture_.state == PictureState::Decoded) {
        const QSize fitted = FitIntoBox(picture_.image.size(), geometry.size());
        // With a 200×100 geometry and a fitted 100×100 picture, the picture sits at (halfOf(100),
        // halfOf(0)) = (50, 0).
        pictureArea = QRect(QPoint(halfOf(geometry.width() - fitted.width()),
                                   halfOf(geometry.height() - fitted.height())),
                            fitted);
    }
    cPaintBox_->setGeometry(pictureArea);
    cLabelSupported_->setGeometry(placeholderArea());
}

void TPicturePanel::mouseReleaseEvent(QMouseEvent* event) {
    // A press that is dragged off the frame before release emits nothing.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
        emit clicked();
    }
    QFrame::mouseReleaseEvent(event);
}

void TPicturePanel::placeAt(const QSize& clientArea, const QSize& size) {
    // The frame is right-aligned: with a client width of 800 and a width of 300, its left edge is
    // 800 − 16 − 300 = 484, and its top is always 100.
    setGeometry(clientArea.width() - kRightMargin - size.width(), kTop, size.width(),
                size.height());
    cPaintBox_->setGeometry(rect());
    cLabelSupported_->setGeometry(placeholderArea());
}

QRect TPicturePanel::placeholderArea() const {
    // With the 321×240 design size this gives a 289×208 area at (16, 16).
    return rect().adjusted(kPlaceholderMargin, kPlaceholderMargin, -kPlaceholderMargin,
                           -kPlaceholderMargin);
}

}  // namespace quilmar
