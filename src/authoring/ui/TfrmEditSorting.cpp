/*
 * The question sorter window: it builds two mirrored sets of controls, one per side of a
 * SorterSession, and keeps them in step with the session's side models. Each button forwards its
 * side's id to a command that changes the session side first and then refreshes that side's total,
 * selection, memo and preview. filling_ is raised around every list or selection change the window
 * makes itself, so the selectionChanged handler does not re-enter showSelected halfway through.
 * Showing a question on one side clears the other side's selection, and so do focus entering a
 * list and clicks on the empty background. The layout gives each half about half of any width
 * added beyond the design size.
 */
#include "authoring/ui/TfrmEditSorting.h"

#include "authoring/EditorFiles.h"
#include "authoring/ui/EditorWindowParts.h"
#include "authoring/ui/TSavePanel.h"
#include "authoring/ui/TestFileFilters.h"
#include "authoring/ui/TfrmSettingsTest.h"
#include "base/Cp1251.h"
#include "base/ProgramInfo.h"
#include "base/Rounding.h"
#include "settings/AppContext.h"
#include "shell/TestLibrary.h"
#include "testing/QuestionPicture.h"
#include "testing/ui/TPicturePanel.h"
#include "widgets/PictureButton.h"
#include "widgets/PromptService.h"
#include "widgets/Theme.h"
#include "widgets/ThemeFolder.h"

#include <QCloseEvent>
#include <QDir>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QScopedValueRollback>
#include <QTimer>
#include <QToolButton>

