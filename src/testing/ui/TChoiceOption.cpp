/*
 * Makes one answer option from two TClickLabels, a picture and a text, that share click,
 * double-click and hover handling. The constructor creates both labels hidden, makes the picture
 * the keyboard and accessibility control and connects both to the same handlers. An event filter
 * on both labels notes left-button presses, and on the picture it turns arrow keys into
 * stepRequested. marked_ and pointerOver_ together choose one of four state pictures in showState,
 * which also sets the text's underline and colour. showState runs again after each change of
 * either flag and whenever the theme folder or theme changes.
 */
#include "testing/ui/TChoiceOption.h"

#include "testing/ui/FontFitting.h"
#include "testing/ui/TClickLabel.h"
#include "testing/ui/TestFrameHost.h"
#include "widgets/FocusRing.h"
#include "widgets/Theme.h"
#include "widgets/ThemeFolder.h"

#include <QCursor>
#include <QFont>
#include <QKeyEvent>
#include <QMouseEvent>

#include <algorithm>

namespace quilmar {
namespace {

// The state picture's number adds these: chosen and under the mouse gives 1 + 2 = 3.
constexpr int kChosenState = 1;
constexpr int kPointerOverState = 2;

TClickLabel* makeLabel(QWidget* frame, const QString& objectName) {
    auto* label = new TClickLabel(frame);
    label->setObjectName(objectName);
    label->setCursor(Qt::PointingHandCursor);
    label->hide();
    return label;
}

// A hidden widget never counts as under the pointer.
bool pointerRestsOn(const QWidget& widget) {
    return widget.isVisible() && widget.rect().contains(widget.mapFromGlobal(QCursor::pos()));
}

}  // namespace

TChoiceOption::TChoiceOption(const TestFrameHost& host, QString pictureStem, QAccessible::Role role,
                             int number, int position, QWidget* frame)
    : QObject(frame),
      host_(host),
      pictureStem_(std::move(pictureStem)),
      position_(position),
      picture_(makeLabel(frame, QStringLiteral("cImageAnswer%1").arg(number))),
      text_(makeLabel(frame, QStringLiteral("cLabelAnswer%1").arg(number))) {
    // Plain text, so a test's text is never read as markup.
    text_->setTextFormat(Qt::PlainText);
    text_->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    text_->setFont(QFont(QStringLiteral("Arial"), kFittedStartSize, QFont::Bold));
    picture_->makeControl(role);
    SetFocusRingPartner(picture_, text_);
    // Space and a screen reader's action choose as a click does.
    connect(picture_, &TClickLabel::activated, this, &TChoiceOption::clicked);
    connectLabel(picture_);
    connectLabel(text_);
    loadPictures();
    showState();
    // A new theme folder brings new pictures, so they are loaded and drawn again.
    FollowThemeChanges(host_.themeFolder(), *picture_, [this] {
        loadPictures();
        showState();
    });
    // Applying a theme changes only the colours, so the state is drawn again.
    connect(&host_.theme(), &TTheme::applied, this, &TChoiceOption::showState);
}

void TChoiceOption::connectLabel(TClickLabel* label) {
    // The filter sees a press before the label's own handlers, so the flag is already set by the
    // time clicked arrives.
    label->installEventFilter(this);
    connect(label, &TClickLabel::clicked, this, [this] {
        // Without a press seen since the last clear(), the release belongs to a press made on the
        // option as it was shown before.
        if (pressedOnShownOption_) {
            // The pointer is on the option it clicks.
            pointerOver_ = true;
            emit clicked();
        }
    });
    connect(label, &TClickLabel::doubleClicked, this, [this] {
        // Only the flag is set here; the picture follows the next time showState runs.
        pointerOver_ = true;
        emit doubleClicked();
    });
    connect(label, &TClickLabel::pointerEntered, this, [this] { setPointerOver(true); });
    connect(label, &TClickLabel::pointerLeft, this, [this] { setPointerOver(false); });
}

// The button going down, watched as it arrives: a label also treats the second press of a
// double click as a press of its own, after the double click may have moved on to the next
// question.
bool TChoiceOption::eventFilter(QObject* watched, QEvent* event) {
    // Only the picture takes arrow keys; a handled key goes no further.
    if (event->type() == QEvent::KeyPress && watched == picture_ &&
        handleKey(*static_cast<QKeyEvent*>(event))) {
        return true;
    }
    const bool buttonDown =
        event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick;
    if (buttonDown && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        pressedOnShownOption_ = true;
    }
    return QObject::eventFilter(watched, event);
}

bool TChoiceOption::handleKey(const QKeyEvent& key) {
    // With Shift, Ctrl or Alt held, the key is left to the label; the keypad flag is allowed so
    // the keypad's arrows work as well.
    if (key.modifiers() != Qt::NoModifier && key.modifiers() != Qt::KeypadModifier) {
        return false;
    }
    switch (key.key()) {
        case Qt::Key_Up:
        case Qt::Key_Left:
            emit stepRequested(-1);
            return true;
        case Qt::Key_Down:
        case Qt::Key_Right:
            emit stepRequested(+1);
            return true;
        default:
            return false;
    }
}

// Starts from the option whose picture has focus; if none has it, nothing moves. Hidden options
// are skipped: with options 1 to 5, option 4 hidden and focus on 3, +1 moves to 5.
void TChoiceOption::FocusNeighbour(const QList<TChoiceOption*>& options, int direction) {
    const auto focused = std::ranges::find_if(
        options, [](const TChoiceOption* option) { return option->picture_->hasFocus(); });
    if (focused == options.end()) {
        return;
    }
    for (auto index = focused - options.begin() + direction; index >= 0 && index < options.size();
         index += direction) {
        if (options[index]->picture_->isVisible()) {
            options[index]->picture_->setFocus(Qt::TabFocusReason);
            return;
        }
    }
}

void TChoiceOption::show(const QByteArray& text) {
    text_->setText(LabelText(text));
    // The name uses the text as converted for the label and the position given at construction.
    picture_->setAccessibleName(
        QStringLiteral("Вариант %1: %2").arg(QString::number(position_), text_->text()));
    picture_->show();
    text_->show();
}

void TChoiceOption::clear() {
    marked_ = false;
    picture_->setChecked(false);
    pointerOver_ = false;
    // A press on the option before it was cleared cannot make a later release count as a click.
    pressedOnShownOption_ = false;
    text_->clear();
    picture_->hide();
    text_->hide();
    showState();
}

void TChoiceOption::setMarked(bool marked) {
    marked_ = marked;
    picture_->setChecked(marked);
    showState();
}

// Only ever sets the mouse-over state; a pointer elsewhere leaves it as it is.
void TChoiceOption::takeRestingPointer() {
    if (pointerRestsOn(*picture_) || pointerRestsOn(*text_)) {
        setPointerOver(true);
    }
}

void TChoiceOption::setTextSize(int points) { SetFontSize(*text_, points); }

void TChoiceOption::setPointerOver(bool over) {
    pointerOver_ = over;
    showState();
}

void TChoiceOption::loadPictures() {
    // Loads <stem>0.png to <stem>3.png, indexed as showState indexes them.
    for (std::size_t state = 0; state < statePictures_.size(); ++state) {
        const QString name = pictureStem_ + QString::number(state) + QStringLiteral(".png");
        statePictures_[state] = host_.themeFolder().picture(name, true);
    }
}

void TChoiceOption::showState() {
    const int state = (marked_ ? kChosenState : 0) + (pointerOver_ ? kPointerOverState : 0);
    picture_->setPixmap(statePictures_[state]);

    QFont font = text_->font();
    // Only the underline changes, so the text keeps its size under the mouse.
    font.setUnderline(pointerOver_);
    text_->setFont(font);
    const SkinColors& colours = host_.theme().values().Colors;
    QPalette palette = text_->palette();
    palette.setColor(QPalette::WindowText, WindowQColor(pointerOver_ ? colours.AnswerActiveFontColor
                                                                     : colours.AnswerFontColor));
    text_->setPalette(palette);
}

}  // namespace quilmar
