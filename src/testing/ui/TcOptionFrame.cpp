/*
 * Builds kMaxAnswers option rows, each a picture with wrapping text, and routes their clicks to
 * the subclass's optionClicked; a double click also submits when asked. prepare clears the frame,
 * starts checking in the presentation order and fills rows from the checker's displayed answers.
 * It then places the tabs and only after that lays out, because text widths depend on the picture
 * and the tabs. Each layout spreads the rows over the extra height and, unless static answer fonts
 * are set, fits each text's font to height.
 */
#include "testing/ui/TcOptionFrame.h"

#include "base/Rounding.h"
#include "settings/AppSettings.h"
#include "testing/AnswerChecker.h"
#include "testing/ui/FontFitting.h"
#include "testing/ui/TChoiceOption.h"
#include "testing/ui/TClickLabel.h"

namespace quilmar {
namespace {

constexpr int kRowPitch = 90;
constexpr int kRowsOfExtraHeight = 4;
constexpr QRect kFirstPicture(16, 16, 89, 82);
constexpr int kTextLeft = 104;
constexpr int kFirstTextTop = 8;
constexpr int kTextHeight = 98;
// A fitted text must stay within the height of its option picture.
constexpr int kFittedTextHeight = 82;
constexpr int kTextWidth = 745;
constexpr int kTextWidthBesideTabs = 682;
constexpr int kTextWidthBesidePicture = 729;
// Only the first three rows can stand beside the picture.
constexpr int kRowsBesidePicture = 3;
// The frame stands below the window's header; the picture panel 16 pixels below the frame's
// top.
constexpr int kHeaderHeight = 84;
constexpr int kPictureTopInWindow = 100;

}  // namespace

TcOptionFrame::TcOptionFrame(TestFrameHost& host, const QString& pictureStem,
                             QAccessible::Role role, DoubleClickAction doubleClick, QWidget* parent)
    : TcQuestionFrame(host, parent) {
    for (int row = 0; row < kMaxAnswers; ++row) {
        auto* option = new TChoiceOption(host, pictureStem, role, row + 1, row + 1, this);
        option->text()->setWordWrap(true);
        options_[row] = option;
        connect(option, &TChoiceOption::clicked, this, [this, row] { optionClicked(row); });
        connect(option, &TChoiceOption::stepRequested, this, [this](int direction) {
            TChoiceOption::FocusNeighbour({options_.begin(), options_.end()}, direction);
        });
        if (doubleClick == DoubleClickAction::Submit) {
            // The click is applied first, so the option is chosen before the answer is submitted.
            connect(option, &TChoiceOption::doubleClicked, this, [this, row] {
                optionClicked(row);
                this->host().submitAnswer();
            });
        }
    }
}

void TcOptionFrame::prepare(const FrameQuestion& question) {
    reset();
    hasPicture_ = question.hasPicture;
    const AttachmentTabs tabs = host().ReadAttachments(question.row->Params);
    host().beginChecking(PresentationOrder(AnswerCount(*question.row), question.randomAnswers,
                                           host().answerShuffle()));
    const QByteArrayList answers = host().checker().displayedAnswers();
    // Rows beyond the displayed answers stay cleared by reset, and answers beyond kMaxAnswers are
    // not shown.
    for (int row = 0; row < answers.size() && row < kMaxAnswers; ++row) {
        option(row).show(answers[row]);
    }
    placeTabs(tabs, hasPicture_ ? TabPlacement::PictureBeside : TabPlacement::NoPicture);
    layoutControls();
    if (!host().isFirstQuestion()) {
        for (TChoiceOption* shown : options_) {
            shown->takeRestingPointer();
        }
    }
}

void TcOptionFrame::reset() {
    for (TChoiceOption* each : options_) {
        each->clear();
    }
    hideTabs();
    hasPicture_ = false;
}

void TcOptionFrame::applyStaticFonts() {
    if (!settings().StaticAnswer) {
        return;
    }
    for (TChoiceOption* each : options_) {
        each->setTextSize(FixedFontSize(settings().FontSizeAnswer));
    }
}

void TcOptionFrame::layoutControls() {
    for (int row = 0; row < kMaxAnswers; ++row) {
        // Shares the frame's extra height over the four gaps below row 0. With extraHeight 30, row
        // 1 shifts by 7.5, rounded half to even to 8; row 2 by 15; row 3 by 22.5, rounded to 22;
        // and row 4 by 30, so the last row takes all of it.
        const int shift = static_cast<int>(
            RoundHalfEven(static_cast<double>(extraHeight()) * row / kRowsOfExtraHeight));
        const int rowTop = row * kRowPitch + shift;
        TChoiceOption& each = option(row);
        each.picture()->setGeometry(kFirstPicture.translated(0, rowTop));
        const int textTop = kFirstTextTop + rowTop;
        each.text()->setGeometry(kTextLeft, textTop, textWidth(row, textTop), kTextHeight);
        // With static answer fonts set, the size from applyStaticFonts stays; otherwise the text
        // is fitted from kFittedStartSize into the picture's height.
        if (!settings().StaticAnswer) {
            FitFontToHeight(*each.text(), kFittedStartSize, kFittedTextHeight);
        }
    }
}

// A row is beside the picture while its top stands above the picture's lower edge.
int TcOptionFrame::textWidth(int row, int textTop) const {
    const QSize picture = host().picturePanelSize();
    // Row 0 stands beside any picture, and rows 1 and 2 only while their top in window terms is
    // above the picture's bottom. Row 1 with no shift has top 98, i.e. 182 in the window: a
    // picture 150 high ends at 250, so the row is narrower, while one 80 high ends at 180, so it
    // is not.
    const bool besidePicture =
        hasPicture_ && row < kRowsBesidePicture &&
        (row == 0 || textTop + kHeaderHeight < kPictureTopInWindow + picture.height());
    if (besidePicture) {
        // The width shrinks by the picture's width, so a picture 300 wide leaves 429 plus the
        // extra width.
        return kTextWidthBesidePicture - picture.width() + extraWidth();
    }
    return (tabShown() ? kTextWidthBesideTabs : kTextWidth) + extraWidth();
}

}  // namespace quilmar