namespace quilmar {
namespace {

using namespace editor_layout;

// Left positions are those of the left side; the right side's follow the resize rule.
constexpr int kRightHalfLeft = 432;
// The width of each half at design size; layoutSide adds a, half of the extra window width, so
// both halves grow together.
constexpr int kHalfWidth = 417;
constexpr int kHelpLeft = 395;
// The close button is measured from the window's right edge, so it stays in the corner as the
// window widens.
constexpr int kCloseRightGap = 108;
constexpr int kTitleLabelTop = 49;
constexpr int kLabelHeight = 16;
constexpr int kTitleTop = 67;
constexpr int kTitleHeight = 23;
constexpr int kSettingsTop = 98;
constexpr int kButtonHeight = 25;
constexpr int kTotal1Left = 312;
// The right side's total label is measured from the right edge; the left one shifts by a from
// kTotal1Left.
constexpr int kTotal2RightGap = 121;
constexpr int kTotalWidth = 113;
constexpr int kListTop = 131;
// Distances from the bottom edge.
constexpr int kListBottomGap = 140;
// The command row and the memos keep a fixed distance from the bottom, so only the lists take up
// extra height.
constexpr int kCommandBottomGap = 132;
constexpr int kMemoBottomGap = 99;
constexpr int kMemoHeight = 90;
// The command row: the left side's buttons from its left edge, the right side's from the
// window's right edge.
constexpr int kRem1Left = 8;
constexpr int kDown1Left = 88;
constexpr int kUp1Left = 136;
constexpr int kRem2RightGap = 177;
constexpr int kDown2RightGap = 97;
constexpr int kUp2RightGap = 49;
constexpr int kAheadLeft = 352;
// With a picture shown, the memo narrows to leave room for the 120-pixel preview. On the right
// side it starts at 560, just past the preview at 432..552.
constexpr int kMemoWidthWithPreview = 289;
constexpr int kPreview1Left = 305;
constexpr int kMemo2LeftWithPreview = 560;
constexpr QSize kPreviewSize(120, 90);
// The save panels sit near the middle of each half. layoutControls shifts them by a quarter and
// three quarters of the extra width, because the halves' centres move by those amounts.
constexpr int kSavePanel1Left = 152;
constexpr int kSavePanel2Left = 576;
constexpr int kSavePanelTop = 267;

constexpr char16_t kCaption[] = u"Сортировщик вопросов";
constexpr char16_t kTotalPrefix[] = u"Всего вопросов: ";

// Converts the fractional shares of extra size used by the layout into whole pixels through
// RoundHalfEven.
int nearest(double value) { return static_cast<int>(RoundHalfEven(value)); }

// The suffix used for the side's object names and its save panel: Left gives "1" and anything else
// gives "2".
QString numberOf(SorterSideId id) {
    return id == SorterSideId::Left ? QStringLiteral("1") : QStringLiteral("2");
}

// The order in which the sides are created, laid out, cleared and updated: left first.
constexpr std::array<SorterSideId, 2> kSides = {SorterSideId::Left, SorterSideId::Right};

}  // namespace

TfrmEditSorting::TfrmEditSorting(AppContext& context, TTheme& theme, PromptService& prompts,
                                 QWidget* parent)
    : TEscapeWindow(parent),
      context_(context),
      theme_(theme),
      prompts_(prompts),
      session_(context.testSlots[1], context.testSlots[2],
               QDir(context.ExeDir).filePath(QString::fromLatin1(kLibraryFolderName))) {
    setObjectName(QStringLiteral("frmEditSorting"));
    setWindowTitle(QString::fromUtf16(kCaption));
    resize(kDesignClient);
    setMinimumSize(kDesignClient);
    // The timer has to exist before the save panels, which are built on it further down.
    cTimerSave_ = TSavePanel::CreateSaveTimer(this);
    // The top bar comes first because createSide puts each side's New, Open and Save buttons on
    // cPanelTop_.
    createTopBar();
    for (const SorterSideId id : kSides) {
        createSide(id);
    }
    cImageAhead_ =
        AddPictureButton(theme_.folder(), this, QStringLiteral("cImageAhead"), "sortingahead_s");
    cImageAback_ =
        AddPictureButton(theme_.folder(), this, QStringLiteral("cImageAback"), "sortingaback_s");
    // Ahead moves the left side's selected question to the right test, and Aback moves the right
    // side's question to the left test.
    connect(cImageAhead_, &TPictureButton::clicked, this,
            [this] { MoveToOtherSide(SorterSideId::Left); });
    connect(cImageAback_, &TPictureButton::clicked, this,
            [this] { MoveToOtherSide(SorterSideId::Right); });
    // Built after createSide, the save panels are later siblings of the lists and memos, so Qt
    // stacks them on top.
    for (const SorterSideId id : kSides) {
        // Over the lists and the memos.
        controls(id).cPanelSave = new TSavePanel(this, *cTimerSave_, numberOf(id));
    }
    settingsTest_ = new TfrmSettingsTest(theme, prompts, QByteArray(kProgramVersion), this);
    theme.registerWindow(this);
}

TfrmEditSorting::~TfrmEditSorting() = default;

void TfrmEditSorting::createTopBar() {
    cPanelTop_ = new QWidget(this);
    cPanelTop_->setObjectName(QStringLiteral("cPanelTop"));
    SetThemeRole(cPanelTop_, ThemeRole::TopPanel);
    // Closing goes through closeEvent, so this button also gets the unsaved-change questions.
    cImageClose_ = AddPictureButton(theme_.folder(), cPanelTop_, QStringLiteral("cImageClose"),
                                    "editcansel_s");
    connect(cImageClose_, &TPictureButton::clicked, this, &QWidget::close);
    cSpeedButtonHelp_ = AddProgramHelpButton(cPanelTop_, theme_.folder(), prompts_);
}

// Builds one side's controls, names them with the side's number, and wires each command with the
// side's id captured in the lambda.
void TfrmEditSorting::createSide(SorterSideId id) {
    SideControls& side = controls(id);
    const QString number = numberOf(id);
    const auto name = [&number](const char* base) { return QString::fromLatin1(base) + number; };
    // The two sides' controls are told apart by the side they stand on.
    const auto spoken = [id](const char* what) {
        return QString::fromUtf8(what) +
               (id == SorterSideId::Left ? QStringLiteral(" слева") : QStringLiteral(" справа"));
    };
    side.cImageNew = AddPictureButton(theme_.folder(), cPanelTop_, name("cImageNew"), "editnew_s");
    side.cImageOpen =
        AddPictureButton(theme_.folder(), cPanelTop_, name("cImageOpen"), "editopen_s");
    side.cImageSave =
        AddPictureButton(theme_.folder(), cPanelTop_, name("cImageSave"), "editsave_s");
    connect(side.cImageNew, &TPictureButton::clicked, this, [this, id] { NewSide(id); });
    connect(side.cImageOpen, &TPictureButton::clicked, this, [this, id] { OpenSide(id); });
    connect(side.cImageSave, &TPictureButton::clicked, this, [this, id] { SaveSide(id); });

    side.cLabelNameTest = new QLabel(QStringLiteral("Название теста:"), this);
    side.cLabelNameTest->setObjectName(name("cLabelNameTest"));
    side.cEditNameTest = new QLineEdit(this);
    side.cEditNameTest->setObjectName(name("cEditNameTest"));
    side.cEditNameTest->setAccessibleName(spoken("Название теста"));
    SetThemeRole(side.cEditNameTest, ThemeRole::TextBox);
    // textEdited fires only on user typing, not on the setText in OpenSide, so only typing reaches
    // titleChanged.
    connect(side.cEditNameTest, &QLineEdit::textEdited, this,
            [this, id] { sideOf(id).titleChanged(); });
    side.cImageSettings =
        AddPictureButton(theme_.folder(), this, name("cImageSettings"), "editsettings_s");
    connect(side.cImageSettings, &TPictureButton::clicked, this,
            [this, id] { EditTestParameters(id); });
    side.cLabelTotal = new QLabel(this);
    side.cLabelTotal->setObjectName(name("cLabelTotal"));
    side.cLabelTotal->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    side.cListQuestion = new QListView(this);
    side.cListQuestion->setObjectName(name("cListQuestion"));
    side.cListQuestion->setAccessibleName(spoken("Вопросы теста"));
    // Every entry is one line, so the view never measures the rows it does not show.
    side.cListQuestion->setUniformItemSizes(true);
    side.cListQuestion->setSelectionMode(QAbstractItemView::SingleSelection);
    side.cListQuestion->setEditTriggers(QAbstractItemView::NoEditTriggers);
    side.cListQuestion->setTextElideMode(Qt::ElideRight);
    // The list shows the session side's own model, so changes to the session appear without being
    // copied.
    side.cListQuestion->setModel(&sideOf(id).listModel());
    SetThemeRole(side.cListQuestion, ThemeRole::TextBox);
    // The window filters this list's events so that focus entering it can clear the other side
    // (see eventFilter).
    side.cListQuestion->installEventFilter(this);
    connect(side.cListQuestion->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this, id] {
                // The window's own changes raise filling_ and call showSelected themselves, so the
                // signal is ignored while they run.
                if (!filling_) {
                    showSelected(id);
                }
            });

