/*
 * Shared part of the frames where the answer is typed into entry boxes: a note label above the
 * boxes, the boxes themselves and a timer that flashes the active box's cursor. A question is set
 * up by beginEntry, then the subclass's own steps, then finishEntry, which shows the boxes, lays
 * them out and starts the flashing; resetEntry undoes all of it. Keys reach the active box one
 * character at a time through forwardKey.
 */
#include "testing/ui/TcEntryFrame.h"

#include "settings/AppSettings.h"
#include "testing/AnswerChecker.h"
#include "testing/FrameTexts.h"
#include "testing/ui/FontFitting.h"
#include "testing/ui/TEntryBox.h"
#include "widgets/Theme.h"

#include <QLabel>
#include <QTimer>

#include <algorithm>

namespace quilmar {
namespace {

// Every 100 ms the active box takes one flash step.
constexpr int kFlashInterval = 100;
constexpr int kNoteLeft = 16;
constexpr int kNoteTop = 16;
constexpr int kNoteDesignWidth = 825;
constexpr int kNoteWidthBesidePicture = 809;
constexpr int kNoteWidthBesideTabs = 770;
constexpr int kNoteBottomGap = 233;
constexpr int kNoteDesignFontSize = 21;
}  // namespace

TcEntryFrame::TcEntryFrame(TestFrameHost& host, QWidget* parent) : TcQuestionFrame(host, parent) {
    cLabelNote_ = new QLabel(this);
    cLabelNote_->setObjectName(QStringLiteral("cLabelNote"));
    cLabelNote_->setTextFormat(Qt::PlainText);
    cLabelNote_->setWordWrap(true);
    cLabelNote_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    cLabelNote_->setFont(QFont(QStringLiteral("Arial"), kNoteDesignFontSize, QFont::Bold));
    // Design geometry only; layoutNote sets the real size from the frame's height.
    cLabelNote_->setGeometry(kNoteLeft, kNoteTop, kNoteDesignWidth, kDesignHeight - kNoteBottomGap);
    cLabelNote_->hide();

    cTimerFlash_ = new QTimer(this);
    cTimerFlash_->setObjectName(QStringLiteral("cTimerFlash"));
    cTimerFlash_->setInterval(kFlashInterval);
    connect(cTimerFlash_, &QTimer::timeout, this, &TcEntryFrame::flashCursor);
}

// The answer and note sizes are each fixed only when their own setting is on.
void TcEntryFrame::applyStaticFonts() {
    if (settings().StaticAnswer) {
        applyAnswerFontSize(FixedFontSize(settings().FontSizeAnswer));
    }
    if (settings().StaticDescription) {
        SetFontSize(*cLabelNote_, FixedFontSize(settings().FontSizeDescription));
    }
}

void TcEntryFrame::applyAnswerFontSize(int pointSize) {
    for (TEntryBox* box : boxes()) {
        box->useFixedFont(pointSize);
    }
}

// Keys reach a frame only while it shows a question.
bool TcEntryFrame::forwardKey(int key, const QString& text) {
    // Returning false tells the caller the key was not used here.
    if (!isActive() || !activeBox().isVisibleTo(this)) {
        return false;
    }
    bool used = false;
    for (const char character : EntryKeyCharacters(key, text)) {
        // Every character is typed even after one is refused, since the call comes before ||; the
        // key counts as used when any character was accepted.
        used = typeCharacter(character, false) || used;
    }
    return used;
}

void TcEntryFrame::flashCursor() { activeBox().advanceFlash(); }

// The timer stops as well, so no flash tick reaches a cleared box.
void TcEntryFrame::resetEntry() {
    for (TEntryBox* box : boxes()) {
        box->clear();
        box->hide();
        box->resetCursor();
    }
    cLabelNote_->clear();
    cLabelNote_->hide();
    cTimerFlash_->stop();
    hideTabs();
}

// Unlike the arrange frames, the answer order is not shuffled (false). Case folding reads the
// checker's params, so it has to follow beginChecking.
void TcEntryFrame::beginEntry(const FrameQuestion& question) {
    useAnswerFonts();
    tabs_ = host().ReadAttachments(question.row->Params);
    host().beginChecking(
        PresentationOrder(AnswerCount(*question.row), false, host().answerShuffle()));
    for (TEntryBox* box : boxes()) {
        box->setFoldsCase(!host().checker().params().caseSensitive);
    }
    showNote(question.row->Notes);
}

// The fixed answer size is set at the start of a run as well; here it also covers a frame
// prepared before any run started.
void TcEntryFrame::useAnswerFonts() {
    for (TEntryBox* box : boxes()) {
        if (settings().StaticAnswer) {
            box->useFixedFont(FixedFontSize(settings().FontSizeAnswer));
        } else {
            box->useFittedFont();
        }
    }
}

void TcEntryFrame::showNote(const QByteArray& notes) {
    cLabelNote_->setText(LabelText(BulletedNote(notes)));
    QPalette palette = cLabelNote_->palette();
    palette.setColor(QPalette::WindowText,
                     WindowQColor(host().theme().values().Colors.AnswerFontColor));
    cLabelNote_->setPalette(palette);
    cLabelNote_->show();
}

// Hover is shown only after the first question. Tabs are placed before layoutControls because
// layoutNote reads tabShown; cursors are reset and the flash timer started last.
void TcEntryFrame::finishEntry(const FrameQuestion& question) {
    const bool mayHover = !host().isFirstQuestion();
    for (TEntryBox* box : boxes()) {
        box->show();
        box->setHovered(mayHover && box->pointerInside());
    }
    placeTabs(tabs_, question.hasPicture ? TabPlacement::PictureBeside : TabPlacement::NoPicture);
    layoutControls();
    for (TEntryBox* box : boxes()) {
        box->resetCursor();
        box->showCursor();
    }
    cTimerFlash_->start();
}

// Example: a picture panel 300 wide gives a note 809 - 300 = 509 wide plus extraWidth; tabs
// without a picture give 770, neither gives 825. A frame 600 high gives a note 367 high, and
// height and width never go below 0.
void TcEntryFrame::layoutNote() {
    const QSize picture = host().picturePanelSize();
    int width = tabShown() ? kNoteWidthBesideTabs : kNoteDesignWidth;
    if (!picture.isEmpty()) {
        width = kNoteWidthBesidePicture - picture.width();
    }
    const int height = std::max(this->height() - kNoteBottomGap, 0);
    cLabelNote_->setGeometry(kNoteLeft, kNoteTop, std::max(width + extraWidth(), 0), height);
    if (!settings().StaticAnswer) {
        FitFontToHeight(*cLabelNote_, kFittedStartSize, height);
    }
}

}  // namespace quilmar
