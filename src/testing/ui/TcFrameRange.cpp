/*
 * Two entry boxes, each after a right-aligned caption, take the two ends of a range. Only the
 * active box gets typed characters; Tab, or a press on the other box, moves the cursor there.
 * Every character but the carriage return sends both boxes' texts to the checker together. prepare
 * fills the captions from the checker's parameters in the answer colour, between the shared first
 * and last entry steps.
 */
#include "testing/ui/TcFrameRange.h"

#include "base/Cp1251.h"
#include "base/Rounding.h"
#include "settings/AppSettings.h"
#include "testing/AnswerChecker.h"
#include "testing/ui/FontFitting.h"
#include "testing/ui/TEntryBox.h"
#include "widgets/Theme.h"

#include <QLabel>

namespace quilmar {
namespace {

constexpr int kBoxWidth = 257;
// Each caption ends 7 before its box: 24 + 113 = 137 against 144, and 408 + 113 = 521 against 528.
constexpr std::array<int, 2> kBoxLefts = {144, 528};
constexpr std::array<int, 2> kCaptionLefts = {24, 408};
constexpr int kCaptionWidth = 113;

QLabel* makeCaption(QWidget* parent, const QString& objectName) {
    auto* caption = new QLabel(parent);
    caption->setObjectName(objectName);
    caption->setTextFormat(Qt::PlainText);
    caption->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    caption->setFont(QFont(QStringLiteral("Arial"), kFittedStartSize, QFont::Bold));
    caption->resize(kCaptionWidth, TEntryBox::kHeight);
    return caption;
}

// The text is converted from Windows-1251, and the colour is set each time it is shown, so it
// follows the current theme.
void showCaption(QLabel& caption, const QByteArray& text, quint32 windowColour) {
    caption.setText(FromCp1251(text));
    QPalette palette = caption.palette();
    palette.setColor(QPalette::WindowText, WindowQColor(windowColour));
    caption.setPalette(palette);
    caption.show();
}

}  // namespace

TcFrameRange::TcFrameRange(TestFrameHost& host, QWidget* parent) : TcEntryFrame(host, parent) {
    for (size_t box = 0; box < boxes_.size(); ++box) {
        // Boxes and captions are named from 1: "1" and "2".
        const QString number = QString::number(box + 1);
        boxes_[box] = new TEntryBox(host, number, this);
        boxes_[box]->setGeometry(kBoxLefts[box], boxTop(), kBoxWidth, TEntryBox::kHeight);
        boxes_[box]->hide();
        // A press on a box makes it the one that takes keys.
        connect(boxes_[box], &TEntryBox::pressed, this, [this, box] { activate(box); });
        captions_[box] = makeCaption(this, QStringLiteral("cLabelRange") + number);
        captions_[box]->move(kCaptionLefts[box], boxTop());
    }
}

void TcFrameRange::prepare(const FrameQuestion& question) {
    reset();
    beginEntry(question);
    // The first box takes the keys, set before finishEntry places the cursors.
    active_ = 0;
    const QuestionParams& params = host().checker().params();
    const quint32 colour = host().theme().values().Colors.AnswerFontColor;
    showCaption(*captions_[0], params.fromCaption, colour);
    showCaption(*captions_[1], params.toCaption, colour);
    for (size_t box = 0; box < boxes_.size(); ++box) {
        // The captions are filled first, so each box's accessible name carries its own caption.
        boxes_[box]->setAccessibleName(QStringLiteral("Ответ, ") + captions_[box]->text());
    }
    finishEntry(question);
}

void TcFrameRange::reset() {
    resetEntry();
    for (QLabel* caption : captions_) {
        caption->show();
    }
}

bool TcFrameRange::typeCharacter(char character, bool replay) {
    // Tab switches between the boxes: 1 − 0 = 1 and 1 − 1 = 0.
    if (character == kTab) {
        activate(1 - active_);
        return true;
    }
    activeBox().typeCharacter(character, replay);
    if (character != kCarriageReturn) {
        // Both texts are sent every time, so editing one box re-sends the other unchanged.
        host().checker().setRangeTexts(boxes_[0]->text(), boxes_[1]->text());
    }
    return true;
}

// The cursor moves to the box that takes the keys from now on.
void TcFrameRange::activate(size_t box) {
    if (box == active_) {
        return;
    }
    const bool keyboardInBoxes = activeBox().hasFocus();
    activeBox().hideCursor();
    active_ = box;
    activeBox().showCursor();
    // Tab between the boxes takes the keyboard's focus along.
    if (keyboardInBoxes) {
        activeBox().setFocus(Qt::TabFocusReason);
    }
}

// The captions follow the same fixed answer size as the boxes.
void TcFrameRange::applyAnswerFontSize(int pointSize) {
    TcEntryFrame::applyAnswerFontSize(pointSize);
    for (QLabel* caption : captions_) {
        SetFontSize(*caption, pointSize);
    }
}

void TcFrameRange::layoutControls() {
    layoutNote();
    // Half the extra width centres both pairs: 30 extra pixels move everything right by 15.
    const int shift = static_cast<int>(RoundHalfEven(extraWidth() / 2.0));
    for (size_t box = 0; box < boxes_.size(); ++box) {
        boxes_[box]->move(shift + kBoxLefts[box], boxTop());
        captions_[box]->move(shift + kCaptionLefts[box], boxTop());
        // Fitted on every layout to the fixed caption width of 113.
        if (!settings().StaticAnswer) {
            FitFontToWidth(*captions_[box], kFittedStartSize, kCaptionWidth);
        }
    }
}

}  // namespace quilmar
