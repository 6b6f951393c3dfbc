/*
 * An entry box drawn as eight theme frame pictures around a label that shows the typed text, with
 * a narrow cursor panel after it. Characters arrive one at a time through typeCharacter as
 * Windows-1251 bytes; EntryKeyCharacters turns key presses into them. With a fitted font the size
 * drops a point at a time as the text reaches the right edge and comes back as backspaces shorten
 * it; with a fixed font the box stops taking characters at the edge. beginRebuild clears the shown
 * text but keeps typedText_, so that replayed characters can build it again. advanceFlash, called
 * from outside, steps the cursor's colour through a flash.
 */
#include "testing/ui/TEntryBox.h"

#include "base/Cp1251.h"
#include "base/Text.h"
#include "testing/ui/TestFrameHost.h"
#include "widgets/Theme.h"
#include "widgets/ThemeFolder.h"

#include <QCursor>
#include <QFontMetrics>
#include <QLabel>
#include <QMouseEvent>

namespace quilmar {
namespace {

constexpr int kRightEdgePicture = 3;  // the fourth of the eight, clockwise from the top left
// Colour numbers count from 1 into the theme's cursor colours; 5 is the last step of the flash.
constexpr int kRestingColour = 5;
constexpr int kDesignFontSize = 21;
// An empty label keeps a sliver of width, as the text's place in the box.
constexpr int kEmptyTextWidth = 6;
// The flash runs from colour 4 down to 1 and back, ending at the resting colour.
constexpr std::array<int, 8> kFlashColours = {4, 3, 2, 1, 2, 3, 4, kRestingColour};

QLabel* makeFramePicture(QWidget* parent, const QString& objectName) {
    auto* picture = new QLabel(parent);
    picture->setObjectName(objectName);
    picture->setScaledContents(true);
    return picture;
}

void setTextColour(QLabel& label, quint32 windowColour) {
    QPalette palette = label.palette();
    palette.setColor(QPalette::WindowText, WindowQColor(windowColour));
    label.setPalette(palette);
}

}  // namespace

// Editing keys give their control character. Other keys give those of their printable characters
// that have an exact Windows-1251 byte, so a character outside that code page adds nothing.
QByteArray EntryKeyCharacters(int key, const QString& text) {
    switch (key) {
        case Qt::Key_Backspace:
            return QByteArray(1, kBackspace);
        case Qt::Key_Return:
        case Qt::Key_Enter:
            return QByteArray(1, kCarriageReturn);
        case Qt::Key_Tab:
            return QByteArray(1, kTab);
        default:
            break;
    }
    QByteArray characters;
    for (const QChar character : text) {
        if (!character.isPrint()) {
            continue;
        }
        if (const std::optional<QByteArray> byte = ToCp1251Exact(QStringView(&character, 1))) {
            characters += *byte;
        }
    }
    return characters;
}

std::optional<int> CursorFlashColour(int step) {
    // Past the last step comes nullopt, which advanceFlash takes as the end of the flash.
    if (step < 0 || step >= static_cast<int>(kFlashColours.size())) {
        return std::nullopt;
    }
    return kFlashColours.at(static_cast<size_t>(step));
}

TEntryBox::TEntryBox(TestFrameHost& host, const QString& number, QWidget* parent)
    : QWidget(parent), host_(host) {
    setObjectName(QStringLiteral("cPanelInput") + number);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
    // The pictures are named cImageInput<number>1 to cImageInput<number>8, clockwise from the top
    // left.
    for (size_t piece = 0; piece < framePictures_.size(); ++piece) {
        framePictures_[piece] =
            makeFramePicture(this, QStringLiteral("cImageInput%1%2").arg(number).arg(piece + 1));
    }
    cLabelInput_ = new QLabel(this);
    cLabelInput_->setObjectName(QStringLiteral("cLabelInput") + number);
    cLabelInput_->setTextFormat(Qt::PlainText);
    cLabelInput_->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    cLabelInput_->setFont(QFont(QStringLiteral("Arial"), kDesignFontSize, QFont::Bold));
    // The text starts just inside the frame's edge.
    cLabelInput_->move(kEdge, kEdge);
    cPanelCursor_ = new QWidget(this);
    cPanelCursor_->setObjectName(QStringLiteral("cPanelCursor") + number);
    cPanelCursor_->setAutoFillBackground(true);
    cPanelCursor_->hide();

    // The narrowest width that holds both edges; placeFramePictures runs again on every resize.
    resize(2 * kEdge + 1, kHeight);
    placeFramePictures();
    showFramePictures();
    setFontSize(kDesignFontSize);
    setCursorColour(kRestingColour);
    FollowThemeChanges(host_.themeFolder(), *this, [this] {
        showFramePictures();
        setCursorColour(kRestingColour);
    });
}

// Clears the typed record as well, so a later replay has nothing to rebuild.
void TEntryBox::clear() {
    text_.clear();
    typedText_.clear();
    showText();
}

// Starts again at the largest size, with no recorded shrink lengths.
void TEntryBox::useFittedFont() {
    fixedFont_ = false;
    smallestSize_ = kSmallestSize;
    shrinkLengths_.fill(0);
    setFontSize(kLargestSize);
}

void TEntryBox::useFixedFont(int pointSize) {
    fixedFont_ = true;
    // The fixed size is also the smallest, so accepts() stops taking characters as soon as the
    // text reaches the limit.
    smallestSize_ = pointSize;
    setFontSize(pointSize);
}

// Backspace removes the last byte and does nothing on empty text; a carriage return never enters
// the text; any other character is taken only when accepts() allows it.
void TEntryBox::typeCharacter(char character, bool replay) {
    if (character == kBackspace) {
        text_.chop(1);
        showText();
        growAfterBackspace();
    } else if (character != kCarriageReturn && accepts()) {
        append(character);
        shrinkWhileTooWide();
    }
    // A replayed character rebuilds the shown text but leaves the typed record as it is.
    if (!replay) {
        typedText_ = text_;
    }
}

void TEntryBox::beginRebuild() {
    hideCursor();
    text_.clear();
    shrinkLengths_.fill(0);
    showText();
    if (!fixedFont_) {
        setFontSize(kLargestSize);
    }
}

// Keeps the cursor and the right edge picture clear of the text.
int TEntryBox::limit() const {
    // For example, a 300-pixel box with a 3-pixel cursor and a 10-pixel right edge gives a limit
    // of 284.
    return width() - 2 * cPanelCursor_->width() - framePictures_[kRightEdgePicture]->width();
}

int TEntryBox::cursorLeft() const { return cPanelCursor_->x(); }

// At the smallest size a character is taken only while the text ends before the limit.
bool TEntryBox::accepts() const {
    // Above the smallest size a character is always taken, and shrinkWhileTooWide then makes room
    // for it.
    return fontSize_ > smallestSize_ || (fontSize_ == smallestSize_ && cursorLeft() < limit());
}

void TEntryBox::append(char character) {
    text_ += character;
    // The whole text is folded again after each character.
    if (foldsCase_) {
        text_ = FoldCase(text_);
    }
    showText();
}

// The table keeps the length at which each size was reached, so that deleting characters
// brings the sizes back in the same steps.
void TEntryBox::shrinkWhileTooWide() {
    if (fixedFont_) {
        return;
    }
    // Typing a 20th character that pushes the cursor past the limit at 16 points sets 15 points
    // and records shrinkLengths_[15] = 20; backspacing below 20 characters allows 16 again.
    while (cursorLeft() >= limit() && fontSize_ > kSmallestSize) {
        setFontSize(fontSize_ - 1);
        shrinkLengths_[static_cast<size_t>(fontSize_)] = static_cast<int>(text_.size());
    }
}

void TEntryBox::growAfterBackspace() {
    if (fixedFont_) {
        return;
    }
    // Grows at most one point for each backspace, and only while the text is also back inside the
    // limit.
    if (cursorLeft() < limit() && fontSize_ < kLargestSize &&
        text_.size() < shrinkLengths_[static_cast<size_t>(fontSize_)]) {
        setFontSize(fontSize_ + 1);
    }
}

void TEntryBox::setFontSize(int pointSize) {
    fontSize_ = pointSize;
    QFont font = cLabelInput_->font();
    font.setPointSize(pointSize);
    cLabelInput_->setFont(font);
    // A new size moves the text's end, so the cursor is placed again.
    placeCursor();
}

int TEntryBox::textWidth() const {
    return QFontMetrics(cLabelInput_->font()).horizontalAdvance(cLabelInput_->text());
}

void TEntryBox::showText() {
    cLabelInput_->setText(FromCp1251(text_));
    placeCursor();
}

// The label grows with its text, and the cursor stands right after it.
void TEntryBox::placeCursor() {
    cLabelInput_->resize(std::max(textWidth(), kEmptyTextWidth), kTextHeight);
    // With no text the cursor stands at the inner edge, not after the label's minimal width.
    const int textEnd = text_.isEmpty() ? kEdge : cLabelInput_->x() + textWidth();
    cPanelCursor_->setGeometry(textEnd, kEdge, kCursorWidth, kTextHeight);
}

void TEntryBox::resetCursor() {
    setCursorColour(kRestingColour);
    flashStep_ = 0;
    hideCursor();
}

void TEntryBox::showCursor() {
    cPanelCursor_->show();
    cPanelCursor_->raise();
}

void TEntryBox::hideCursor() { cPanelCursor_->hide(); }

// After the last colour the next call returns nullopt: the step goes back to 0 and the resting
// colour stays.
void TEntryBox::advanceFlash() {
    const std::optional<int> colour = CursorFlashColour(flashStep_);
    if (colour) {
        setCursorColour(*colour);
    }
    flashStep_ = colour ? flashStep_ + 1 : 0;
}

void TEntryBox::setCursorColour(int colourNumber) {
    const quint32 colour =
        host_.theme().values().Colors.CursorColors.at(static_cast<size_t>(colourNumber - 1));
    QPalette palette = cPanelCursor_->palette();
    palette.setColor(QPalette::Window, WindowQColor(colour));
    cPanelCursor_->setPalette(palette);
}

void TEntryBox::setHovered(bool hovered) {
    hovered_ = hovered;
    showFramePictures();
}

bool TEntryBox::pointerInside() const { return rect().contains(mapFromGlobal(QCursor::pos())); }

void TEntryBox::showFramePictures() {
    for (size_t piece = 0; piece < framePictures_.size(); ++piece) {
        // The pictures are named edit<piece>n<0 or 1>.png, with 1 while the pointer is over the
        // box.
        framePictures_[piece]->setPixmap(host_.themeFolder().picture(
            QStringLiteral("edit%1n%2.png").arg(piece + 1).arg(hovered_ ? 1 : 0)));
    }
    const SkinColors& colours = host_.theme().values().Colors;
    setTextColour(*cLabelInput_,
                  hovered_ ? colours.AnswerActiveFontColor : colours.AnswerFontColor);
}

// Clockwise from the top left: corner, edge, corner, edge, …; the edges stretch.
void TEntryBox::placeFramePictures() {
    const int right = width() - kEdge;
    const int bottom = height() - kEdge;
    // Clamped at zero, so a box narrower than its two edges gets empty edge pictures rather than
    // negative sizes.
    const int across = std::max(width() - 2 * kEdge, 0);
    const int down = std::max(height() - 2 * kEdge, 0);
    const std::array<QRect, 8> places = {
        QRect(0, 0, kEdge, kEdge),          QRect(kEdge, 0, across, kEdge),
        QRect(right, 0, kEdge, kEdge),      QRect(right, kEdge, kEdge, down),
        QRect(right, bottom, kEdge, kEdge), QRect(kEdge, bottom, across, kEdge),
        QRect(0, bottom, kEdge, kEdge),     QRect(0, kEdge, kEdge, down),
    };
    for (size_t piece = 0; piece < places.size(); ++piece) {
        framePictures_[piece]->setGeometry(places[piece]);
    }
}

void TEntryBox::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    placeFramePictures();
}

void TEntryBox::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        emit pressed();
    }
    QWidget::mousePressEvent(event);
}

void TEntryBox::focusInEvent(QFocusEvent* event) {
    QWidget::focusInEvent(event);
    // Reaching the box by Tab is reported as a press, the same as a left click.
    emit pressed();
}

// Assistive technology hears the text as it is shown.
QString TEntryBox::accessibleValue() const { return cLabelInput_->text(); }

void TEntryBox::enterEvent(QEnterEvent* event) {
    setHovered(true);
    QWidget::enterEvent(event);
}

void TEntryBox::leaveEvent(QEvent* event) {
    setHovered(false);
    QWidget::leaveEvent(event);
}

}  // namespace quilmar
