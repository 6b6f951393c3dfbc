/*
 * Shows a true-or-false question as a bulleted note above two check-box options, the true one on
 * the left. Each option's click reaches choose, which marks only that option and hands its caption
 * to the checker; a double click also submits through the host. prepare resets the frame, starts
 * the checking, reads both captions from the checker's parameters and lays everything out. Layout
 * gives the frame's extra height to the note and shifts the options by half the extra width.
 */
#include "testing/ui/TcFrameFact.h"

#include "base/Rounding.h"
#include "settings/AppSettings.h"
#include "testing/AnswerChecker.h"
#include "testing/FrameTexts.h"
#include "testing/ui/FontFitting.h"
#include "testing/ui/TChoiceOption.h"
#include "testing/ui/TClickLabel.h"
#include "widgets/Theme.h"

#include <QLabel>

namespace quilmar {
namespace {

constexpr int kNoteDesignPointSize = 21;
constexpr QPoint kNotePlace(16, 16);
constexpr int kNoteWidth = 825;
// The note narrows beside the tabs. Beside a picture it loses the panel's width instead: a panel
// 300 wide leaves 809 − 300 = 509.
constexpr int kNoteWidthBesideTabs = 770;
constexpr int kNoteWidthBesidePicture = 809;
constexpr int kNoteHeight = 241;
constexpr int kOptionTop = 320;
constexpr QSize kPictureSize(97, 82);
constexpr QSize kCaptionSize(137, 82);
// The true caption spans 240 + 96 = 336 to 336 + 137 = 473, so it ends before the false picture at
// 480.
constexpr int kCaptionOffset = 96;  // from the option's picture to its caption
constexpr int kTruePictureLeft = 240;
constexpr int kFalsePictureLeft = 480;

}  // namespace

TcFrameFact::TcFrameFact(TestFrameHost& host, QWidget* parent) : TcQuestionFrame(host, parent) {
    cLabelNote_ = new QLabel(this);
    cLabelNote_->setObjectName(QStringLiteral("cLabelNote"));
    cLabelNote_->setTextFormat(Qt::PlainText);
    cLabelNote_->setWordWrap(true);
    cLabelNote_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    cLabelNote_->setFont(QFont(QStringLiteral("Arial"), kNoteDesignPointSize, QFont::Bold));
    cLabelNote_->hide();
    // Coloured now and again after every theme is applied.
    colourNote();
    connect(&host.theme(), &TTheme::applied, this, &TcFrameFact::colourNote);

    // The options are built false first; position and tab order follow where they stand, not this
    // loop.
    for (const Statement statement : {FalseStatement, TrueStatement}) {
        // Spoken in the order they stand: the true statement first.
        const int position = statement == TrueStatement ? 1 : 2;
        // Drawn as check boxes, but one statement is chosen as a radio button is.
        auto* option = new TChoiceOption(host, QStringLiteral("check"), QAccessible::RadioButton,
                                         statement, position, this);
        // options_ and captions_ are indexed by Statement.
        options_[statement] = option;
        connect(option, &TChoiceOption::clicked, this, [this, statement] { choose(statement); });
        // Arrow steps move between the options in the order true, then false, which is how they
        // stand from left to right.
        connect(option, &TChoiceOption::stepRequested, this, [this](int direction) {
            TChoiceOption::FocusNeighbour({options_[TrueStatement], options_[FalseStatement]},
                                          direction);
        });
        // Choosing comes first, so the checker holds the statement before the answer is submitted.
        connect(option, &TChoiceOption::doubleClicked, this, [this, statement] {
            choose(statement);
            this->host().submitAnswer();
        });
    }
    // The keyboard meets the options in the order they stand.
    setTabOrder(options_[TrueStatement]->picture(), options_[FalseStatement]->picture());
}

// reset clears the marks, captions and note left by the previous question. The captions are read
// from the checker only after beginChecking has been handed this question's order.
void TcFrameFact::prepare(const FrameQuestion& question) {
    reset();
    hasPicture_ = question.hasPicture;
    const QuestionRow& row = *question.row;
    const AttachmentTabs tabs = host().ReadAttachments(row.Params);
    host().beginChecking(PresentationOrder(AnswerCount(row), false, host().answerShuffle()));
    const QuestionParams& params = host().checker().params();
    captions_[TrueStatement] = params.trueCaption;
    captions_[FalseStatement] = params.falseCaption;
    for (const Statement statement : {FalseStatement, TrueStatement}) {
        options_[statement]->show(captions_[statement]);
    }
    cLabelNote_->setText(LabelText(BulletedNote(row.Notes)));
    cLabelNote_->show();
    // The tabs are placed before layoutControls, because layoutNote reads tabShown for the note's
    // width.
    placeTabs(tabs, hasPicture_ ? TabPlacement::PictureBeside : TabPlacement::NoPicture);
    layoutControls();
    if (!host().isFirstQuestion()) {
        for (TChoiceOption* option : options_) {
            option->takeRestingPointer();
        }
    }
}

// hasPicture_ goes back to false, so layoutNote uses the tab or full width until prepare sets it
// again.
void TcFrameFact::reset() {
    for (TChoiceOption* option : options_) {
        option->clear();
    }
    captions_ = {};
    cLabelNote_->clear();
    cLabelNote_->hide();
    hideTabs();
    hasPicture_ = false;
}

// The note ends with the description's size when both sizes are fixed.
void TcFrameFact::applyStaticFonts() {
    // The fixed answer size covers the note as well as the options, matching layoutNote, which
    // stops fitting the note when StaticAnswer is set.
    if (settings().StaticAnswer) {
        const int size = FixedFontSize(settings().FontSizeAnswer);
        for (TChoiceOption* option : options_) {
            option->setTextSize(size);
        }
        SetFontSize(*cLabelNote_, size);
    }
    if (settings().StaticDescription) {
        SetFontSize(*cLabelNote_, FixedFontSize(settings().FontSizeDescription));
    }
}

// Half the extra width, rounded half to even, shifts both options so that the pair stays centred:
// 15 extra pixels give 7.5, which rounds to 8.
void TcFrameFact::layoutControls() {
    layoutNote();
    const int shift = static_cast<int>(RoundHalfEven(extraWidth() / 2.0));
    const int top = kOptionTop + extraHeight();
    layoutOption(TrueStatement, kTruePictureLeft + shift, top);
    layoutOption(FalseStatement, kFalsePictureLeft + shift, top);
}

// A picture overrides the tab width; the extra width is added in either case, and the extra height
// goes to the note.
void TcFrameFact::layoutNote() {
    int width = tabShown() ? kNoteWidthBesideTabs : kNoteWidth;
    if (hasPicture_) {
        width = kNoteWidthBesidePicture - host().picturePanelSize().width();
    }
    const int height = kNoteHeight + extraHeight();
    cLabelNote_->setGeometry(QRect(kNotePlace, QSize(width + extraWidth(), height)));
    if (!settings().StaticAnswer) {
        FitFontToHeight(*cLabelNote_, kFittedStartSize, height);
    }
}

void TcFrameFact::layoutOption(Statement statement, int pictureLeft, int top) {
    TChoiceOption& option = *options_[statement];
    option.picture()->setGeometry(QRect(QPoint(pictureLeft, top), kPictureSize));
    option.text()->setGeometry(QRect(QPoint(pictureLeft + kCaptionOffset, top), kCaptionSize));
    // Captions are fitted to their width only; their height stays fixed.
    if (!settings().StaticAnswer) {
        FitFontToWidth(*option.text(), kFittedStartSize, kCaptionSize.width());
    }
}

// The note is one of the frame's other texts, in the answer colour.
void TcFrameFact::colourNote() {
    QPalette palette = cLabelNote_->palette();
    palette.setColor(QPalette::WindowText,
                     WindowQColor(host().theme().values().Colors.AnswerFontColor));
    cLabelNote_->setPalette(palette);
}

// Pointers are compared, so exactly one option ends marked. The checker gets the caption text, not
// the statement's number.
void TcFrameFact::choose(Statement statement) {
    for (TChoiceOption* option : options_) {
        option->setMarked(option == options_[statement]);
    }
    host().checker().chooseStatement(captions_[statement]);
}

}  // namespace quilmar
