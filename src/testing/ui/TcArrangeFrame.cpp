/*
 * Runs the row-arranging questions: five row slots are built once and reused, and prepare() fills
 * the first rowCount_ of them with the shuffled texts in one of two forms. In form 1 a row panel
 * is selected and the common up and down buttons move it; in form 2 each row's own arrows move it.
 * Every move starts an exchange that advanceExchange walks through nine steps of a shade table,
 * one at once and the rest on a timer. At step 0 the checker is told an exchange began, at step 4
 * the texts trade places, and at step 8 the checker gets the new order.
 */
#include "testing/ui/TcArrangeFrame.h"

#include "base/Rounding.h"
#include "settings/AppSettings.h"
#include "testing/AnswerChecker.h"
#include "testing/ui/FontFitting.h"
#include "testing/ui/TClickLabel.h"
#include "testing/ui/TcMoveArrow.h"
#include "testing/ui/TcRowPanel.h"
#include "widgets/Theme.h"
#include "widgets/ThemeFolder.h"

#include <QCursor>
#include <QLabel>
#include <QTimer>

#include <algorithm>

namespace quilmar {
namespace {

// Rows start 16 pixels down and stand 90 pixels apart; rowTop adds each row's share of any extra
// height.
constexpr int kRowsTop = 16;
constexpr int kRowStep = 90;
// The rows share out the extra height of a taller frame: the last row moves down by all of it.
constexpr double kRowSpreadDivisor = 4.0;
constexpr int kPanelLeft = 16;
constexpr int kArrowLeft = 16;
constexpr int kRowTextLeft = 72;

// The common buttons are placed from the frame's right and bottom edges, so they follow a resized
// frame.
constexpr int kCommonButtonSide = 49;
constexpr int kCommonButtonsRight = 60;
constexpr int kUpButtonBottom = 114;
constexpr int kDownButtonBottom = 65;

constexpr int kLinkImageWidth = 39;
constexpr int kLinkImageHeight = 144;
constexpr int kLinkImageRight = 55;
constexpr int kLinkImageTop = 16;

// Milliseconds between exchange steps: after the first step, which runs at once, eight more ticks
// make about 160 ms.
constexpr int kExchangeInterval = 20;
// The theme draws its link tabs on magenta, which is see-through.
constexpr bool kLinkSeeThrough = true;

// What the two rows of an exchange look like at each step: kKeep leaves a row as it is,
// 0 is the row at rest, 1 to 4 the shades FieldBackgroundColor1 to 4.
constexpr int kKeep = -1;
// The shades given to the exchange's source row (from) and destination row (to) at one step.
struct StepShades {
    int from;
    int to;
};
// Step 0 takes the texts, step 4 swaps them and step 8 ends the exchange; the shading of each step
// comes from the current form's table. In form 1 the destination is left at shade 1, so the moved
// text stays selected and can be moved again at once; in form 2 both rows end at rest.
constexpr int kStepCount = 9;
constexpr int kTakeStep = 0;
constexpr int kSwapStep = 4;
constexpr int kLastStep = kStepCount - 1;
// Form 1: the selection fades out of the row the text leaves and into the row it reaches.
constexpr std::array<StepShades, kStepCount> kCommonButtonSteps = {{
    {2, kKeep},
    {3, kKeep},
    {4, kKeep},
    {0, 0},
    {kKeep, 4},
    {kKeep, 3},
    {kKeep, 2},
    {kKeep, 1},
    {kKeep, kKeep},
}};
// Form 2: the leaving text darkens, both meet at the darkest shade, the arriving one lightens.
constexpr std::array<StepShades, kStepCount> kRowButtonSteps = {{
    {4, kKeep},
    {3, kKeep},
    {2, kKeep},
    {1, 1},
    {0, kKeep},
    {kKeep, 2},
    {kKeep, 3},
    {kKeep, 4},
    {kKeep, 0},
}};

// Every picture button is created hidden; showRows and placePicture decide when it appears.
TClickLabel* makePictureButton(QWidget* parent, const char* objectName, const QSize& size,
                               const QString& spokenName) {
    auto* button = new TClickLabel(parent);
    button->setObjectName(QString::fromLatin1(objectName));
    button->makeButton(spokenName);
    button->resize(size);
    button->hide();
    return button;
}

}  // namespace

// All kMaxRows slots are created here once; prepare and reset only fill, show, hide and clear
// them.
TcArrangeFrame::TcArrangeFrame(TestFrameHost& host, QWidget* parent)
    : TcQuestionFrame(host, parent) {
    for (int row = 0; row < kMaxRows; ++row) {
        createRow(row);
    }
    const QSize commonButton(kCommonButtonSide, kCommonButtonSide);
    cImageUp_ = makePictureButton(this, "cImageUp", commonButton,
                                  QStringLiteral("Переместить выбранную строку выше"));
    cImageDown_ = makePictureButton(this, "cImageDown", commonButton,
                                    QStringLiteral("Переместить выбранную строку ниже"));
    cImageLinkImage_ =
        makePictureButton(this, "cImageLinkImage", {kLinkImageWidth, kLinkImageHeight},
                          QStringLiteral("Показать рисунок"));
    cImageLinkImage_->setCursor(Qt::PointingHandCursor);
    // -1 moves towards the top row, +1 towards the bottom.
    connect(cImageUp_, &TClickLabel::clicked, this, [this] { moveSelectedRow(-1); });
    connect(cImageDown_, &TClickLabel::clicked, this, [this] { moveSelectedRow(+1); });
    connect(cImageLinkImage_, &TClickLabel::pressed, this,
            [this] { this->host().raisePictureByLink(); });
    showButtonPictures();
    // The button pictures are loaded again whenever the theme changes.
    FollowThemeChanges(host.themeFolder(), *this, [this] { showButtonPictures(); });

    // One timer per form; exchangeTimer picks the one for form_, and both drive advanceExchange.
    cTimerFlashCommon_ = createTimer("cTimerFlashCommon");
    cTimerFlashPart_ = createTimer("cTimerFlashPart");
}

// Each slot holds a form 1 panel and a form 2 text label; its arrows are for form 2. Object names
// and spoken names count rows from 1.
void TcArrangeFrame::createRow(int row) {
    Row& shown = rows_[row];
    shown.panel = new TcRowPanel(host().themeFolder(), row + 1, this);
    styleRowText(*shown.panel->textLabel());
    shown.panel->hide();
    connect(shown.panel, &TcRowPanel::pressed, this, [this, row] { selectRow(row); });
    connect(shown.panel, &TcRowPanel::moveRequested, this, &TcArrangeFrame::moveSelectedRow);
    // focusRow ignores a step past the first or last shown row.
    connect(shown.panel, &TcRowPanel::stepRequested, this,
            [this, row](int direction) { focusRow(row + direction); });

    shown.text = new QLabel(this);
    shown.text->setObjectName(QStringLiteral("cLabelAnswer%1").arg(row + 1));
    styleRowText(*shown.text);
    shown.text->hide();

    // The top slot gets no up arrow and the bottom slot no down arrow.
    if (row > 0) {
        shown.up = new TcMoveArrow(host(), QStringLiteral("cImageOrderUp%1").arg(row + 1), this);
        shown.up->makeButton(QStringLiteral("Строка %1: переместить выше").arg(row + 1));
        shown.up->hide();
        connect(shown.up, &TClickLabel::clicked, this, [this, row] { arrowClicked(row, -1); });
    }
    if (row < kMaxRows - 1) {
        shown.down =
            new TcMoveArrow(host(), QStringLiteral("cImageOrderDown%1").arg(row + 1), this);
        // The first row has nothing above it: its down arrow takes the whole row.
        shown.down->setStem(row == 0 ? QStringLiteral("downsingle_s") : QStringLiteral("down_s"));
        shown.down->makeButton(QStringLiteral("Строка %1: переместить ниже").arg(row + 1));
        shown.down->hide();
        connect(shown.down, &TClickLabel::clicked, this, [this, row] { arrowClicked(row, +1); });
    }
}

QTimer* TcArrangeFrame::createTimer(const char* objectName) {
    auto* timer = new QTimer(this);
    timer->setObjectName(QString::fromLatin1(objectName));
    timer->setInterval(kExchangeInterval);
    connect(timer, &QTimer::timeout, this, &TcArrangeFrame::advanceExchange);
    return timer;
}

void TcArrangeFrame::showButtonPictures() {
    cImageUp_->setPixmap(MovePicture(host(), QStringLiteral("up.png")));
    cImageDown_->setPixmap(MovePicture(host(), QStringLiteral("down.png")));
    cImageLinkImage_->setPixmap(
        host().themeFolder().picture(QStringLiteral("linkimage.png"), kLinkSeeThrough));
}

void TcArrangeFrame::styleRowText(QLabel& label) {
    // kFittedStartSize is only the start; fitRowFonts or applyStaticFonts later set the size
    // actually shown.
    QFont font(QStringLiteral("Arial"), kFittedStartSize);
    font.setBold(true);
    label.setFont(font);
    label.setTextFormat(Qt::PlainText);
    label.setWordWrap(true);
    label.setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
}

const SkinColors& TcArrangeFrame::colours() const { return host().theme().values().Colors; }

int TcArrangeFrame::staticAnswerSize() const { return FixedFontSize(settings().FontSizeAnswer); }

QLabel* TcArrangeFrame::rowText(int row) const { return rows_.at(row).text; }

// Example: with 10 pixels of extra height, row 2 is at 16 + 180 + round(10 * 2 / 4 = 5) = 201 and
// row 4 at 16 + 360 + 10 = 386.
int TcArrangeFrame::rowTop(int row) const {
    return kRowsTop + row * kRowStep +
           static_cast<int>(RoundHalfEven(extraHeight() * row / kRowSpreadDivisor));
}

// reset comes first, so no timer or exchange from the last question remains; beginChecking must
// come before the checker's params are read for the form and before shownRowTexts, which reads the
// checker's shuffled order. Texts beyond five are not shown.
void TcArrangeFrame::prepare(const FrameQuestion& question) {
    reset();
    const AttachmentTabs tabs = host().ReadAttachments(question.row->Params);
    host().beginChecking(shuffledOrder(AnswerCount(*question.row)));
    // Checker type 2 gives form 2; any other type gives form 1.
    form_ = host().checker().params().type == 2 ? Form::RowButtons : Form::CommonButtons;
    hasPicture_ = question.hasPicture;
    texts_ = shownRowTexts();
    rowCount_ = static_cast<int>(std::min<qsizetype>(texts_.size(), kMaxRows));
    showRows();
    showFixedColumn();
    placePicture(tabs);
    layoutControls();
    showPointerHover();
}

QList<int> TcArrangeFrame::shuffledOrder(int count) const {
    // The testing window keeps one engine for the whole run, and an engine that has drawn
    // every value of its range gives only 0 until its bounds change. Moving the upper bound
    // below 1 makes the shuffle's own bounds start it afresh for every question.
    TRandomEngine& random = host().answerShuffle();
    random.SetHigh(0);
    return PresentationOrder(count, true, random);
}

// The common buttons stay disabled until a row is selected.
void TcArrangeFrame::reset() {
    cTimerFlashCommon_->stop();
    cTimerFlashPart_->stop();
    exchange_.reset();
    for (Row& row : rows_) {
        clearRow(row);
    }
    for (TClickLabel* button : {cImageUp_, cImageDown_}) {
        button->hide();
        button->setEnabled(false);
    }
    cImageLinkImage_->hide();
    hideTabs();
    hideFixedColumn();
    texts_.clear();
    rowCount_ = 0;
    hasPicture_ = false;
}

// Arrow stems go back to their defaults, since showRowArrows may have given the last shown row's
// up arrow the single stem.
void TcArrangeFrame::clearRow(Row& row) {
    row.shade = 0;
    row.panel->textLabel()->clear();
    row.panel->setFill(WindowQColor(colours().BackgroundColor));
    row.panel->setHover(false);
    row.panel->hide();
    row.text->clear();
    row.text->setAutoFillBackground(false);
    row.text->hide();
    if (row.up != nullptr) {
        row.up->setStem(QStringLiteral("up_s"));
        row.up->hide();
    }
    if (row.down != nullptr) {
        row.down->rest();
        row.down->hide();
    }
}

// Only the first rowCount_ slots are shown; the rest stay hidden from reset.
void TcArrangeFrame::showRows() {
    const QColor resting = WindowQColor(colours().AnswerFontColor);
    const QColor underPointer = WindowQColor(colours().AnswerActiveFontColor);
    for (int row = 0; row < rowCount_; ++row) {
        showRowText(row, texts_[row]);
        if (form_ == Form::CommonButtons) {
            rows_[row].panel->setTextColours(resting, underPointer);
            rows_[row].panel->show();
        } else {
            QPalette palette = rows_[row].text->palette();
            palette.setColor(QPalette::WindowText, resting);
            rows_[row].text->setPalette(palette);
            rows_[row].text->show();
            showRowArrows(row);
        }
    }
    // A single row has no neighbour to trade places with.
    const bool movable = form_ == Form::CommonButtons && rowCount_ >= 2;
    cImageUp_->setVisible(movable);
    cImageDown_->setVisible(movable);
}

// Example with three rows: row 0 shows only its down arrow, row 1 both arrows, and row 2 only an
// up arrow with the single stem; with one row no arrow is shown.
void TcArrangeFrame::showRowArrows(int row) {
    const Row& shown = rows_[row];
    const bool last = row == rowCount_ - 1;
    if (shown.up != nullptr) {
        // The last row has nothing below it: its up arrow takes the whole row.
        if (last) {
            shown.up->setStem(QStringLiteral("upsingle_s"));
        }
        shown.up->show();
    }
    if (shown.down != nullptr && !last) {
        shown.down->show();
    }
}

// Both the panel label and the form 2 label get the text; only the one of the current form is
// visible.
void TcArrangeFrame::showRowText(int row, const QByteArray& text) {
    const QString shown = LabelText(text);
    rows_[row].panel->textLabel()->setText(shown);
    rows_[row].text->setText(shown);
}

// Three cases: no picture, picture in front beside the rows, or picture behind with the link tab
// shown and raised to bring it up.
void TcArrangeFrame::placePicture(const AttachmentTabs& tabs) {
    if (!hasPicture_) {
        placeTabs(tabs, TabPlacement::NoPicture);
        return;
    }
    if (pictureBeside()) {
        host().showPictureInFront();
        placeTabs(tabs, TabPlacement::PictureBeside);
        return;
    }
    host().showPictureBehind();
    cImageLinkImage_->show();
    cImageLinkImage_->raise();
    placeTabs(tabs, TabPlacement::PictureByLink);
}

// Sets each form 1 panel's hover from where the pointer is now rather than waiting for the pointer
// to move; skipped on the first question.
void TcArrangeFrame::showPointerHover() {
    if (host().isFirstQuestion() || form_ != Form::CommonButtons) {
        return;
    }
    const QPoint pointer = QCursor::pos();
    for (int row = 0; row < rowCount_; ++row) {
        TcRowPanel* panel = rows_[row].panel;
        panel->setHover(panel->rect().contains(panel->mapFromGlobal(pointer)));
    }
}

// All five slots are placed, hidden ones included, so a row that is shown later already has its
// geometry. A tall down arrow starts at the row's top, any other one just below the up arrow.
void TcArrangeFrame::layoutControls() {
    for (int row = 0; row < kMaxRows; ++row) {
        const Row& shown = rows_[row];
        const int top = rowTop(row);
        shown.panel->place({kPanelLeft, top, panelWidth(), kRowHeight});
        shown.text->setGeometry(kRowTextLeft, top, rowTextWidth(row), kRowHeight);
        if (shown.up != nullptr) {
            shown.up->move(kArrowLeft, top);
        }
        if (shown.down != nullptr) {
            shown.down->move(kArrowLeft, shown.down->isTall() ? top : top + TcMoveArrow::kHeight);
        }
    }
    cImageUp_->move(width() - kCommonButtonsRight, height() - kUpButtonBottom);
    cImageDown_->move(width() - kCommonButtonsRight, height() - kDownButtonBottom);
    cImageLinkImage_->move(width() - kLinkImageRight, kLinkImageTop);
    layoutFixedColumn();
    if (!settings().StaticAnswer) {
        fitRowFonts();
    }
}

// Form 1 texts are fitted to the 62-pixel panel text area, form 2 texts to the full 82-pixel row.
void TcArrangeFrame::fitRowFonts() {
    for (int row = 0; row < rowCount_; ++row) {
        if (form_ == Form::CommonButtons) {
            FitFontToHeight(*rows_[row].panel->textLabel(), kFittedStartSize, kPanelTextHeight);
        } else {
            FitFontToHeight(*rows_[row].text, kFittedStartSize, kRowHeight);
        }
    }
}

// All five slots get the fixed size, hidden ones included.
void TcArrangeFrame::applyStaticFonts() {
    if (!settings().StaticAnswer) {
        return;
    }
    for (const Row& row : rows_) {
        SetFontSize(*row.panel->textLabel(), staticAnswerSize());
        SetFontSize(*row.text, staticAnswerSize());
    }
}

// Example: shade 0 is the background colour; shade 3 is FieldBackgroundColors[2].
QColor TcArrangeFrame::shadeColour(int shade) const {
    return WindowQColor(shade == 0 ? colours().BackgroundColor
                                   : colours().FieldBackgroundColors.at(shade - 1));
}

// Stores the shade so selectedRow can find shade 1; in form 1 the panel shows its picked state
// only at shade 1.
void TcArrangeFrame::setShade(int row, int shade) {
    if (shade == kKeep) {
        return;
    }
    Row& shown = rows_[row];
    shown.shade = shade;
    if (form_ == Form::CommonButtons) {
        shown.panel->setFill(shadeColour(shade));
        shown.panel->setPicked(shade == 1);
        return;
    }
    // A row text is see-through at rest and opaque while it carries a shade.
    QPalette palette = shown.text->palette();
    palette.setColor(QPalette::Window, shadeColour(shade));
    shown.text->setPalette(palette);
    shown.text->setAutoFillBackground(shade != 0);
}

// Ignored during an exchange and for a hidden slot; afterwards exactly one shown row has shade 1.
void TcArrangeFrame::selectRow(int row) {
    if (exchange_ || row >= rowCount_) {
        return;
    }
    for (int other = 0; other < rowCount_; ++other) {
        setShade(other, other == row ? 1 : 0);
    }
    cImageUp_->setEnabled(true);
    cImageDown_->setEnabled(true);
}

// The first shown row at shade 1, if any; outside an exchange form 2 rows are all at rest, so this
// finds none there.
std::optional<int> TcArrangeFrame::selectedRow() const {
    for (int row = 0; row < rowCount_; ++row) {
        if (rows_[row].shade == 1) {
            return row;
        }
    }
    return std::nullopt;
}

// Example: with row 0 selected, direction -1 gives destination -1, and nothing happens.
void TcArrangeFrame::moveSelectedRow(int direction) {
    const std::optional<int> selected = selectedRow();
    if (exchange_ || !selected) {
        return;
    }
    const int destination = *selected + direction;
    if (destination >= 0 && destination < rowCount_) {
        // The keyboard stays with the text it moves.
        if (rows_[*selected].panel->hasFocus()) {
            focusRow(destination);
        }
        startExchange(*selected, destination);
    }
}

void TcArrangeFrame::focusRow(int row) {
    if (row >= 0 && row < rowCount_) {
        rows_[row].panel->setFocus(Qt::TabFocusReason);
    }
}

// Example: the up arrow of row 2 gives destination 1; the pointer or focus goes to row 1's up
// arrow, or to its down arrow when the up one is hidden or missing.
void TcArrangeFrame::arrowClicked(int row, int direction) {
    const int destination = row + direction;
    if (exchange_ || destination < 0 || destination >= rowCount_) {
        return;
    }
    // The pointer follows the text, so that clicking again moves the same text further; the
    // keyboard focus does so in its stead when the arrow was pressed with the keyboard.
    if (TcMoveArrow* arrow = arrowTowards(destination, direction)) {
        if (arrowHasFocus(row, direction)) {
            arrow->setFocus(Qt::TabFocusReason);
        } else {
            QCursor::setPos(arrow->mapToGlobal(arrow->rect().center()));
        }
    }
    startExchange(row, destination);
}

void TcArrangeFrame::pairRowWith(int row, const QLabel& fixedPart) {
    rows_[row].panel->setSpokenPair(&fixedPart);
}

bool TcArrangeFrame::arrowHasFocus(int row, int direction) const {
    const TcMoveArrow* arrow = direction < 0 ? rows_[row].up : rows_[row].down;
    return arrow != nullptr && arrow->hasFocus();
}

// The arrow of the same direction when visible, otherwise the other one, e.g. the down arrow of
// row 0, which has no up arrow.
TcMoveArrow* TcArrangeFrame::arrowTowards(int row, int direction) const {
    const Row& shown = rows_[row];
    TcMoveArrow* same = direction < 0 ? shown.up : shown.down;
    if (same != nullptr && same->isVisibleTo(this)) {
        return same;
    }
    return direction < 0 ? shown.down : shown.up;
}

// Step 0 runs here and the remaining eight steps on timer ticks.
void TcArrangeFrame::startExchange(int from, int to) {
    exchange_ = Exchange{from, to, kTakeStep, {}, {}};
    exchangeTimer()->start();
    // The first step comes at once, so that the answer is empty for as long as the
    // exchange runs.
    advanceExchange();
}

QTimer* TcArrangeFrame::exchangeTimer() const {
    return form_ == Form::CommonButtons ? cTimerFlashCommon_ : cTimerFlashPart_;
}

// Texts are taken before the step 0 shading, swapped after the step 4 shading, and the exchange
// ends at step 8 before the step would advance.
void TcArrangeFrame::advanceExchange() {
    if (!exchange_) {
        return;
    }
    const int step = exchange_->step;
    const StepShades shades =
        (form_ == Form::CommonButtons ? kCommonButtonSteps : kRowButtonSteps).at(step);
    if (step == kTakeStep) {
        takeTexts();
    }
    setShade(exchange_->from, shades.from);
    setShade(exchange_->to, shades.to);
    if (step == kSwapStep) {
        writeTextsExchanged();
    }
    if (step == kLastStep) {
        finishExchange();
        return;
    }
    ++exchange_->step;
}

// Only the source row is blanked; the destination keeps its old text until step 4.
void TcArrangeFrame::takeTexts() {
    host().checker().beginExchange();
    exchange_->fromText = texts_[exchange_->from];
    exchange_->toText = texts_[exchange_->to];
    showRowText(exchange_->from, {});
}

// The layout runs again so the row fonts are refitted to their new texts.
void TcArrangeFrame::writeTextsExchanged() {
    texts_[exchange_->from] = exchange_->toText;
    texts_[exchange_->to] = exchange_->fromText;
    showRowText(exchange_->from, texts_[exchange_->from]);
    showRowText(exchange_->to, texts_[exchange_->to]);
    layoutControls();
}

// The exchange is cleared first, then the checker gets the rows' texts from the top in their new
// order.
void TcArrangeFrame::finishExchange() {
    exchangeTimer()->stop();
    exchange_.reset();
    host().checker().setRowTexts(texts_);
}

}  // namespace quilmar