    side.cImageRem = AddPictureButton(theme_.folder(), this, name("cImageRem"), "sortingrem_s");
    side.cImageDown = AddPictureButton(theme_.folder(), this, name("cImageDown"), "editdown_s");
    side.cImageUp = AddPictureButton(theme_.folder(), this, name("cImageUp"), "editup_s");
    connect(side.cImageRem, &TPictureButton::clicked, this, [this, id] { RemoveQuestion(id); });
    connect(side.cImageDown, &TPictureButton::clicked, this, [this, id] { MoveDown(id); });
    connect(side.cImageUp, &TPictureButton::clicked, this, [this, id] { MoveUp(id); });

    side.cMemoQuestion = new QPlainTextEdit(this);
    side.cMemoQuestion->setObjectName(name("cMemoQuestion"));
    side.cMemoQuestion->setAccessibleName(spoken("Текст вопроса"));
    side.cMemoQuestion->setReadOnly(true);
    side.cMemoQuestion->setTabChangesFocus(true);
    SetThemeRole(side.cMemoQuestion, ThemeRole::TextBox);
    createPreview(side, number);
    updateTotal(id);
}

// The picture panel brings its own children named cPaintBox and cLabelSupported. They get the side
// number appended so that the two sides' object names stay distinct.
void TfrmEditSorting::createPreview(SideControls& side, const QString& number) {
    auto* panel = new TPicturePanel(theme_, this);
    panel->setObjectName(QStringLiteral("cPanelImage") + number);
    panel->setFrameStyle(QFrame::Box | QFrame::Plain);
    side.cPanelImage = panel;
    side.cPaintBox = panel->findChild<QLabel*>(QStringLiteral("cPaintBox"));
    side.cPaintBox->setObjectName(QStringLiteral("cPaintBox") + number);
    side.cLabelSupported = panel->findChild<QLabel*>(QStringLiteral("cLabelSupported"));
    side.cLabelSupported->setObjectName(QStringLiteral("cLabelSupported") + number);
}

