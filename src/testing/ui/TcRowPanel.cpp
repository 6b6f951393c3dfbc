/*
 * Builds a selectable row: eight frame-picture labels and a text label, all children of the panel,
 * drawn over a rounded fill that paintEvent paints. place() sizes the panel and fits the frame
 * parts and the text into it. The hover state picks between the theme's resting and mouse-over
 * pictures and between the two text colours. A left press or the activation key emits pressed(),
 * and the up and down arrows emit moveRequested or stepRequested depending on whether the row is
 * picked. The picked state feeds only the accessible state; the receiver of the signals must set
 * it.
 */
#include "testing/ui/TcRowPanel.h"

#include "widgets/ThemeFolder.h"

#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>

namespace quilmar {
namespace {

// The fill stays inside the frame's rounded corners.
constexpr qreal kFillRadius = 5;
// The fill shrinks by one pixel on every side, so a 200x40 panel is filled as a 198x38 rectangle
// at (1,1).
constexpr int kFillInset = 1;

// Where frame part k (1 to 8, clockwise from the top left corner) lies in a panel.
QRect partRect(int part, const QSize& size) {
    // With c = 10 and a 200x40 panel, part 2 (the top edge) is {10,0,180,10} and part 4 (the right
    // edge) is {190,10,10,20}. The default case serves part 8, the left edge, and any other
    // number.
    constexpr int c = TcRowPanel::kCorner;
    const int w = size.width();
    const int h = size.height();
    switch (part) {
        case 1:
            return {0, 0, c, c};
        case 2:
            return {c, 0, w - 2 * c, c};
        case 3:
            return {w - c, 0, c, c};
        case 4:
            return {w - c, c, c, h - 2 * c};
        case 5:
            return {w - c, h - c, c, c};
        case 6:
            return {c, h - c, w - 2 * c, c};
        case 7:
            return {0, h - c, c, c};
        default:
            return {0, c, c, h - 2 * c};
    }
}

}  // namespace

TcRowPanel::TcRowPanel(const ThemeFolder& folder, int row, QWidget* parent)
    : QWidget(parent), folder_(folder), row_(row) {
    // Every control's name carries the row: row 3 gives cPanelOrder3, cImageOrder3n1 to
    // cImageOrder3n8 and cLabelOrder3.
    setObjectName(QStringLiteral("cPanelOrder%1").arg(row));
    // The panel takes focus from the Tab key but not from a click.
    setFocusPolicy(Qt::TabFocus);
    for (int part = 1; part <= kPartCount; ++part) {
        auto* picture = new QLabel(this);
        picture->setObjectName(QStringLiteral("cImageOrder%1n%2").arg(row).arg(part));
        // Scaled contents stretch each picture to its part's rectangle: the edges to the panel's
        // length, the corners to 10x10.
        picture->setScaledContents(true);
        parts_[part - 1] = picture;
    }
    text_ = new QLabel(this);
    text_->setObjectName(QStringLiteral("cLabelOrder%1").arg(row));
    // The resting pictures are loaded at once, since hover_ starts false. After a theme change the
    // callback loads the pictures for the current hover state.
    showPictures();
    FollowThemeChanges(folder_, *this, [this] { showPictures(); });
}

void TcRowPanel::place(const QRect& geometry) {
    setGeometry(geometry);
    for (int part = 1; part <= kPartCount; ++part) {
        parts_[part - 1]->setGeometry(partRect(part, geometry.size()));
    }
    // The text sits 16 pixels in from the left and right and one corner height in from the top and
    // bottom: a 200x40 panel gives the text {16,10,168,20}.
    text_->setGeometry(kTextInset, kCorner, geometry.width() - 2 * kTextInset,
                       geometry.height() - 2 * kCorner);
}

void TcRowPanel::setFill(const QColor& colour) {
    fill_ = colour;
    update();
}

void TcRowPanel::setTextColours(const QColor& resting, const QColor& underPointer) {
    restingText_ = resting;
    hoverText_ = underPointer;
    colourText();
}

void TcRowPanel::setHover(bool hover) {
    hover_ = hover;
    showPictures();
    colourText();
}

void TcRowPanel::showPictures() {
    // The file name is the part number, then 0 for resting or 1 for mouse-over, so part 3 under
    // the pointer loads label3n1.png.
    const QChar state = hover_ ? QLatin1Char('1') : QLatin1Char('0');
    for (int part = 1; part <= kPartCount; ++part) {
        parts_[part - 1]->setPixmap(
            folder_.picture(QStringLiteral("label%1n%2.png").arg(part).arg(state)));
    }
}

void TcRowPanel::colourText() {
    QPalette palette = text_->palette();
    palette.setColor(QPalette::WindowText, hover_ ? hoverText_ : restingText_);
    text_->setPalette(palette);
}

void TcRowPanel::paintEvent(QPaintEvent* event) {
    // The base class paints first and the fill follows. The child labels paint over the fill, so
    // it shows only where the pictures leave it uncovered.
    QWidget::paintEvent(event);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill_);
    painter.drawRoundedRect(
        QRectF(rect()).adjusted(kFillInset, kFillInset, -kFillInset, -kFillInset), kFillRadius,
        kFillRadius);
}

void TcRowPanel::mousePressEvent(QMouseEvent* event) {
    // Only the left button selects the row; other buttons go to the base class.
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    event->accept();
    emit pressed();
}

void TcRowPanel::setPicked(bool picked) {
    if (picked_ != picked) {
        picked_ = picked;
        // Assistive technology is told only when the value actually changes.
        ReportSelectedChange(this);
    }
}

QString TcRowPanel::defaultAccessibleName() const {
    // Row 2 reading "весна" beside a part reading "март" gives "Строка 2: весна = март"; with no
    // pair, or an empty one, only "Строка 2: весна".
    const QString name = QStringLiteral("Строка %1: %2").arg(QString::number(row_), text_->text());
    if (spokenPair_ == nullptr || spokenPair_->text().isEmpty()) {
        return name;
    }
    return name + QStringLiteral(" = ") + spokenPair_->text();
}

void TcRowPanel::addAccessibleState(QAccessible::State& state) const {
    state.selectable = true;
    state.selected = picked_;
}

void TcRowPanel::keyPressEvent(QKeyEvent* event) {
    if (IsActivationKey(*event)) {
        activate();
        return;
    }
    const int key = event->key();
    // The keypad flag is dropped so the keypad's arrows act like the plain ones. Arrows with
    // Shift, Alt or Ctrl+Shift go to the base class.
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    if ((key != Qt::Key_Up && key != Qt::Key_Down) ||
        (modifiers != Qt::NoModifier && modifiers != Qt::ControlModifier)) {
        QWidget::keyPressEvent(event);
        return;
    }
    const int direction = key == Qt::Key_Up ? -1 : +1;
    // Ctrl on a row that is not picked first emits pressed(). If the handler picks the row through
    // setPicked before it returns, the check below sees picked_ and the row moves; otherwise the
    // key only steps.
    if (modifiers == Qt::ControlModifier && !picked_) {
        activate();
    }
    if (picked_) {
        emit moveRequested(direction);
    } else {
        emit stepRequested(direction);
    }
}

void TcRowPanel::enterEvent(QEnterEvent* event) {
    setHover(true);
    QWidget::enterEvent(event);
}

void TcRowPanel::leaveEvent(QEvent* event) {
    setHover(false);
    QWidget::leaveEvent(event);
}

}  // namespace quilmar
