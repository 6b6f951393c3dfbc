/*
 * One entry box below the note serves both input and belong questions; prepare records the kind
 * between the shared reset and entry steps. Each accepted character goes to the box and, unless it
 * is the carriage return, the box's whole text is sent to the checker: as belong text or as typed
 * text. When the answer font is fitted, every layout replays the stored characters to rebuild the
 * box.
 */
#include "testing/ui/TcFrameInput.h"

#include "settings/AppSettings.h"
#include "testing/AnswerChecker.h"
#include "testing/ui/TEntryBox.h"

#include <algorithm>

namespace quilmar {
namespace {

constexpr int kBoxLeft = 200;
// The box keeps 200 on each side: width − 400.
constexpr int kBoxWidthLess = 2 * kBoxLeft;

// A number's characters, and the keys that edit or end the entry.
bool IsBelongCharacter(char character) {
    return (character >= '0' && character <= '9') || character == ',' || character == '-' ||
           character == '.' || character == kBackspace || character == kCarriageReturn;
}

}  // namespace

TcFrameInput::TcFrameInput(TestFrameHost& host, QWidget* parent) : TcEntryFrame(host, parent) {
    cPanelInput_ = new TEntryBox(host, QString(), this);
    cPanelInput_->setGeometry(kBoxLeft, boxTop(), kDesignWidth - kBoxWidthLess, TEntryBox::kHeight);
    cPanelInput_->hide();
}

void TcFrameInput::prepare(const FrameQuestion& question) {
    reset();
    kind_ = question.kind;
    beginEntry(question);
    finishEntry(question);
}

void TcFrameInput::reset() { resetEntry(); }

bool TcFrameInput::typeCharacter(char character, bool replay) {
    // A refused character returns false, so the key counts as not taken.
    if (kind_ == QuestionKind::Belong && !IsBelongCharacter(character)) {
        return false;
    }
    cPanelInput_->typeCharacter(character, replay);
    if (character != kCarriageReturn) {
        updateChecking();
    }
    return true;
}

void TcFrameInput::updateChecking() {
    if (kind_ == QuestionKind::Belong) {
        host().checker().setBelongText(cPanelInput_->text());
    } else {
        host().checker().setTypedText(cPanelInput_->text());
    }
}

void TcFrameInput::layoutControls() {
    layoutNote();
    // The box is never narrower than its two edges plus one pixel: a frame 450 wide would give
    // only 50.
    const int smallestWidth = 2 * TEntryBox::kEdge + 1;
    cPanelInput_->setGeometry(kBoxLeft, boxTop(), std::max(width() - kBoxWidthLess, smallestWidth),
                              TEntryBox::kHeight);
    if (!settings().StaticAnswer) {
        rebuildBox();
    }
}

// The typed text is copied after beginRebuild. Each replayed character goes back through
// typeCharacter, so the checker is updated as well.
void TcFrameInput::rebuildBox() {
    cPanelInput_->beginRebuild();
    const QByteArray typed = cPanelInput_->typedText();
    for (const char character : typed) {
        typeCharacter(character, true);
    }
    cPanelInput_->showCursor();
}

}  // namespace quilmar