// ---------------------------------------------------------------- layout

void TfrmEditSorting::resizeEvent(QResizeEvent* event) {
    TEscapeWindow::resizeEvent(event);
    layoutControls();
}

void TfrmEditSorting::layoutControls() {
    // dx is the extra width beyond the design client, and a is half of it. With 100 extra pixels,
    // a is 50: the right side starts at 482, each half is 467 wide, and the save panels move by 25
    // and 75.
    const int w = width();
    const int h = height();
    const int dx = w - kDesignClient.width();
    const int a = nearest(dx / 2.0);
    cPanelTop_->setGeometry(0, 0, w, kTopBarHeight);
    PlaceHelpButton(*cSpeedButtonHelp_, a + kHelpLeft);
    cImageClose_->move(w - kCloseRightGap, kTopButtonTop);
    for (const SorterSideId id : kSides) {
        layoutSide(id, a);
    }
    const int commandTop = h - kCommandBottomGap;
    cImageAhead_->move(a + kAheadLeft, commandTop);
    cImageAback_->move(a + kRightHalfLeft, commandTop);
    // The save panels also move down by half of the extra height, which keeps them centred
    // vertically.
    const int saveTop = nearest((h - kDesignClient.height()) / 2.0) + kSavePanelTop;
    controls(SorterSideId::Left).cPanelSave->move(nearest(dx / 4.0) + kSavePanel1Left, saveTop);
    controls(SorterSideId::Right)
        .cPanelSave->move(nearest(3.0 * dx / 4.0) + kSavePanel2Left, saveTop);
}

void TfrmEditSorting::layoutSide(SorterSideId id, int a) {
    const bool left = id == SorterSideId::Left;
    const int w = width();
    const int h = height();
    SideControls& side = controls(id);
    // The left side is anchored to the margin and the right side to a + 432. The right side's
    // command buttons and total are measured from the right edge.
    const int sideLeft = left ? kMargin : a + kRightHalfLeft;
    const int halfWidth = a + kHalfWidth;
    int topLeft = sideLeft;
    for (TPictureButton* button : {side.cImageNew, side.cImageOpen, side.cImageSave}) {
        button->move(topLeft, kTopButtonTop);
        topLeft += kTopButtonStep;
    }
    side.cLabelNameTest->setGeometry(sideLeft, kTitleLabelTop, halfWidth, kLabelHeight);
    side.cEditNameTest->setGeometry(sideLeft, kTitleTop, halfWidth, kTitleHeight);
    side.cImageSettings->move(sideLeft, kSettingsTop);
    side.cLabelTotal->setGeometry(left ? a + kTotal1Left : w - kTotal2RightGap, kSettingsTop,
                                  kTotalWidth, kButtonHeight);
    // The list fills the height between its top and 140 pixels above the bottom edge.
    side.cListQuestion->setGeometry(sideLeft, kListTop, halfWidth, h - kListBottomGap - kListTop);

    const int commandTop = h - kCommandBottomGap;
    side.cImageRem->move(left ? kRem1Left : w - kRem2RightGap, commandTop);
    side.cImageDown->move(left ? kDown1Left : w - kDown2RightGap, commandTop);
    side.cImageUp->move(left ? kUp1Left : w - kUp2RightGap, commandTop);

    const int memoTop = h - kMemoBottomGap;
    const int previewLeft = left ? a + kPreview1Left : a + kRightHalfLeft;
    // The preview is always placed; whether the memo makes room for it depends on previewShown,
    // which showPreview sets.
    static_cast<TPicturePanel*>(side.cPanelImage)
        ->fitInto(QRect(QPoint(previewLeft, memoTop), kPreviewSize));
    if (side.previewShown) {
        // The left memo keeps the margin and sits before its preview, while the right memo starts
        // after its preview. With a = 50 the right memo starts at 610 and is 339 wide.
        side.cMemoQuestion->setGeometry(left ? kMargin : a + kMemo2LeftWithPreview, memoTop,
                                        a + kMemoWidthWithPreview, kMemoHeight);
    } else {
        side.cMemoQuestion->setGeometry(sideLeft, memoTop, halfWidth, kMemoHeight);
    }
}

