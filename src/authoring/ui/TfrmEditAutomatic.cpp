/*
 * Runs the simple-mode test editor window: a top bar for the test's title and file commands, a
 * list of the test's questions, a form for one question with a per-kind answer frame, a panel for
 * choosing a new question's kind, a picture preview and a save progress panel. All test data lives
 * in session_, and the list view shows session_'s list model directly. showQuestion copies a
 * question from the session into the widgets, and readForm plus StoreForm carry the widgets back
 * as a QuestionForm. While code fills widgets or changes the list, filling_ is set so the widgets'
 * change signals neither mark the question edited nor re-enter the list handlers. Any step that
 * would drop a question or a test goes through mayLeaveQuestion or mayLeaveTest first, and these
 * offer to store or to save.
 */
#include "authoring/ui/TfrmEditAutomatic.h"

#include "authoring/AttachmentPicking.h"
#include "authoring/EditorFiles.h"
#include "authoring/QuestionForms.h"
#include "authoring/TextEditorSession.h"
#include "authoring/ui/EditorNavigator.h"
#include "authoring/ui/EditorWindowParts.h"
#include "authoring/ui/TSavePanel.h"
#include "authoring/ui/TcEditFrames.h"
#include "authoring/ui/TestFileFilters.h"
#include "authoring/ui/TfrmBrowseAnswer.h"
#include "authoring/ui/TfrmBrowseFile.h"
#include "authoring/ui/TfrmBrowseImage.h"
#include "authoring/ui/TfrmSettingsQuest.h"
#include "authoring/ui/TfrmSettingsTest.h"
#include "base/Cp1251.h"
#include "base/Rounding.h"
#include "settings/AppContext.h"
#include "shell/TestLibrary.h"
#include "testing/QuestionAttachments.h"
#include "testing/QuestionPicture.h"
#include "widgets/PictureButton.h"
#include "widgets/PromptService.h"
#include "widgets/Theme.h"
#include "widgets/ThemeFolder.h"

#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QScopedValueRollback>
#include <QToolButton>

#include <algorithm>
#include <utility>

