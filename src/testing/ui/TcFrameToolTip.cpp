/*
 * Builds the prompt bubble: a label with the theme's bubble picture over the whole widget, a
 * transparent HTML viewer inside it and a close button at the top right. showPrompt and
 * togglePrompt set the HTML and bring the bubble to the front. Each way out only hides the bubble:
 * the close button, a left release on the bubble itself, or a left release on the text, which an
 * event filter on the viewer's viewport catches.
 */
#include "testing/ui/TcFrameToolTip.h"

#include "testing/ui/TLocalTextBrowser.h"
#include "widgets/PictureButton.h"
#include "widgets/ThemeFolder.h"

#include <QLabel>
#include <QMouseEvent>

namespace quilmar {
namespace {

constexpr QRect kCloseGeometry(448, 8, 17, 21);
constexpr QRect kTextGeometry(16, 16, 425, 169);
constexpr int kTextPointSize = 10;

// Only a release of the left button counts, so a right click or a press on its own leaves the
// bubble shown.
bool isLeftRelease(const QEvent* event) {
    return event->type() == QEvent::MouseButtonRelease &&
           static_cast<const QMouseEvent*>(event)->button() == Qt::LeftButton;
}

}  // namespace

TcFrameToolTip::TcFrameToolTip(const ThemeFolder& folder, QWidget* parent) : QWidget(parent) {
    resize(kWidth, kHeight);

    cImageToolTip_ = new QLabel(this);
    cImageToolTip_->setObjectName(QStringLiteral("cImageToolTip"));
    cImageToolTip_->setGeometry(rect());
    const auto showBubble = [this, &folder] {
        cImageToolTip_->setPixmap(folder.picture(QStringLiteral("tooltip.png")));
    };
    showBubble();
    FollowThemeChanges(folder, *this, showBubble);

    cHTMLViewerToolTip_ = new TLocalTextBrowser(this);
    cHTMLViewerToolTip_->setObjectName(QStringLiteral("cHTMLViewerToolTip"));
    cHTMLViewerToolTip_->setGeometry(kTextGeometry);
    cHTMLViewerToolTip_->setFont(QFont(QStringLiteral("Arial"), kTextPointSize));
    // The text can be neither selected nor focused.
    cHTMLViewerToolTip_->setTextInteractionFlags(Qt::NoTextInteraction);
    cHTMLViewerToolTip_->setFocusPolicy(Qt::NoFocus);
    cHTMLViewerToolTip_->setFrameShape(QFrame::NoFrame);
    cHTMLViewerToolTip_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    cHTMLViewerToolTip_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The bubble's own colour shows behind the text.
    QPalette clear = cHTMLViewerToolTip_->palette();
    clear.setColor(QPalette::Base, Qt::transparent);
    cHTMLViewerToolTip_->setPalette(clear);
    cHTMLViewerToolTip_->viewport()->setAutoFillBackground(false);
    // The viewport would take the mouse release itself, so the bubble's mouseReleaseEvent would
    // never see it; the filter catches the release first.
    cHTMLViewerToolTip_->viewport()->installEventFilter(this);

    cImageClose_ = new TPictureButton(folder, QStringLiteral("crosstip"), this);
    cImageClose_->setObjectName(QStringLiteral("cImageClose"));
    cImageClose_->setGeometry(kCloseGeometry);
    cImageClose_->setToolTip(QStringLiteral("Закрыть"));
    connect(cImageClose_, &TPictureButton::clicked, this, &QWidget::hide);
    hide();
}

void TcFrameToolTip::showPrompt(const QString& html) {
    cHTMLViewerToolTip_->setHtml(html);
    show();
    raise();
}

// Shows the bubble when it is hidden and hides it when it is shown; html is used only when
// showing.
void TcFrameToolTip::togglePrompt(const QString& html) {
    if (!isHidden()) {
        hide();
    } else {
        showPrompt(html);
    }
}

void TcFrameToolTip::mouseReleaseEvent(QMouseEvent* event) {
    QWidget::mouseReleaseEvent(event);
    if (isLeftRelease(event)) {
        hide();
    }
}

bool TcFrameToolTip::eventFilter(QObject* watched, QEvent* event) {
    if (watched == cHTMLViewerToolTip_->viewport() && isLeftRelease(event)) {
        hide();
        // The release is consumed, so the viewer does not also handle it.
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace quilmar