// ---------------------------------------------------------------- showing and closing

void TfrmEditSorting::showEvent(QShowEvent* event) {
    TEscapeWindow::showEvent(event);
    // Spontaneous shows come from the window system, such as a restore after minimising, so the
    // session starts only on shows the program asks for.
    if (event->spontaneous()) {
        return;
    }
    session_.start();
}

void TfrmEditSorting::closeEvent(QCloseEvent* event) {
    // The session asks about each side through askAboutSide and saves through SaveSide. A false
    // result ignores the event and keeps the window open.
    const bool mayClose = session_.mayClose([this](SorterSideId id) { return askAboutSide(id); },
                                            [this](SorterSideId id) { return SaveSide(id); });
    if (!mayClose) {
        event->ignore();
        return;
    }
    // Both sides are emptied on close, so the next show starts with two new tests.
    for (const SorterSideId id : kSides) {
        clearSide(id);
    }
    TEscapeWindow::closeEvent(event);
}

SaveChoice TfrmEditSorting::askAboutSide(SorterSideId id) {
    // Yes saves and No discards. Cancel, Ok (which YesNoCancel does not offer) and any other
    // answer all give Cancel.
    switch (prompts_.showMessage(PromptIcon::Warning, UnsavedSideQuestion(id),
                                 PromptButtons::YesNoCancel)) {
        case PromptAnswer::Yes:
            return SaveChoice::Save;
        case PromptAnswer::No:
            return SaveChoice::Discard;
        case PromptAnswer::Ok:
        case PromptAnswer::Cancel:
            break;
    }
    return SaveChoice::Cancel;
}

bool TfrmEditSorting::mayReplaceSide(SorterSideId id) {
    // Uses the same question and save step as closing, but only for the one side about to be
    // replaced.
    return MayReplaceSide(
        sideOf(id), [this, id] { return askAboutSide(id); }, [this, id] { return SaveSide(id); });
}

// ---------------------------------------------------------------- a side's test

void TfrmEditSorting::clearSide(SorterSideId id) {
    SideControls& side = controls(id);
    {
        // filling_ stays raised while the model empties, and clearSelection then empties the memo
        // and preview itself.
        const QScopedValueRollback filling(filling_, true);
        sideOf(id).clear();
        side.cEditNameTest->clear();
    }
    clearSelection(id);
    updateTotal(id);
}

void TfrmEditSorting::NewSide(SorterSideId id) {
    if (!mayReplaceSide(id)) {
        return;
    }
    clearSide(id);
    controls(id).cListQuestion->setFocus();
}