namespace quilmar {
namespace {

using namespace editor_layout;

constexpr QRect kTitleLabel(432, 13, 92, 16);
// The title box stretches with the window: layoutControls gives it the width w - kTitleLeft -
// kTitleRightGap.
constexpr int kTitleLeft = 526;
constexpr int kTitleTop = 9;
constexpr int kTitleHeight = 23;
constexpr int kTitleRightGap = 46;

// The list row; left positions of controls that follow the right edge are given at the
// design width.
constexpr int kListLabelTop = 55;
constexpr int kListButtonTop = 49;
// kTotalLeft + kTotalWidth is the right edge that the question count keeps at the design width.
constexpr int kTotalLeft = 368;
constexpr int kTotalWidth = 120;
constexpr int kDownLeft = 492;
constexpr int kUpLeft = 540;
constexpr int kSettingsTestLeft = 699;
constexpr int kListTop = 79;
constexpr int kListHeight = 195;
// The list takes this narrower width while previewShown_ is set, so that the preview at
// kPreviewLeft fits beside it; otherwise it takes kListWidth.
constexpr int kListWidthWithPreview = 574;
constexpr int kListWidth = 841;
constexpr QSize kPreviewSize(260, 195);
constexpr int kPreviewLeft = 589;

// The question area keeps its distance from the bottom edge.
constexpr int kQuestionLabelTop = 284;
constexpr int kMemoTop = 302;
constexpr int kMemoWidth = 555;
constexpr int kMemoHeight = 104;
// The four question commands stack downward from the memo's top, kCommandStep apart, at this left
// edge plus the window's extra width.
constexpr int kCommandLeft = 571;
constexpr int kCommandStep = 28;
constexpr int kTileLeft = 729;
constexpr QSize kTileSize(120, 80);
constexpr int kImageTop = 415;
constexpr int kImageLabelTop = 418;
constexpr int kImageLeft = 90;
constexpr int kImageWidth = 444;
constexpr int kBrowseLeft = 538;
constexpr QSize kBrowseSize(25, 21);
constexpr int kFramesTop = 457;
constexpr int kLabelHeight = 16;

// The kind choice: two rows of four tiles under the close cross.
constexpr int kTileGap = 4;
constexpr int kTilesTop = 26;
constexpr int kKindPanelLeft = 195;
// Four tiles of kTileSize's 120 with three gaps of 4 give 492 plus a margin on each side; two rows
// of 80 with one gap give 164 below kTilesTop, plus a margin at the bottom.
constexpr QSize kKindPanelSize(2 * kMargin + 4 * 120 + 3 * kTileGap,
                               kTilesTop + 2 * 80 + kTileGap + kMargin);
constexpr QSize kCrossSize(17, 21);
// The cross sits kCrossInset in from the panel's top right corner.
constexpr int kCrossInset = 4;

// Positions of the save panel's top left at the design size, one for each list width;
// layoutControls adds half the window's growth to them.
constexpr QPoint kSavePanelWithPreview(230, 143);
constexpr QPoint kSavePanel(364, 143);

constexpr char16_t kCaption[] = u"Редактор тестов (простой режим)";
constexpr char16_t kTotalPrefix[] = u"Всего вопросов: ";
constexpr char16_t kQuestionChangedQuestion[] = u"Сохранить измененный вопрос?";
constexpr char16_t kTitleMissing[] = u"Необходимо указать название теста.";

// Links a question kind to the object name of its tile button and to the base name of its picture;
// showKindTile appends "0.png" to that base.
struct KindTile {
    QuestionKind kind;
    const char* name;
    const char* picture;
};

// In the order of the panel: the top row, then the bottom row.
constexpr std::array<KindTile, kQuestionKindCount> kKindTiles = {{
    {QuestionKind::Single, "cImageNewSingle", "newsingle"},
    {QuestionKind::Multiple, "cImageNewMultiple", "newmultiple"},
    {QuestionKind::Input, "cImageNewInput", "newinput"},
    {QuestionKind::Range, "cImageNewRange", "newrange"},
    {QuestionKind::Belong, "cImageNewBelong", "newbelong"},
    {QuestionKind::Order, "cImageNewOrder", "neworder"},
    {QuestionKind::Match, "cImageNewMatch", "newmatch"},
    {QuestionKind::Fact, "cImageNewFact", "newfact"},
}};
// Index 3 is the last tile of the top row, which is column 3 of row 0 and so stands right under
// the close cross.
constexpr int kRangeTile = 3;

// Indexes kKindTiles by the kind's numeric value, so each kind's value must equal its position in
// the table.
const KindTile& tileOf(QuestionKind kind) { return kKindTiles[static_cast<std::size_t>(kind)]; }

// Halves through RoundHalfEven, so layoutControls can centre panels on half of the window's
// growth; for example half(200) is 100.
int half(int value) { return static_cast<int>(RoundHalfEven(value / 2.0)); }

// The memo's text as a question form holds it: lines separated by CR LF.
std::optional<QByteArray> typedLines(QString text) {
    // For example "a\nb" becomes "a\r\nb" before the conversion; an empty result makes readForm
    // reject the whole form.
    return ToCp1251Exact(text.replace(u'\n', QStringLiteral("\r\n")));
}

// The reverse of typedLines: "a\r\nb" from a stored question shows in the memo as "a\nb".
QString shownLines(const QByteArray& typed) {
    return FromCp1251(typed).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

bool isEnter(const QKeyEvent& key) {
    // Both the main Return key and the keypad Enter count.
    return key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter;
}

// What a picker needs for a field of the form or of the question parameters.
AttachmentRequest requestFor(const SimpleEditorSession& session, const QString& fieldText) {
    // The field's text and the open test file let the picker resolve the name;
    // session_.dialogFolder() is passed along with them.
    return MakeAttachmentRequest(session.dialogFolder(), fieldText, session.editorFile());
}

}  // namespace

// session_ works on the first test slot and the shared container, and takes the library folder
// that lies under ExeDir.
TfrmEditAutomatic::TfrmEditAutomatic(AppContext& context, TTheme& theme, PromptService& prompts,
                                     EditorNavigator& navigator, QWidget* parent)
    : TEscapeWindow(parent),
      context_(context),
      theme_(theme),
      prompts_(prompts),
      navigator_(navigator),
      session_(context.testSlots[0], context.container,
               QDir(context.ExeDir).filePath(QString::fromLatin1(kLibraryFolderName))) {
    setObjectName(QStringLiteral("frmEditAutomatic"));
    setWindowTitle(session_.caption());
    resize(kDesignClient);
    setMinimumSize(kDesignClient);
    // Created before the create* helpers, because the list, question, preview and frame controls
    // are all children of this area.
    questionArea_ = new QWidget(this);
    questionArea_->setObjectName(QStringLiteral("cPanelQuestionArea"));
    createTopBar();
    createListArea();
    createQuestionArea();
    createPreview();
    createFrames();
    createKindPanel();
    cPanelSave_ = new TSavePanel(this);
    // NewTest at the end rejects every dialog and clears every control, so it can only run after
    // all of them exist.
    createDialogs();
    theme.registerWindow(this);
    NewTest();
}

TfrmEditAutomatic::~TfrmEditAutomatic() = default;

void TfrmEditAutomatic::createTopBar() {
    cPanelTop_ = new QWidget(this);
    cPanelTop_->setObjectName(QStringLiteral("cPanelTop"));
    SetThemeRole(cPanelTop_, ThemeRole::TopPanel);
    struct TopButton {
        TPictureButton** button;
        const char* name;
        const char* picture;
    };
    int left = kMargin;
    // Each entry holds the address of its member pointer, so one loop both creates the four
    // buttons and stores them, placing them left to right kTopButtonStep apart.
    for (const TopButton& top : {TopButton{&cImageNew_, "cImageNew", "editnewtest_s"},
                                 TopButton{&cImageOpen_, "cImageOpen", "editopentest_s"},
                                 TopButton{&cImageSave_, "cImageSave", "editsavetest_s"},
                                 TopButton{&cImageClose_, "cImageClose", "editcansel_s"}}) {
        *top.button = AddPictureButton(theme_.folder(), cPanelTop_, top.name, top.picture);
        (*top.button)->move(left, kTopButtonTop);
        left += kTopButtonStep;
    }
    connect(cImageNew_, &TPictureButton::clicked, this, &TfrmEditAutomatic::NewTestCommand);
    connect(cImageOpen_, &TPictureButton::clicked, this, &TfrmEditAutomatic::openWithDialog);
    connect(cImageSave_, &TPictureButton::clicked, this, &TfrmEditAutomatic::SaveTest);
    // Closing goes through closeEvent, which can refuse when the user cancels leaving the test.
    connect(cImageClose_, &TPictureButton::clicked, this, &QWidget::close);

    auto* titleLabel = new QLabel(QStringLiteral("Название теста:"), cPanelTop_);
    titleLabel->setObjectName(QStringLiteral("cLabelNameTest"));
    titleLabel->setGeometry(kTitleLabel);
    cEditNameTest_ = new QLineEdit(cPanelTop_);
    cEditNameTest_->setObjectName(QStringLiteral("cEditNameTest"));
    cEditNameTest_->setAccessibleName(QStringLiteral("Название теста"));
    SetThemeRole(cEditNameTest_, ThemeRole::TextBox);
    // textEdited fires only for the user's typing, so setting the title from a loaded file does
    // not count as a change.
    connect(cEditNameTest_, &QLineEdit::textEdited, this, [this] { session_.titleChanged(); });

    cSpeedButtonHelp_ = AddProgramHelpButton(cPanelTop_, theme_.folder(), prompts_);
}

void TfrmEditAutomatic::createListArea() {
    cLabelList_ = new QLabel(QStringLiteral("Список вопросов:"), questionArea_);
    cLabelList_->setObjectName(QStringLiteral("cLabelListQuestion"));
    cLabelTotal_ = new QLabel(questionArea_);
    cLabelTotal_->setObjectName(QStringLiteral("cLabelTotal"));
    cImageDown_ = AddPictureButton(theme_.folder(), questionArea_, "cImageDown", "editdown_s");
    cImageUp_ = AddPictureButton(theme_.folder(), questionArea_, "cImageUp", "editup_s");
    cImageSettingsTest_ = AddPictureButton(theme_.folder(), questionArea_, "cImageSettingsTest",
                                           "editsettingstest_s");
    connect(cImageDown_, &TPictureButton::clicked, this, &TfrmEditAutomatic::MoveDown);
    connect(cImageUp_, &TPictureButton::clicked, this, &TfrmEditAutomatic::MoveUp);
    connect(cImageSettingsTest_, &TPictureButton::clicked, this,
            &TfrmEditAutomatic::editTestParameters);

    cListQuestion_ = new QListView(questionArea_);
    cListQuestion_->setObjectName(QStringLiteral("cListQuestion"));
    cListQuestion_->setAccessibleName(QStringLiteral("Вопросы теста"));
    // Every entry is one line, so the view never measures the rows it does not show.
    cListQuestion_->setUniformItemSizes(true);
    cListQuestion_->setSelectionMode(QAbstractItemView::SingleSelection);
    cListQuestion_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    cListQuestion_->setTextElideMode(Qt::ElideRight);
    cListQuestion_->setModel(&session_.listModel());
    SetThemeRole(cListQuestion_, ThemeRole::TextBox);
    // Key presses reach the view itself, but mouse presses reach its viewport, so eventFilter
    // watches both.
    cListQuestion_->installEventFilter(this);
    cListQuestion_->viewport()->installEventFilter(this);
    // Changes that selectRow or the session's model make while filling_ is set are ignored here; a
    // user's move that leaves no current row comes through as -1.
    connect(cListQuestion_->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& current) {
                if (!filling_) {
                    listCurrentChanged(current.isValid() ? current.row() : -1);
                }
            });
}

void TfrmEditAutomatic::createQuestionArea() {
    cLabelQuestion_ = new QLabel(QStringLiteral("Вопрос:"), questionArea_);
    cLabelQuestion_->setObjectName(QStringLiteral("cLabelQuestion"));
    cMemoQuestion_ = new QPlainTextEdit(questionArea_);
    cMemoQuestion_->setObjectName(QStringLiteral("cMemoQuestion"));
    cMemoQuestion_->setAccessibleName(QStringLiteral("Текст вопроса"));
    cMemoQuestion_->setTabChangesFocus(true);
    SetThemeRole(cMemoQuestion_, ThemeRole::TextBox);
    cMemoQuestion_->installEventFilter(this);
    // textChanged also fires for setPlainText and clear, which is why code that fills the memo
    // sets filling_.
    connect(cMemoQuestion_, &QPlainTextEdit::textChanged, this, [this] {
        if (!filling_) {
            session_.questionChanged();
        }
    });

    cImageCurrentQuestion_ = new QLabel(questionArea_);
    cImageCurrentQuestion_->setObjectName(QStringLiteral("cImageCurrentQuestion"));
    cImageCurrentQuestion_->resize(kTileSize);
    // When the theme changes, the tile is drawn again for the kind the session currently holds.
    FollowThemeChanges(theme_.folder(), *cImageCurrentQuestion_,
                       [this] { showKindTile(session_.currentKind()); });

    cImageClear_ = AddPictureButton(theme_.folder(), questionArea_, "cImageClear", "editclear_s");
    cImageAdd_ = AddPictureButton(theme_.folder(), questionArea_, "cImageAdd", "editadd_s");
    cImageRem_ = AddPictureButton(theme_.folder(), questionArea_, "cImageRem", "editrem_s");
    cImageSettingsQuest_ = AddPictureButton(theme_.folder(), questionArea_, "cImageSettingsQuest",
                                            "editsettingsquest_s");
    connect(cImageClear_, &TPictureButton::clicked, this, &TfrmEditAutomatic::NewQuestion);
    // This button both adds a new question and accepts changes to an existing one;
    // setEditingExisting swaps its picture between the two roles.
    connect(cImageAdd_, &TPictureButton::clicked, this, &TfrmEditAutomatic::StoreForm);
    connect(cImageRem_, &TPictureButton::clicked, this, &TfrmEditAutomatic::RemoveQuestion);
    connect(cImageSettingsQuest_, &TPictureButton::clicked, this,
            &TfrmEditAutomatic::editQuestionParameters);

    cLabelImage_ = new QLabel(QStringLiteral("Изображение:"), questionArea_);
    cLabelImage_->setObjectName(QStringLiteral("cLabelImage"));
    cEditImage_ = new QLineEdit(questionArea_);
    cEditImage_->setObjectName(QStringLiteral("cEditImage"));
    cEditImage_->setAccessibleName(QStringLiteral("Рисунок к вопросу"));
    SetThemeRole(cEditImage_, ThemeRole::TextBox);
    // Watched for Enter, which stores the form, for Escape, and for losing focus, which refreshes
    // the preview.
    cEditImage_->installEventFilter(this);
    // takeIntoField marks the question changed on its own, because setText does not emit
    // textEdited.
    connect(cEditImage_, &QLineEdit::textEdited, this, [this] { session_.questionChanged(); });
    cImageBrowse_ =
        AddPictureButton(theme_.folder(), questionArea_, "cImageBrowse", "browsetext_m");
    connect(cImageBrowse_, &TPictureButton::clicked, this, &TfrmEditAutomatic::browseImage);
}

// The panel stays hidden until RefreshPreview resolves a picture; cPaintBox_ shows the scaled
// image, and cLabelSupported_ lies over it, inset by 4 pixels, for placeholder text.
void TfrmEditAutomatic::createPreview() {
    auto* panel = new QFrame(questionArea_);
    panel->setObjectName(QStringLiteral("cPanelImage"));
    panel->setFrameStyle(QFrame::Box | QFrame::Plain);
    panel->resize(kPreviewSize);
    cPanelImage_ = panel;
    cPaintBox_ = new QLabel(panel);
    cPaintBox_->setObjectName(QStringLiteral("cPaintBox"));
    cPaintBox_->setAlignment(Qt::AlignCenter);
    cPaintBox_->setGeometry(QRect(QPoint(0, 0), kPreviewSize));
    cLabelSupported_ = new QLabel(panel);
    cLabelSupported_->setObjectName(QStringLiteral("cLabelSupported"));
    cLabelSupported_->setAlignment(Qt::AlignCenter);
    cLabelSupported_->setWordWrap(true);
    cLabelSupported_->setGeometry(QRect(QPoint(0, 0), kPreviewSize).adjusted(4, 4, -4, -4));
    panel->hide();
}

void TfrmEditAutomatic::createFrames() {
    const ThemeFolder& folder = theme_.folder();
    cFrameEditInput_ = new TcFrameEditInput(folder, questionArea_);
    // The order of frames_ must follow the EditFrame values, since showFrameOf, readForm,
    // showQuestion and editAnswerText all index it with EditFrameOf; cFrameEditInput_ is also kept
    // apart so that showFrameOf can set its header.
    frames_ = {
        new TcFrameEditSingle(folder, questionArea_),
        new TcFrameEditMultiple(folder, questionArea_),
        cFrameEditInput_,
        new TcFrameEditOrder(folder, questionArea_),
        new TcFrameEditMatch(folder, questionArea_),
        new TcFrameEditFact(folder, questionArea_),
    };
    // names runs parallel to frames_, entry by entry.
    const std::array<const char*, 6> names = {"cFrameEditSingle", "cFrameEditMultiple",
                                              "cFrameEditInput",  "cFrameEditOrder",
                                              "cFrameEditMatch",  "cFrameEditFact"};
    for (std::size_t index = 0; index < frames_.size(); ++index) {
        frames_[index]->setObjectName(QString::fromLatin1(names[index]));
        // Stacked forms: the one in front hides the others.
        frames_[index]->setAutoFillBackground(true);
    }
    for (TcEditFrame* frame : frames_) {
        // Every frame reports edits, its requests to store or to start a new question, and its
        // requests to browse for an answer's text to the same handlers as the window's buttons.
        connect(frame, &TcEditFrame::edited, this, [this] { session_.questionChanged(); });
        connect(frame, &TcEditFrame::storeRequested, this, &TfrmEditAutomatic::StoreForm);
        connect(frame, &TcEditFrame::newQuestionRequested, this, &TfrmEditAutomatic::NewQuestion);
        connect(frame, &TcEditFrame::browseRequested, this, &TfrmEditAutomatic::editAnswerText);
    }
}

void TfrmEditAutomatic::createKindPanel() {
    auto* panel = new QFrame(this);
    panel->setObjectName(QStringLiteral("cPanelNewQuestion"));
    panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
    panel->setAutoFillBackground(true);
    panel->resize(kKindPanelSize);
    cPanelNewQuestion_ = panel;
    for (std::size_t index = 0; index < kKindTiles.size(); ++index) {
        const KindTile& tile = kKindTiles[index];
        TPictureButton* button = AddPictureButton(theme_.folder(), panel, tile.name, tile.picture);
        // Four tiles to a row: index 5, for example, lands in column 1 of row 1, at x = kMargin +
        // 124 and y = kTilesTop + 84.
        const int column = static_cast<int>(index % 4);
        const int row = static_cast<int>(index / 4);
        button->setGeometry(kMargin + column * (kTileSize.width() + kTileGap),
                            kTilesTop + row * (kTileSize.height() + kTileGap), kTileSize.width(),
                            kTileSize.height());
        // Each tile's lambda captures its own kind by value.
        connect(button, &TPictureButton::clicked, this,
                [this, kind = tile.kind] { chooseKind(kind); });
        kindTiles_[index] = button;
    }
    cImageNewQuestionClose_ =
        AddPictureButton(theme_.folder(), panel, "cImageNewQuestionClose", "cross");
    cImageNewQuestionClose_->setToolTip(QStringLiteral("Закрыть"));
    // The cross's left edge is the panel width less 17 and 4, which puts its right side 4 pixels
    // inside the panel's edge.
    cImageNewQuestionClose_->move(kKindPanelSize.width() - kCrossSize.width() - kCrossInset,
                                  kCrossInset);
    connect(cImageNewQuestionClose_, &TPictureButton::clicked, this,
            &TfrmEditAutomatic::closeKindPanel);
    // The cross turns grey while the pointer is over the tile beside it, and lights that tile
    // while it is over the cross.
    kindTiles_[kRangeTile]->installEventFilter(this);
    cImageNewQuestionClose_->installEventFilter(this);
    panel->hide();
}

void TfrmEditAutomatic::createDialogs() {
    frmSettingsTest_ =
        new TfrmSettingsTest(theme_, prompts_, ToCp1251(context_.ProgramVersion), this);
    frmSettingsQuest_ = new TfrmSettingsQuest(theme_, prompts_, this);
    // Opened from the question parameters, so it stands over them.
    frmBrowseFile_ = new TfrmBrowseFile(theme_, prompts_, frmSettingsQuest_);
    // The question parameters dialog calls back here whenever one of its attachment boxes needs a
    // file.
    frmSettingsQuest_->setAttachmentPicker([this](AttachmentBox box, const QString& boxText) {
        return chooseAttachment(box, boxText);
    });
    frmBrowseImage_ = new TfrmBrowseImage(theme_, prompts_, this);
    // The image picker asks for the preview to be refreshed, which redraws it from the current
    // text of cEditImage_.
    connect(frmBrowseImage_, &TfrmBrowseImage::imagePreviewRequested, this,
            &TfrmEditAutomatic::RefreshPreview);
    frmBrowseAnswer_ = new TfrmBrowseAnswer(theme_, this);
}

void TfrmEditAutomatic::resizeEvent(QResizeEvent* event) {
    TEscapeWindow::resizeEvent(event);
    // Every control is placed again for the new size.
    layoutControls();
}

// Every control keeps its design position plus the window's growth: controls that follow the right
// edge add dx, controls below the list add dy, and the list grows in both directions. For example,
// a window 100 wider than the design puts the down button at dx + kDownLeft = 592. The minimum
// size is kDesignClient, so dx and dy do not go below zero when Qt honours it.
void TfrmEditAutomatic::layoutControls() {
    const int w = width();
    const int h = height();
    const int dx = w - kDesignClient.width();
    const int dy = h - kDesignClient.height();
    cPanelTop_->setGeometry(0, 0, w, kTopBarHeight);
    cEditNameTest_->setGeometry(kTitleLeft, kTitleTop, w - kTitleLeft - kTitleRightGap,
                                kTitleHeight);
    PlaceHelpButton(*cSpeedButtonHelp_, w - kMargin - kHelpButtonSide);

    // The question area's children are placed in window coordinates less the top bar.
    questionArea_->setGeometry(0, kTopBarHeight, w, h - kTopBarHeight);
    // The constants give window coordinates, while these controls are children of questionArea_,
    // which starts kTopBarHeight lower.
    const auto place = [](QWidget* control, int left, int top) {
        control->move(left, top - kTopBarHeight);
    };
    const auto placeRect = [](QWidget* control, int left, int top, int width, int height) {
        control->setGeometry(left, top - kTopBarHeight, width, height);
    };
    placeRect(cLabelList_, kMargin, kListLabelTop, kTotalLeft - kMargin, kLabelHeight);
    // The count keeps its place while it fits; a longer one grows to the left, away from the
    // buttons beside it, so that no digit is cut off.
    const int totalWidth = std::max(kTotalWidth, cLabelTotal_->sizeHint().width());
    placeRect(cLabelTotal_, dx + kTotalLeft + kTotalWidth - totalWidth, kListLabelTop, totalWidth,
              kLabelHeight);
    place(cImageDown_, dx + kDownLeft, kListButtonTop);
    place(cImageUp_, dx + kUpLeft, kListButtonTop);
    place(cImageSettingsTest_, dx + kSettingsTestLeft, kListButtonTop);
    placeRect(cListQuestion_, kMargin, kListTop,
              dx + (previewShown_ ? kListWidthWithPreview : kListWidth), kListHeight + dy);
    // The preview panel is placed even while it is hidden, so that it appears in the right spot
    // when shown.
    place(cPanelImage_, dx + kPreviewLeft, dy + kListTop);

    placeRect(cLabelQuestion_, kMargin, dy + kQuestionLabelTop, kMemoWidth, kLabelHeight);
    placeRect(cMemoQuestion_, kMargin, dy + kMemoTop, dx + kMemoWidth, kMemoHeight);
    int commandTop = dy + kMemoTop;
    for (QWidget* command : {cImageClear_, cImageAdd_, cImageRem_, cImageSettingsQuest_}) {
        place(command, dx + kCommandLeft, commandTop);
        commandTop += kCommandStep;
    }
    place(cImageCurrentQuestion_, dx + kTileLeft, dy + kMemoTop);
    placeRect(cLabelImage_, kMargin, dy + kImageLabelTop, kImageLeft - kMargin, kLabelHeight);
    placeRect(cEditImage_, kImageLeft, dy + kImageTop, dx + kImageWidth, kBrowseSize.height());
    place(cImageBrowse_, dx + kBrowseLeft, dy + kImageTop);
    for (TcEditFrame* frame : frames_) {
        // The frames stretch to the window's width, but never below the width they were designed
        // for.
        placeRect(frame, 0, dy + kFramesTop, std::max(w, TcEditFrame::kDesignWidth),
                  TcEditFrame::kFrameHeight);
    }

    const QPoint save = previewShown_ ? kSavePanelWithPreview : kSavePanel;
    // For example, 200 extra pixels of width and 100 of height, with no preview, put the save
    // panel at (100 + 364, 50 + 143) = (464, 193).
    cPanelSave_->move(half(dx) + save.x(), half(dy) + save.y());
    // The memo's geometry is relative to questionArea_, but the kind panel is a child of the
    // window, so it is shifted down by the top bar.
    const QRect memo = cMemoQuestion_->geometry().translated(0, kTopBarHeight);
    // The kind panel is centred vertically on the memo and shifted right by half the extra width.
    cPanelNewQuestion_->move(half(dx) + kKindPanelLeft,
                             memo.top() + half(memo.height()) - half(kKindPanelSize.height()));
}

// ---------------------------------------------------------------- the test

void TfrmEditAutomatic::showEvent(QShowEvent* event) {
    TEscapeWindow::showEvent(event);
    // Show events that come from the window system are skipped; only a show by the program starts
    // a fresh test and opens a pending start file.
    if (event->spontaneous()) {
        return;
    }
    NewTest();
    // If TakeStartFile yields a file from startFile_, it is opened through navigator_, with the
    // form cleared first.
    if (const std::optional<QString> startFile = TakeStartFile(startFile_)) {
        resetForm();
        navigator_.openTestFile(*this, *startFile);
    }
}

void TfrmEditAutomatic::closeEvent(QCloseEvent* event) {
    // Ignoring the event keeps the window open when the user declines to leave the test.
    if (!mayLeaveTest()) {
        event->ignore();
        return;
    }
    // The editor is emptied before it closes, and navigator_ is told only after the base class has
    // handled the close.
    NewTest();
    TEscapeWindow::closeEvent(event);
    navigator_.editorClosed();
}

void TfrmEditAutomatic::NewTest() {
    // Dialogs are closed first, so that none of them stays open over a test that is being
    // replaced.
    closeDialogs();
    {
        // Under filling_ the session's list changes and the cleared title do not count as edits.
        const QScopedValueRollback filling(filling_, true);
        session_.newTest();
        cEditNameTest_->clear();
    }
    // A fresh test starts with the kind choice in front and the question area disabled, so the
    // user's first step is to choose a kind.
    setKindPanelShown(true);
    resetForm();
    showFrameOf(QuestionKind::Single);
    updateTotal();
    setCaption();
}

// The New button's path: unlike NewTest, it first asks whether the current question and the test
// may be left.
void TfrmEditAutomatic::NewTestCommand() {
    if (mayLeaveTest()) {
        NewTest();
    }
}

void TfrmEditAutomatic::openWithDialog() {
    if (!mayLeaveTest()) {
        return;
    }
    // The form is cleared before the file dialog, since whatever gets opened replaces it.
    resetForm();
    if (const std::optional<QString> path =
            ChooseTestFileToOpen(prompts_, session_.dialogFolder())) {
        navigator_.openTestFile(*this, *path);
    }
}

void TfrmEditAutomatic::OpenTestFile(const QString& path) {
    // NewTest clears everything first, so a failed open leaves an empty test behind.
    NewTest();
    SimpleEditorSession::OpenResult opened;
    {
        const QScopedValueRollback listChanging(filling_, true);
        // The list model changes while loading, so filling_ keeps currentChanged from treating
        // this as a user's choice.
        opened = session_.openTest(path);
    }
    // The count is updated even on failure, so it matches whatever the session holds afterward.
    updateTotal();
    if (!opened.load.loaded) {
        prompts_.showMessage(PromptIcon::Error, FileFailureMessage(path, opened.load.error));
        return;
    }
    {
        const QScopedValueRollback filling(filling_, true);
        // Setting the title from the file must not mark the test as changed.
        cEditNameTest_->setText(FromCp1251(opened.title));
    }
    setKindPanelShown(false);
    // A test with no questions stays with an empty form and the kind panel hidden.
    if (session_.questionCount() > 0) {
        showQuestion(0);
    }
    setCaption();
    cListQuestion_->setFocus();
}

// Returns true only when the file has been written. The order matters: the question is settled
// first, because mayLeaveQuestion may store it; the title is checked next, then the target is
// chosen and confirmed, and only then does the progress panel start.
bool TfrmEditAutomatic::SaveTest() {
    if (!mayLeaveQuestion()) {
        return false;
    }
    resetForm();
    const QString title = cEditNameTest_->text();
    if (title.isEmpty()) {
        prompts_.showMessage(PromptIcon::Warning, QString::fromUtf16(kTitleMissing));
        return false;
    }
    // The title must convert to CP1251 exactly, since it is written in that encoding.
    const std::optional<QByteArray> titleBytes = ToCp1251Exact(title);
    if (!titleBytes) {
        prompts_.showMessage(PromptIcon::Warning, UnwritableTitleMessage());
        return false;
    }
    const std::optional<SaveFileChoice> choice = prompts_.chooseSaveFile(
        {session_.proposedFileName(title), TestFileFilters(), session_.dialogFolder()});
    if (!choice) {
        return false;
    }
    // The chosen folder is remembered even if the user later declines to replace the file.
    session_.rememberFolderOf(choice->path);
    const QString path = EnsureExtension(choice->path, QString::fromLatin1(kTestFileExtension));
    if (session_.asksBeforeReplacing(path) &&
        prompts_.showMessage(PromptIcon::Warning, ReplaceFileQuestion(path),
                             PromptButtons::YesNo) != PromptAnswer::Yes) {
        return false;
    }
    // The panel counts up to the number of questions, and the save's callback reports each count
    // written.
    cPanelSave_->start(session_.questionCount());
    QString error;
    if (!session_.save(
            path, *titleBytes, [this](int written) { cPanelSave_->progress(written); }, &error)) {
        // On failure the progress panel is hidden at once, before the error message appears.
        cPanelSave_->hideNow();
        prompts_.showMessage(PromptIcon::Error, FileFailureMessage(path, error));
        return false;
    }
    cPanelSave_->finish();
    setCaption();
    // LibraryFresh is cleared only after a successful write.
    context_.LibraryFresh = false;
    return true;
}

void TfrmEditAutomatic::hideSavePanel() { cPanelSave_->hideNow(); }

// Returns true when nothing is edited. On Yes it returns whether the store succeeded, so a form
// that cannot be stored keeps the user on the question; on No the edits are dropped and leaving is
// allowed.
bool TfrmEditAutomatic::mayLeaveQuestion() {
    if (!session_.questionEdited()) {
        return true;
    }
    if (prompts_.showMessage(PromptIcon::Information, QString::fromUtf16(kQuestionChangedQuestion),
                             PromptButtons::YesNo) == PromptAnswer::Yes) {
        return StoreForm();
    }
    // The edits are dropped: whatever comes next replaces the form.
    session_.resetForm();
    return true;
}

// Yes returns the save's own result, so a save dialog the user cancels keeps the test open; Ok and
// Cancel both stay.
bool TfrmEditAutomatic::mayLeaveTest() {
    if (!mayLeaveQuestion()) {
        return false;
    }
    if (!session_.asksAboutTest()) {
        return true;
    }
    switch (prompts_.showMessage(PromptIcon::Warning, UnsavedChangesQuestion(),
                                 PromptButtons::YesNoCancel)) {
        case PromptAnswer::Yes:
            return SaveTest();
        case PromptAnswer::No:
            return true;
        case PromptAnswer::Ok:
        case PromptAnswer::Cancel:
            break;
    }
    return false;
}

void TfrmEditAutomatic::setCaption() { setWindowTitle(session_.caption()); }

void TfrmEditAutomatic::updateTotal() {
    cLabelTotal_->setText(QString::fromUtf16(kTotalPrefix) +
                          QString::number(session_.questionCount()));
    // The label's width can change with the number, and layoutControls grows it to the left when
    // it needs more room.
    layoutControls();
}

// ---------------------------------------------------------------- the question on the form

void TfrmEditAutomatic::setKindPanelShown(bool shown) {
    // While the panel is shown the question area is disabled, so only the tiles and the cross take
    // clicks.
    kindPanelShown_ = shown;
    questionArea_->setEnabled(!shown);
    // The hover look of the cross and of the range tile is reset, since the pointer may have left
    // them while the panel was hidden.
    cImageNewQuestionClose_->setPictureName(QStringLiteral("cross"));
    kindTiles_[kRangeTile]->showLit(false);
    cPanelNewQuestion_->setVisible(shown);
    // Raised so that it stays above the question area and the frames.
    cPanelNewQuestion_->raise();
}

// Also clears the list selection and swaps the Add button back to adding. The widgets are cleared
// under filling_ so that clearing does not mark the question edited, and the memo takes focus only
// when the area is enabled, that is, while the kind panel is hidden.
void TfrmEditAutomatic::resetForm() {
    session_.resetForm();
    setEditingExisting(false);
    selectRow(-1);
    {
        const QScopedValueRollback filling(filling_, true);
        cMemoQuestion_->clear();
        cEditImage_->clear();
        for (TcEditFrame* frame : frames_) {
            frame->clearFrame();
        }
    }
    if (questionArea_->isEnabled()) {
        cMemoQuestion_->setFocus();
        cMemoQuestion_->moveCursor(QTextCursor::Start);
    }
    RefreshPreview();
}

void TfrmEditAutomatic::setEditingExisting(bool existing) {
    cImageAdd_->setPictureName(existing ? QStringLiteral("editaccept_s")
                                        : QStringLiteral("editadd_s"));
}

void TfrmEditAutomatic::showFrameOf(QuestionKind kind) {
    for (TcEditFrame* frame : frames_) {
        // Only the frame of the current kind stays enabled, so hidden frames behind it take no
        // input.
        frame->setEnabled(false);
    }
    // Several kinds share the input frame, and it shows a header that depends on the kind.
    if (EditFrameOf(kind) == EditFrame::Input) {
        cFrameEditInput_->setHeader(InputFrameHeader(kind));
    }
    TcEditFrame* frame = frames_[static_cast<std::size_t>(EditFrameOf(kind))];
    frame->setEnabled(true);
    // With setAutoFillBackground, the raised frame covers the frames behind it.
    frame->raise();
    showKindTile(kind);
}

void TfrmEditAutomatic::showKindTile(QuestionKind kind) {
    cImageCurrentQuestion_->setPixmap(theme_.folder().picture(
        QString::fromLatin1(tileOf(kind).picture) + QStringLiteral("0.png")));
}

// Reached from the Clear button, from Escape and from the frames; the form is cleared only when
// the current question may be left.
void TfrmEditAutomatic::NewQuestion() {
    if (!mayLeaveQuestion()) {
        return;
    }
    setKindPanelShown(true);
    resetForm();
}

void TfrmEditAutomatic::chooseKind(QuestionKind kind) {
    // The panel is hidden before resetForm, so that the question area is enabled again and the
    // memo gets focus.
    setKindPanelShown(false);
    resetForm();
    session_.chooseKind(kind);
    showFrameOf(kind);
}

void TfrmEditAutomatic::closeKindPanel() { setKindPanelShown(false); }

// Returns nothing when the memo text, the picture name or the frame's fields cannot be written.
// Params and notes come from the session, where editQuestionParameters keeps them.
std::optional<QuestionForm> TfrmEditAutomatic::readForm() {
    const std::optional<QByteArray> text = typedLines(cMemoQuestion_->toPlainText());
    const std::optional<QByteArray> picture = ToCp1251Exact(cEditImage_->text());
    const QuestionKind kind = session_.currentKind();
    const std::optional<FrameFields> fields =
        frames_[static_cast<std::size_t>(EditFrameOf(kind))]->fields();
    if (!text || !picture || !fields) {
        return std::nullopt;
    }
    return QuestionForm{kind,   *text, *picture, session_.currentParams(), session_.currentNotes(),
                        *fields};
}

int TfrmEditAutomatic::selectedRow() const {
    const QModelIndexList selected = cListQuestion_->selectionModel()->selectedIndexes();
    // With single selection there is at most one entry; -1 means none.
    return selected.isEmpty() ? -1 : selected.first().row();
}

bool TfrmEditAutomatic::StoreForm() {
    // Read before storing, so that it tells whether this store adds a new question.
    const bool appending = !session_.editingExisting();
    const std::optional<QuestionForm> form = readForm();
    SimpleEditorSession::StoreResult result;
    if (form) {
        // Storing changes the list model, so currentChanged must not fire as if the user had
        // chosen a row.
        const QScopedValueRollback listChanging(filling_, true);
        result = session_.store(*form);
    }
    if (!result.stored) {
        // A form that readForm could not produce gets the unwritable-text message; otherwise the
        // session's failure text is shown.
        prompts_.showMessage(PromptIcon::Warning,
                             form ? result.failure : UnwritableFormTextMessage());
        // The selection goes back to the question being edited (none for a new one).
        selectRow(session_.editedIndex());
        return false;
    }
    if (appending) {
        // A newly added question is scrolled into view.
        cListQuestion_->scrollTo(session_.listModel().index(result.index));
    }
    resetForm();
    updateTotal();
    return true;
}

void TfrmEditAutomatic::selectRow(int row) {
    // filling_ keeps this programmatic selection from reaching listCurrentChanged; a negative row
    // clears the selection.
    const QScopedValueRollback filling(filling_, true);
    QItemSelectionModel* selection = cListQuestion_->selectionModel();
    if (row < 0) {
        selection->clear();
        return;
    }
    selection->setCurrentIndex(session_.listModel().index(row),
                               QItemSelectionModel::ClearAndSelect);
    cListQuestion_->scrollTo(session_.listModel().index(row));
}

// Returns false when the press must be swallowed. Presses outside any entry pass through
// untouched.
bool TfrmEditAutomatic::mayTakeClickedQuestion(const QMouseEvent& click) {
    if (!cListQuestion_->indexAt(click.position().toPoint()).isValid()) {
        return true;
    }
    // Asked before the view moves its selection, so that a failed store leaves the selection
    // on the question being edited.
    if (!mayLeaveQuestion()) {
        return false;
    }
    // A click on the entry already selected shows its question afresh.
    selectRow(-1);
    return true;
}

// A negative row, which means no current entry, does nothing. When the question may not be left,
// the form keeps it.
void TfrmEditAutomatic::listCurrentChanged(int row) {
    if (row < 0) {
        return;
    }
    if (mayLeaveQuestion()) {
        showQuestion(row);
    }
}

void TfrmEditAutomatic::showQuestion(int row) {
    // session_.select makes the row the edited question and returns its form.
    const QuestionForm form = session_.select(row);
    setEditingExisting(true);
    // Keeps the list in step when the row comes from code, such as after opening a file or
    // removing a question.
    selectRow(row);
    {
        const QScopedValueRollback filling(filling_, true);
        cMemoQuestion_->setPlainText(shownLines(form.questionText));
        cEditImage_->setText(FromCp1251(form.picture));
    }
    // The frame is brought forward before it is filled with the question's fields.
    showFrameOf(form.kind);
    frames_[static_cast<std::size_t>(EditFrameOf(form.kind))]->showFields(form.fields);
    RefreshPreview();
}

void TfrmEditAutomatic::RemoveQuestion() {
    // Does nothing while no question is selected.
    const int row = selectedRow();
    if (row < 0) {
        return;
    }
    int next = -1;
    {
        const QScopedValueRollback listChanging(filling_, true);
        // The session returns the row to show next, or a negative value when no question is left.
        next = session_.remove(row);
    }
    if (next < 0) {
        resetForm();
    } else {
        showQuestion(next);
    }
    updateTotal();
}

// The session receives -1 when nothing is selected; filling_ keeps the reordering of the model
// from counting as a user's choice.
void TfrmEditAutomatic::MoveUp() {
    const QScopedValueRollback listChanging(filling_, true);
    session_.moveUp(selectedRow());
}

void TfrmEditAutomatic::MoveDown() {
    const QScopedValueRollback listChanging(filling_, true);
    session_.moveDown(selectedRow());
}

// ---------------------------------------------------------------- the picture preview

QString TfrmEditAutomatic::testFolder() const {
    const QString file = session_.editorFile();
    return file.isEmpty() ? session_.dialogFolder() : QFileInfo(file).absolutePath();
}

void TfrmEditAutomatic::showPreviewText(const QString& text) {
    cLabelSupported_->setText(text);
    // An empty text hides the label, so the image alone shows.
    cLabelSupported_->setVisible(!text.isEmpty());
}

// Hides the preview first, then resolves the field's name against the test folder. The second
// argument tells the resolver whether any name was given. State None leaves the panel hidden and
// the list at full width. Decoded shows the image scaled to FitIntoBox's size; any other state
// shows only the placeholder text. The final layout applies the list width and the save panel
// position chosen from previewShown_.
void TfrmEditAutomatic::RefreshPreview() {
    cPanelImage_->hide();
    previewShown_ = false;
    cPaintBox_->clear();
    showPreviewText(QString());
    const QString name = cEditImage_->text();
    const QuestionPicture picture = ResolveQuestionPicture(
        ResolveTestPath(testFolder() + u'/', ToCp1251(name)), !name.isEmpty());
    if (picture.state != PictureState::None) {
        const bool decoded = picture.state == PictureState::Decoded;
        // IgnoreAspectRatio scales to exactly the size FitIntoBox computed.
        cPaintBox_->setPixmap(decoded ? QPixmap::fromImage(picture.image.scaled(
                                            FitIntoBox(picture.image.size(), kPreviewSize),
                                            Qt::IgnoreAspectRatio, Qt::SmoothTransformation))
                                      : QPixmap());
        showPreviewText(picture.placeholder);
        previewShown_ = true;
        cPanelImage_->show();
    }
    layoutControls();
}

// ---------------------------------------------------------------- the dialogs

void TfrmEditAutomatic::editTestParameters() {
    // The dialog returns a header only when the user accepts; the session is told after the header
    // has been written.
    if (const std::optional<TestHeader> header = frmSettingsTest_->edit(session_.header())) {
        session_.header() = *header;
        session_.testParametersChanged();
    }
}

void TfrmEditAutomatic::editQuestionParameters() {
    // The dialog gets the current params and notes together with the open test's folder, and
    // returns both only when the user accepts.
    const std::optional<QuestionOptions> options = frmSettingsQuest_->edit(
        {session_.currentParams(), session_.currentNotes()}, TestFolderOf(session_.editorFile()));
    if (options) {
        session_.setQuestionOptions(options->params, options->notes);
    }
}

// The box's new text goes back to the question parameters, whose Done then changes the
// question: a choice there followed by Cancel leaves the question as it was.
std::optional<QString> TfrmEditAutomatic::chooseAttachment(AttachmentBox box,
                                                           const QString& boxText) {
    return frmBrowseFile_->choose(box, requestFor(session_, boxText));
}

void TfrmEditAutomatic::browseImage() {
    // The picker starts from the field's current name and returns a name only when the user
    // chooses one.
    if (const std::optional<QString> name =
            frmBrowseImage_->choose(requestFor(session_, cEditImage_->text()))) {
        takeIntoField(*cEditImage_, *name);
    }
}

void TfrmEditAutomatic::editAnswerText(int answerField) {
    // AnswerDialogTarget tells which frame holds the answer field for this kind; no target, or a
    // frame without that field, means there is nothing to edit.
    const std::optional<AnswerFieldTarget> target =
        AnswerDialogTarget(session_.currentKind(), answerField);
    QLineEdit* field =
        target ? frames_[static_cast<std::size_t>(target->frame)]->answerField(answerField)
               : nullptr;
    if (field == nullptr) {
        return;
    }
    if (const std::optional<QString> text = frmBrowseAnswer_->edit(field->text())) {
        takeIntoField(*field, *text);
    }
}

// The cursor goes to the end of the new text without selecting it, and the question is marked
// changed, since setText alone does not mark it.
void TfrmEditAutomatic::takeIntoField(QLineEdit& field, const QString& text) {
    field.setText(text);
    field.setFocus();
    field.end(false);
    session_.questionChanged();
}

void TfrmEditAutomatic::closeDialogs() {
    // The file picker first: it opens from the question parameters.
    for (QDialog* dialog :
         std::initializer_list<QDialog*>{frmBrowseFile_, frmBrowseImage_, frmBrowseAnswer_,
                                         frmSettingsQuest_, frmSettingsTest_}) {
        dialog->reject();
    }
}

// ---------------------------------------------------------------- keys and pointer

bool TfrmEditAutomatic::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
        case QEvent::KeyPress: {
            const auto& key = static_cast<const QKeyEvent&>(*event);
            if (key.key() == Qt::Key_Escape) {
                NewQuestion();
                return true;
            }
            if (isEnter(key) && watched != cMemoQuestion_) {
                StoreForm();
                return true;
            }
            break;
        }
        case QEvent::MouseButtonPress:
            if (watched == cListQuestion_->viewport()) {
                return !mayTakeClickedQuestion(static_cast<const QMouseEvent&>(*event));
            }
            break;
        case QEvent::FocusOut:
            if (watched == cEditImage_) {
                RefreshPreview();
            }
            break;
        case QEvent::Enter:
            if (watched == cImageNewQuestionClose_) {
                cImageNewQuestionClose_->setPictureName(QStringLiteral("crossgray"));
                // Over the cross, the tile beside it lights up; over the tile, only the cross
                // turns grey.
                kindTiles_[kRangeTile]->showLit(true);
            } else if (watched == kindTiles_[kRangeTile]) {
                cImageNewQuestionClose_->setPictureName(QStringLiteral("crossgray"));
            }
            break;
        case QEvent::Leave:
            if (watched == cImageNewQuestionClose_) {
                // The tile's light goes out only when the pointer leaves the cross, since only the
                // cross turned it on.
                kindTiles_[kRangeTile]->showLit(false);
            }
            if (watched == cImageNewQuestionClose_ || watched == kindTiles_[kRangeTile]) {
                cImageNewQuestionClose_->setPictureName(QStringLiteral("cross"));
            }
            break;
        default:
            break;
    }
    return TEscapeWindow::eventFilter(watched, event);
}

}  // namespace quilmar