void TfrmEditSorting::OpenSide(SorterSideId id) {
    // Cancel in the unsaved-change question, or a failed save, stops here before the file dialog
    // opens.
    if (!mayReplaceSide(id)) {
        return;
    }
    const std::optional<QString> path =
        prompts_.chooseOpenFile({sideOf(id).dialogFolder(), TestFileFilters()});
    if (!path) {
        return;
    }
    // The side is cleared before loading, so a failed load leaves a new, empty side whose total of
    // zero is already shown.
    clearSide(id);
    SimpleEditorSession::OpenResult opened;
    {
        const QScopedValueRollback filling(filling_, true);
        opened = sideOf(id).open(*path);
    }
    updateTotal(id);
    if (!opened.load.loaded) {
        prompts_.showMessage(PromptIcon::Error, FileFailureMessage(*path, opened.load.error));
        return;
    }
    SideControls& side = controls(id);
    side.cEditNameTest->setText(FromCp1251(opened.title));
    // The first question is selected only when the test has any, which shows its text and picture
    // at once.
    if (sideOf(id).questionCount() > 0) {
        selectRow(id, 0);
    }
    side.cListQuestion->setFocus();
}

bool TfrmEditSorting::SaveSide(SorterSideId id) {
    // The checks run in order: a non-empty title, a title that CP1251 can write exactly, the save
    // dialog, the extension, and the replace question. Each one can end the save with false.
    const QString title = controls(id).cEditNameTest->text();
    if (title.isEmpty()) {
        prompts_.showMessage(PromptIcon::Warning, MissingSideTitleMessage(id));
        return false;
    }
    const std::optional<QByteArray> titleBytes = ToCp1251Exact(title);
    if (!titleBytes) {
        prompts_.showMessage(PromptIcon::Warning, UnwritableTitleMessage());
        return false;
    }
    SorterSide& side = sideOf(id);
    const std::optional<SaveFileChoice> choice = prompts_.chooseSaveFile(
        {side.proposedFileName(title), TestFileFilters(), side.dialogFolder()});
    if (!choice) {
        return false;
    }
    const QString path = EnsureExtension(choice->path, QString::fromLatin1(kTestFileExtension));
    // The replace question is asked only when the side says so for this path. Any answer but Yes
    // cancels.
    if (side.asksBeforeReplacing(path) &&
        prompts_.showMessage(PromptIcon::Warning, ReplaceFileQuestion(path),
                             PromptButtons::YesNo) != PromptAnswer::Yes) {
        return false;
    }
    TSavePanel& panel = *controls(id).cPanelSave;
    // The panel counts progress against the number of questions; the save callback reports each
    // count written.
    panel.start(side.questionCount());
    QString error;
    if (!side.save(
            path, *titleBytes, [&panel](int written) { panel.progress(written); }, &error)) {
        // On failure the panel goes at once instead of waiting for its timer, then the error is
        // shown.
        panel.hideNow();
        prompts_.showMessage(PromptIcon::Error, FileFailureMessage(path, error));
        return false;
    }
    panel.finish();
    // A test file was written, so the context's LibraryFresh flag is cleared.
    context_.LibraryFresh = false;
    return true;
}

void TfrmEditSorting::EditTestParameters(SorterSideId id) {
    // edit returns nothing when the dialog is cancelled, and the side's header is replaced only
    // when a header comes back.
    const std::optional<TestHeader> header = settingsTest_->edit(sideOf(id).header());
    if (header) {
        sideOf(id).setHeader(*header);
    }
}

void TfrmEditSorting::updateTotal(SorterSideId id) {
    controls(id).cLabelTotal->setText(QString::fromUtf16(kTotalPrefix) +
                                      QString::number(sideOf(id).questionCount()));
}

// ---------------------------------------------------------------- questions

int TfrmEditSorting::selectedRow(SorterSideId id) const {
    // The list allows a single selection, so the first selected index is the selected row, or -1
    // with none. It reads sides_ directly because controls() is not const.
    const QModelIndexList selected =
        sides_[static_cast<std::size_t>(id)].cListQuestion->selectionModel()->selectedIndexes();
    return selected.isEmpty() ? -1 : selected.first().row();
}

void TfrmEditSorting::selectRow(SorterSideId id, int row) {
    QListView& list = *controls(id).cListQuestion;
    // A negative row, such as the one returned when no question is left to select, empties the
    // side's selection and view.
    if (row < 0) {
        clearSelection(id);
        return;
    }
    {
        // The selection is set under filling_, and showSelected then runs once, directly.
        const QScopedValueRollback filling(filling_, true);
        const QModelIndex index = list.model()->index(row, 0);
        list.selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
        list.scrollTo(index);
    }
    showSelected(id);
}

void TfrmEditSorting::showSelected(SorterSideId id) {
    const int row = selectedRow(id);
    if (row < 0) {
        clearSelection(id);
        return;
    }
    // Clearing the other side keeps at most one question shown across the two tests.
    clearSelection(OtherSide(id));
    controls(id).cMemoQuestion->setPlainText(FromCp1251(sideOf(id).questionLine(row)));
    showPreview(id, row);
}

void TfrmEditSorting::clearSelection(SorterSideId id) {
    SideControls& side = controls(id);
    {
        // Clearing the selection would otherwise signal selectionChanged and call back into
        // showSelected.
        const QScopedValueRollback filling(filling_, true);
        side.cListQuestion->selectionModel()->clear();
    }
    side.cMemoQuestion->clear();
    showPreview(id, -1);
}

void TfrmEditSorting::showPreview(SorterSideId id, int row) {
    SideControls& side = controls(id);
    auto& panel = static_cast<TPicturePanel&>(*side.cPanelImage);
    panel.clear();
    if (row >= 0) {
        const SidePicture picture = sideOf(id).picture(row);
        panel.showPicture(ResolveQuestionPicture(picture.path, picture.named));
    }
    // previewShown follows whether a picture was actually shown, and the side is laid out again
    // because the memo's geometry depends on it. a is worked out the same way as in
    // layoutControls.
    side.previewShown = panel.hasPicture();
    layoutSide(id, nearest((width() - kDesignClient.width()) / 2.0));
}

void TfrmEditSorting::MoveUp(SorterSideId id) {
    // The model's rows move under filling_, so the moves do not reach the selection handler.
    const QScopedValueRollback filling(filling_, true);
    sideOf(id).moveUp(selectedRow(id));
}

void TfrmEditSorting::MoveDown(SorterSideId id) {
    const QScopedValueRollback filling(filling_, true);
    sideOf(id).moveDown(selectedRow(id));
}

void TfrmEditSorting::RemoveQuestion(SorterSideId id) {
    const int row = selectedRow(id);
    if (row < 0) {
        return;
    }
    int next = -1;
    {
        const QScopedValueRollback filling(filling_, true);
        // remove returns the row to select next; selectRow accepts -1 as well.
        next = sideOf(id).remove(row);
    }
    selectRow(id, next);
    updateTotal(id);
}

void TfrmEditSorting::MoveToOtherSide(SorterSideId from) {
    const int row = selectedRow(from);
    if (row < 0) {
        return;
    }
    int next = -1;
    {
        const QScopedValueRollback filling(filling_, true);
        // The source side returns its next row to select; the question goes to the other side, so
        // both totals change.
        next = sideOf(from).moveTo(sideOf(OtherSide(from)), row);
    }
    selectRow(from, next);
    for (const SorterSideId id : kSides) {
        updateTotal(id);
    }
}

// ---------------------------------------------------------------- keys and pointer

void TfrmEditSorting::mousePressEvent(QMouseEvent* event) {
    // Clicks that no control takes come here; those on the empty background (the top bar's
    // included) clear both sides.
    QWidget* under = childAt(event->position().toPoint());
    // childAt gives nullptr for points on the window itself, where no child control lies.
    if (under == nullptr || under == cPanelTop_) {
        for (const SorterSideId id : kSides) {
            clearSelection(id);
        }
    }
    TEscapeWindow::mousePressEvent(event);
}

bool TfrmEditSorting::eventFilter(QObject* watched, QEvent* event) {
    // Focus entering either list clears the other side's selection, memo and preview; the event
    // still goes on to the base class.
    if (event->type() == QEvent::FocusIn) {
        for (const SorterSideId id : kSides) {
            if (watched == controls(id).cListQuestion) {
                clearSelection(OtherSide(id));
            }
        }
    }
    return TEscapeWindow::eventFilter(watched, event);
}

}  // namespace quilmar
