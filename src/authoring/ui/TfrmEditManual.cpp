/*
 * A plain-text test editor: the author types the test's markup into a highlighting memo, inserts
 * markup from tool buttons and menus, and a status line shows the result of checking the text. The
 * constructor builds the top bar, the menus, the tool bar, the text area and the save panel, then
 * starts with the guide shown in place of the memo. New, Open and Close first pass through
 * mayDiscardText, which asks the session whether unsaved work needs a prompt; ResetEditor then
 * clears the session, caption and memo. The memo's text is checked and written as CP1251 lines.
 * While loading_ is set, memoChanged ignores changes the window makes itself.
 */
#include "authoring/ui/TfrmEditManual.h"

#include "authoring/EditorFiles.h"
#include "authoring/EditorText.h"
#include "authoring/ui/EditorNavigator.h"
#include "authoring/ui/EditorWindowParts.h"
#include "authoring/ui/TEditorMemo.h"
#include "authoring/ui/TSavePanel.h"
#include "authoring/ui/TTestHighlighter.h"
#include "authoring/ui/TestFileFilters.h"
#include "base/Cp1251.h"
#include "base/Lines.h"
#include "base/Rounding.h"
#include "content/Markup.h"
#include "settings/AppContext.h"
#include "settings/MarkupColours.h"
#include "settings/SettingsStore.h"
#include "shell/TestLibrary.h"
#include "widgets/PictureButton.h"
#include "widgets/PromptService.h"
#include "widgets/Theme.h"
#include "widgets/ThemeFolder.h"

#include <QActionGroup>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QScopedValueRollback>
#include <QTextBlock>
#include <QTextBrowser>
#include <QToolButton>

#include <algorithm>
#include <utility>

namespace quilmar {
namespace {

using namespace editor_layout;

// Tool bar geometry: buttons are at least 30 px wide and 30 px high, centred in the 34 px bar, so
// each sits (34 - 30) / 2 = 2 px below its top; a group start gets 10 px extra on its left.
constexpr int kToolBarHeight = 34;
constexpr int kToolButtonSide = 30;
constexpr int kToolGroupGap = 10;
constexpr QSize kToolIconSize(24, 24);
// The status line is 22 px high, and the memo and guide end 6 px above it.
constexpr int kStatusHeight = 22;
constexpr int kTextGap = 6;
// The save panel keeps its place relative to the window's centre.
constexpr QPoint kSavePanelDesignPosition(356, 241);
// The guide's close button keeps its distance from the lower right corner.
constexpr QPoint kHelpCloseFromCorner(89, 63);
constexpr QSize kHelpCloseSize(25, 25);

// The status text used when the check reports no error.
constexpr char16_t kNoErrors[] = u"Ошибок нет";

// Positions in kToolButtons and toolButtons_, in left-to-right bar order; ToolButtonCount (12)
// sizes both arrays.
enum ToolButton {
    Name,
    Question,
    Answer,
    Image,
    Note,
    Settings,
    Undo,
    Redo,
    Cut,
    Copy,
    Paste,
    EditorSettings,
    ToolButtonCount
};

// One tool button: its object name, tooltip, and the theme picture file that loadToolPictures
// loads into its icon.
struct ToolButtonRow {
    const char* name;
    const char16_t* hint;
    const char* picture;
};

// Indexed by ToolButton in createToolBar, so the rows must stay in the enum's order.
const std::array<ToolButtonRow, ToolButtonCount> kToolButtons = {{
    {"cToolButtonName", u"Название теста", "btnname.png"},
    {"cToolButtonQuestion", u"Вопрос", "btnq.png"},
    {"cToolButtonAnswer", u"Ответ", "btna.png"},
    {"cToolButtonImage", u"Изображение", "btnp.png"},
    {"cToolButtonNote", u"Примечание", "btnn.png"},
    {"cToolButtonSettings", u"Параметр вопроса", "btns.png"},
    {"cToolButtonUndo", u"Отменить", "btnundo.png"},
    {"cToolButtonRedo", u"Повторить", "btnredo.png"},
    {"cToolButtonCut", u"Вырезать", "btncut.png"},
    {"cToolButtonCopy", u"Копировать", "btncopy.png"},
    {"cToolButtonPaste", u"Вставить", "btnpaste.png"},
    {"cToolButtonEditorSettings", u"Настройки редактора", "btnsettings.png"},
}};

// Tool buttons that start a new group on the bar: the editing commands and the settings.
bool startsGroup(int button) { return button == Undo || button == EditorSettings; }

// A menu caption and the markup it inserts.
struct MarkupItem {
    const char16_t* caption;
    const char16_t* markup;
};

// The question-parameter menu's rows; each key ends in '=' and is inserted at the caret, leaving
// the value for the author to type.
const MarkupItem kSettingsItems[] = {
    {u"учитывать регистр символов", u"register="}, {u"несколько верных ответов", u"some="},
    {u"вариант отображения ответов", u"type="},    {u"прикрепить дополнительный текст", u"text="},
    {u"прикрепить любой файл", u"file="},          {u"заголовок для поля \"истина\"", u"true="},
    {u"заголовок для поля \"ложь\"", u"false="},   {u"заголовок для поля \"от\"", u"from="},
    {u"заголовок для поля \"до\"", u"to="},
};

// A font size menu caption and its point size, which is stored as the action's data.
struct FontSizeItem {
    const char16_t* caption;
    int points;
};

// The captions follow kEditorFontSizes index by index; showEvent checks the action whose data
// equals the stored size.
constexpr std::array<FontSizeItem, kEditorFontSizes.size()> kFontSizeItems = {{
    {u"Мелкий", kEditorFontSizes[0]},
    {u"Обычный", kEditorFontSizes[1]},
    {u"Крупный", kEditorFontSizes[2]},
    {u"Очень крупный", kEditorFontSizes[3]},
}};

// Keeps a design offset fixed relative to the window's centre by adding half the extra extent,
// rounded half to even. Example: client 900, design 800, offset 356 gives 50 + 356 = 406; an extra
// 1 px gives 0.5, which rounds to 0, and an extra 3 px gives 1.5, which rounds to 2.
int centredOffset(int clientExtent, int designExtent, int designOffset) {
    return static_cast<int>(RoundHalfEven((clientExtent - designExtent) / 2.0)) + designOffset;
}

// The memo's lines as CP1251 bytes for the checker; unlike EncodeEditorLines in saveText, this
// path reports no line that cannot be encoded.
QByteArrayList cp1251Lines(const QStringList& lines) {
    QByteArrayList result;
    result.reserve(lines.size());
    for (const QString& line : lines) {
        result.append(ToCp1251(line));
    }
    return result;
}

}  // namespace

// The session's folder is the library folder under the program's folder.
TfrmEditManual::TfrmEditManual(AppContext& context, TTheme& theme, PromptService& prompts,
                               EditorNavigator& navigator, QWidget* parent)
    : TEscapeWindow(parent),
      context_(context),
      theme_(theme),
      prompts_(prompts),
      navigator_(navigator),
      session_(QDir(context.ExeDir).filePath(QString::fromLatin1(kLibraryFolderName))) {
    setObjectName(QStringLiteral("frmEditManual"));
    setWindowTitle(session_.caption());
    // The window starts at the design size and cannot shrink below it, so centredOffset never sees
    // a negative extra extent.
    resize(kDesignClient);
    setMinimumSize(kDesignClient);
    // Order matters here. createToolBar attaches the menus made by createMenus. loadToolPictures
    // needs the tool and help buttons. setGuideShown needs the memo, tool bar, viewer, help-close
    // panel and save panel. showCheckResult needs the status label.
    createTopBar();
    createMenus();
    createToolBar();
    createTextArea();
    cPanelSave_ = new TSavePanel(this);
    // A new theme folder reloads the tool pictures; an applied theme recolours the status text and
    // the markup.
    connect(&theme.folder(), &ThemeFolder::themeChanged, this, &TfrmEditManual::loadToolPictures);
    connect(&theme, &TTheme::applied, this, &TfrmEditManual::followTheme);
    theme.registerWindow(this);
    loadToolPictures();
    // The status line starts from a default-constructed check result.
    showCheckResult({});
    colourMarkup();
    setGuideShown(true);
}

TfrmEditManual::~TfrmEditManual() = default;

void TfrmEditManual::createTopBar() {
    cPanelTop_ = new QWidget(this);
    cPanelTop_->setObjectName(QStringLiteral("cPanelTop"));
    SetThemeRole(cPanelTop_, ThemeRole::TopPanel);
    // Top bar buttons stand in a row, button N at kMargin + N * kTopButtonStep.
    const auto addButton = [this](const char* name, const char* picture, int index) {
        TPictureButton* button =
            AddPictureButton(theme_.folder(), cPanelTop_, QString::fromLatin1(name), picture);
        button->move(kMargin + index * kTopButtonStep, kTopButtonTop);
        return button;
    };
    cImageNew_ = addButton("cImageNew", "editnew_s", 0);
    cImageOpen_ = addButton("cImageOpen", "editopen_s", 1);
    cImageSave_ = addButton("cImageSave", "editsave_s", 2);
    cImageClose_ = addButton("cImageClose", "editcansel_s", 3);
    connect(cImageNew_, &TPictureButton::clicked, this, &TfrmEditManual::NewTestText);
    connect(cImageOpen_, &TPictureButton::clicked, this, &TfrmEditManual::openWithDialog);
    connect(cImageSave_, &TPictureButton::clicked, this, &TfrmEditManual::SaveTestText);
    // Close goes through close(), so closeEvent's unsaved-work prompt applies.
    connect(cImageClose_, &TPictureButton::clicked, this, &QWidget::close);

    cSpeedButtonHelp_ = AddHelpButton(cPanelTop_, QStringLiteral("Быстрая справка"));
    // The help button toggles between the guide and the editor.
    connect(cSpeedButtonHelp_, &QToolButton::clicked, this,
            [this] { setGuideShown(!guideShown_); });
}

// The question menu has one item per kind, from 0 to kQuestionKindCount - 1; each puts the kind's
// tag at the start of the caret's line.
void TfrmEditManual::createMenus() {
    cAdvPopupMenuQuestion_ = new QMenu(this);
    cAdvPopupMenuQuestion_->setObjectName(QStringLiteral("cAdvPopupMenuQuestion"));
    for (int kind = 0; kind < kQuestionKindCount; ++kind) {
        const QuestionKind questionKind = static_cast<QuestionKind>(kind);
        addMarkupItem(cAdvPopupMenuQuestion_, QuestionKindTitle(questionKind),
                      QString::fromLatin1(QuestionKindTag(questionKind)), InsertMode::LineStart);
    }
    cAdvPopupMenuSettings_ = new QMenu(this);
    cAdvPopupMenuSettings_->setObjectName(QStringLiteral("cAdvPopupMenuSettings"));
    for (const MarkupItem& item : kSettingsItems) {
        addMarkupItem(cAdvPopupMenuSettings_, QString::fromUtf16(item.caption),
                      QString::fromUtf16(item.markup), InsertMode::Caret);
    }

    cAdvPopupMenuEditorSettings_ = new QMenu(this);
    cAdvPopupMenuEditorSettings_->setObjectName(QStringLiteral("cAdvPopupMenuEditorSettings"));
    wordWrapItem_ =
        cAdvPopupMenuEditorSettings_->addAction(QStringLiteral("Перенос текста по словам"));
    wordWrapItem_->setCheckable(true);
    // Toggling wraps the memo at once and records the choice in the settings, which closeEvent
    // saves.
    connect(wordWrapItem_, &QAction::toggled, this, [this](bool wrap) {
        applyWordWrap(wrap);
        context_.settings.WordWrap = wrap;
    });
    QMenu* sizes = cAdvPopupMenuEditorSettings_->addMenu(QStringLiteral("Размер шрифта"));
    // The group is exclusive, so at most one size stays checked.
    fontSizeItems_ = new QActionGroup(this);
    for (const FontSizeItem& item : kFontSizeItems) {
        QAction* action = sizes->addAction(QString::fromUtf16(item.caption));
        action->setCheckable(true);
        action->setData(item.points);
        fontSizeItems_->addAction(action);
        // Connected to triggered rather than toggled, so the programmatic setChecked in showEvent
        // neither applies a size nor writes the setting.
        connect(action, &QAction::triggered, this, [this, points = item.points] {
            applyFontSize(points);
            context_.settings.FontSizeTextEditor = points;
        });
    }
}

// Stores the picture name as a property for loadToolPictures; NoFocus keeps a click from taking
// focus away from the memo.
QToolButton* TfrmEditManual::addToolButton(const char* name, const QString& hint,
                                           const char* picture) {
    auto* button = new QToolButton(cToolBarMain_);
    button->setObjectName(QString::fromLatin1(name));
    button->setToolTip(hint);
    button->setProperty("picture", QString::fromLatin1(picture));
    button->setAutoRaise(true);
    button->setIconSize(kToolIconSize);
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

// The markup is captured by value, so the item keeps its own copy.
void TfrmEditManual::addMarkupItem(QMenu* menu, const QString& caption, const QString& markup,
                                   InsertMode mode) {
    connect(menu->addAction(caption), &QAction::triggered, this,
            [this, markup, mode] { InsertMarkup(markup, mode); });
}

void TfrmEditManual::createToolBar() {
    cToolBarMain_ = new QWidget(this);
    cToolBarMain_->setObjectName(QStringLiteral("cToolBarMain"));
    SetThemeRole(cToolBarMain_, ThemeRole::TopPanel);
    for (int index = 0; index < ToolButtonCount; ++index) {
        const ToolButtonRow& row = kToolButtons[static_cast<std::size_t>(index)];
        toolButtons_[static_cast<std::size_t>(index)] =
            addToolButton(row.name, QString::fromUtf16(row.hint), row.picture);
    }
    // The markup pointers refer to string literals, which live for the whole program, so capturing
    // them is sound.
    const auto insertOnClick = [this](ToolButton button, const char16_t* markup, InsertMode mode) {
        connect(toolButtons_[button], &QToolButton::clicked, this,
                [this, markup, mode] { InsertMarkup(QString::fromUtf16(markup), mode); });
    };
    // The Name button inserts empty markup in Title mode; InsertMarkup then restyles the title
    // line.
    insertOnClick(Name, u"", InsertMode::Title);
    insertOnClick(Question, u"{Q}", InsertMode::LineStart);
    insertOnClick(Answer, u"{A}", InsertMode::LineStart);
    insertOnClick(Image, u"{P}", InsertMode::LineStart);
    insertOnClick(Note, u"{N}", InsertMode::LineStart);
    insertOnClick(Settings, u"{S}", InsertMode::LineStart);
    // With MenuButtonPopup, a click inserts the plain tag and the arrow opens the menu of
    // variants; the editor settings button only opens its menu.
    toolButtons_[Question]->setMenu(cAdvPopupMenuQuestion_);
    toolButtons_[Question]->setPopupMode(QToolButton::MenuButtonPopup);
    toolButtons_[Settings]->setMenu(cAdvPopupMenuSettings_);
    toolButtons_[Settings]->setPopupMode(QToolButton::MenuButtonPopup);
    toolButtons_[EditorSettings]->setMenu(cAdvPopupMenuEditorSettings_);
    toolButtons_[EditorSettings]->setPopupMode(QToolButton::InstantPopup);

    // Each editing button calls a TEditorMemo member through editCommand, which first gives the
    // memo the focus.
    const auto commandOnClick = [this](ToolButton button, void (TEditorMemo::*command)()) {
        connect(toolButtons_[button], &QToolButton::clicked, this,
                [this, command] { editCommand(command); });
    };
    commandOnClick(Undo, &TEditorMemo::undo);
    commandOnClick(Redo, &TEditorMemo::redo);
    commandOnClick(Cut, &TEditorMemo::cut);
    commandOnClick(Copy, &TEditorMemo::copy);
    commandOnClick(Paste, &TEditorMemo::paste);
    // Connected after the paste command, so the paste has run by the time the title line is
    // restyled.
    connect(toolButtons_[Paste], &QToolButton::clicked, this, &TfrmEditManual::StyleTitleLine);
}

// The memo starts without wrapping; showEvent applies the stored wrap setting and font size.
void TfrmEditManual::createTextArea() {
    cMemoMain_ = new TEditorMemo(this);
    cMemoMain_->setObjectName(QStringLiteral("cMemoMain"));
    cMemoMain_->setAccessibleName(QStringLiteral("Текст теста"));
    cMemoMain_->setFont(QFont(QStringLiteral("Arial"), kEditorDesignFontSize));
    cMemoMain_->setLineWrapMode(QPlainTextEdit::NoWrap);
    cMemoMain_->setContextMenuPolicy(Qt::CustomContextMenu);
    SetThemeRole(cMemoMain_, ThemeRole::TextBox);
    connect(cMemoMain_, &QPlainTextEdit::textChanged, this, &TfrmEditManual::memoChanged);
    connect(cMemoMain_, &TEditorMemo::pasteKeyPressed, this, [this] { pastePending_ = true; });
    connect(cMemoMain_, &QWidget::customContextMenuRequested, this,
            &TfrmEditManual::showContextMenu);

    cPopupMenuMain_ = new QMenu(this);
    cPopupMenuMain_->setObjectName(QStringLiteral("cPopupMenuMain"));
    // Each context item keeps a predicate that showContextMenu evaluates on every popup to enable
    // or disable it.
    const auto addItem = [this](const char16_t* caption, auto command,
                                std::function<bool()> enabled) {
        QAction* action = cPopupMenuMain_->addAction(QString::fromUtf16(caption));
        connect(action, &QAction::triggered, cMemoMain_, command);
        contextItems_.push_back({action, std::move(enabled)});
    };
    const auto selection = [this] { return cMemoMain_->textCursor().hasSelection(); };
    addItem(u"Отменить", &QPlainTextEdit::undo,
            [this] { return cMemoMain_->document()->isUndoAvailable(); });
    addItem(u"Повторить", &QPlainTextEdit::redo,
            [this] { return cMemoMain_->document()->isRedoAvailable(); });
    addItem(u"Вырезать", &QPlainTextEdit::cut, selection);
    addItem(u"Копировать", &QPlainTextEdit::copy, selection);
    addItem(u"Вставить", &QPlainTextEdit::paste, [this] { return cMemoMain_->canPaste(); });
    // Delete has no plain-text-edit slot, so a lambda removes the selection through a cursor on
    // the memo's document.
    addItem(
        u"Удалить", [this] { cMemoMain_->textCursor().removeSelectedText(); }, selection);
    addItem(u"Выделить все", &QPlainTextEdit::selectAll, [] { return true; });

    // The guide follows no links itself; clicked links go to the prompt service to open outside
    // the program.
    cHTMLViewerHelp_ = new QTextBrowser(this);
    cHTMLViewerHelp_->setObjectName(QStringLiteral("cHTMLViewerHelp"));
    cHTMLViewerHelp_->setAccessibleName(QStringLiteral("Справка по разметке"));
    cHTMLViewerHelp_->setTextInteractionFlags(Qt::LinksAccessibleByMouse);
    cHTMLViewerHelp_->setOpenLinks(false);
    cHTMLViewerHelp_->document()->setDefaultFont(QFont(QStringLiteral("Arial"), 10));
    connect(cHTMLViewerHelp_, &QTextBrowser::anchorClicked, this,
            [this](const QUrl& link) { prompts_.openExternally(link); });

    // The guide's close button sits on its own small panel, which layoutControls places near the
    // lower right corner; clicking it shows the editor.
    cPanelHelpClose_ = new QWidget(this);
    cPanelHelpClose_->setObjectName(QStringLiteral("cPanelHelpClose"));
    cPanelHelpClose_->resize(kHelpCloseSize);
    cImageHelpClose_ =
        new TPictureButton(theme_.folder(), QStringLiteral("cancelwhite"), cPanelHelpClose_);
    cImageHelpClose_->setObjectName(QStringLiteral("cImageHelpClose"));
    cImageHelpClose_->setGeometry(QRect(QPoint(0, 0), kHelpCloseSize));
    connect(cImageHelpClose_, &TPictureButton::clicked, this, &TfrmEditManual::ShowEditor);

    // Plain text format shows the checker's message literally.
    cPanelStatus_ = new QLabel(this);
    cPanelStatus_->setObjectName(QStringLiteral("cPanelStatus"));
    cPanelStatus_->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    cPanelStatus_->setIndent(4);
    cPanelStatus_->setTextFormat(Qt::PlainText);
}

// Runs at construction and on every theme folder change, using the picture names stored by
// addToolButton.
void TfrmEditManual::loadToolPictures() {
    const ThemeFolder& folder = theme_.folder();
    for (QToolButton* button : toolButtons_) {
        button->setIcon(QIcon(folder.picture(button->property("picture").toString())));
    }
    cSpeedButtonHelp_->setIcon(QIcon(folder.picture(QStringLiteral("btnhelp.png"))));
}

// The memo lies below both bars, while the guide starts right under the top bar, since the tool
// bar is hidden while the guide shows; both end kTextGap above the status line. The help-close
// panel stays 89 px from the right and 63 px from the bottom, for example at x = 811 in a 900 px
// wide window.
void TfrmEditManual::layoutControls() {
    const int w = width();
    const int h = height();
    cPanelTop_->setGeometry(0, 0, w, kTopBarHeight);
    PlaceHelpButton(*cSpeedButtonHelp_, w - kMargin - kHelpButtonSide);
    cToolBarMain_->setGeometry(0, kTopBarHeight, w, kToolBarHeight);
    layoutToolBar();

    const int statusTop = h - kMargin - kStatusHeight;
    const int textBottom = statusTop - kTextGap;
    const int memoTop = kTopBarHeight + kToolBarHeight + kMargin;
    const int viewerTop = kTopBarHeight + kMargin;
    cMemoMain_->setGeometry(kMargin, memoTop, w - 2 * kMargin, textBottom - memoTop);
    cHTMLViewerHelp_->setGeometry(kMargin, viewerTop, w - 2 * kMargin, textBottom - viewerTop);
    cPanelStatus_->setGeometry(kMargin, statusTop, w - 2 * kMargin, kStatusHeight);
    cPanelHelpClose_->move(w - kHelpCloseFromCorner.x(), h - kHelpCloseFromCorner.y());
    cPanelSave_->move(centredOffset(w, kDesignClient.width(), kSavePanelDesignPosition.x()),
                      centredOffset(h, kDesignClient.height(), kSavePanelDesignPosition.y()));
}

// Buttons are laid left to right, each as wide as the larger of 30 and its size hint (menu buttons
// are wider). Example with every button 30 px wide: Undo, index 6, starts at kMargin + 180 + 10 =
// kMargin + 190, and EditorSettings, index 11, at kMargin + 190 + 150 + 10 = kMargin + 350.
void TfrmEditManual::layoutToolBar() {
    int left = kMargin;
    for (int index = 0; index < ToolButtonCount; ++index) {
        QToolButton* button = toolButtons_[static_cast<std::size_t>(index)];
        if (startsGroup(index)) {
            left += kToolGroupGap;
        }
        const int width = std::max(kToolButtonSide, button->sizeHint().width());
        button->setGeometry(left, (kToolBarHeight - kToolButtonSide) / 2, width, kToolButtonSide);
        left += width;
    }
}

// Every resize lays the controls out again from the new client size.
void TfrmEditManual::resizeEvent(QResizeEvent* event) {
    TEscapeWindow::resizeEvent(event);
    layoutControls();
}

// The memo is disabled while the guide covers it so that keys cannot reach it; raising keeps the
// help-close and save panels above the guide viewer.
void TfrmEditManual::setGuideShown(bool shown) {
    guideShown_ = shown;
    cMemoMain_->setEnabled(!shown);
    cToolBarMain_->setVisible(!shown);
    cHTMLViewerHelp_->setVisible(shown);
    cPanelHelpClose_->setVisible(shown);
    cPanelHelpClose_->raise();
    cPanelSave_->raise();
    if (shown) {
        cHTMLViewerHelp_->setFocus();
    } else {
        cMemoMain_->setFocus();
    }
}

void TfrmEditManual::ShowEditor() { setGuideShown(false); }

void TfrmEditManual::ShowGuide() { setGuideShown(true); }

// Spontaneous shows, sent by the window system, skip the reload; only a show by the program
// refills the guide and applies the stored settings.
void TfrmEditManual::showEvent(QShowEvent* event) {
    TEscapeWindow::showEvent(event);
    if (event->spontaneous()) {
        return;
    }
    // The guide page's lines are joined with CR LF and decoded from CP1251 into HTML.
    cHTMLViewerHelp_->setHtml(FromCp1251(JoinLinesCrLf(theme_.GuidePage())));
    session_.reset();
    wordWrapItem_->setChecked(context_.settings.WordWrap);
    applyWordWrap(context_.settings.WordWrap);
    const int points = context_.settings.FontSizeTextEditor;
    for (QAction* item : fontSizeItems_->actions()) {
        item->setChecked(item->data().toInt() == points);
    }
    // A stored size not among kEditorFontSizes falls back to the design size, and then no size
    // item is checked.
    const bool knownSize = std::ranges::find(kEditorFontSizes, points) != kEditorFontSizes.end();
    applyFontSize(knownSize ? points : kEditorDesignFontSize);
    // A start file, when TakeStartFile yields one, goes to the navigator with this window as the
    // opener.
    if (const std::optional<QString> startFile = TakeStartFile(startFile_)) {
        navigator_.openTestFile(*this, *startFile);
    }
}

// A refused prompt keeps the window open. Otherwise the window returns to its empty, guide-showing
// state, so the next show starts fresh; the settings are saved and the navigator is told after the
// base close.
void TfrmEditManual::closeEvent(QCloseEvent* event) {
    if (!mayDiscardText()) {
        event->ignore();
        return;
    }
    ResetEditor();
    ShowGuide();
    showCheckResult({});
    SaveUsedSettings(context_.settings, context_.registry, context_.personalRegistry);
    TEscapeWindow::closeEvent(event);
    navigator_.editorClosed();
}

// No prompt when the session, told whether the memo is empty, does not ask. Yes saves and goes on
// only if the session then reports the text saved, so a cancelled or failed save keeps the
// command; Cancel, and Ok if it comes back, keep it too.
bool TfrmEditManual::mayDiscardText() {
    if (!session_.asksBeforeDiscarding(cMemoMain_->isTextEmpty())) {
        return true;
    }
    switch (prompts_.showMessage(PromptIcon::Warning, UnsavedChangesQuestion(),
                                 PromptButtons::YesNoCancel)) {
        case PromptAnswer::Yes:
            saveText();
            return session_.editorSaved();
        case PromptAnswer::No:
            return true;
        case PromptAnswer::Ok:
        case PromptAnswer::Cancel:
            break;
    }
    return false;
}

void TfrmEditManual::ResetEditor() {
    session_.reset();
    setCaption();
    loadText(QString());
}

// loading_ stays true only during setText, so memoChanged neither marks the session changed nor
// checks the text; callers show a check result themselves.
void TfrmEditManual::loadText(const QString& text) {
    const QScopedValueRollback loading(loading_, true);
    cMemoMain_->setText(text);
}

void TfrmEditManual::NewTestText() {
    if (!mayDiscardText()) {
        return;
    }
    ResetEditor();
    ShowEditor();
    // Qualified to call the free function that makes a new test's lines, not this member of the
    // same name.
    const QByteArrayList lines = quilmar::NewTestText(ToCp1251(context_.ProgramVersion));
    loadText(FromCp1251(lines.join('\n')));
    showCheckResult(quilmar::CheckTestText(lines));
    cMemoMain_->setFocus();
}

void TfrmEditManual::openWithDialog() {
    if (!mayDiscardText()) {
        return;
    }
    // The unsaved-work prompt comes before the file dialog, which opens in the session's folder.
    if (const std::optional<QString> path =
            ChooseTestFileToOpen(prompts_, session_.dialogFolder())) {
        navigator_.openTestFile(*this, *path);
    }
}

// The folder is remembered even when reading fails; a failed read keeps the current text and
// reports the error.
void TfrmEditManual::OpenTestFile(const QString& path) {
    session_.rememberFolderOf(path);
    const TextTestLines read = ReadTextTestLines(path);
    if (!read.lines) {
        prompts_.showMessage(PromptIcon::Error, FileFailureMessage(path, read.error));
        return;
    }
    ResetEditor();
    ShowEditor();
    // One step, so the memo lays out and highlights the text once.
    loadText(FromCp1251(read.lines->join('\n')));
    cMemoMain_->moveCursor(QTextCursor::Start);
    cMemoMain_->setFocus();
    session_.attachFile(path);
    showCheckResult(quilmar::CheckTestText(*read.lines));
    setCaption();
}

// Ignored while the guide shows, since the memo is disabled then.
void TfrmEditManual::SaveTestText() {
    if (guideShown_) {
        return;
    }
    saveText();
}

// Steps: encode the lines (stop at the first unwritable one), check and show the result, confirm
// saving despite errors, choose the file with a name proposed from the title line, confirm
// replacing, write, then attach the file to the session.
void TfrmEditManual::saveText() {
    const EditorFileLines encoded = EncodeEditorLines(cMemoMain_->lines());
    if (!encoded.lines) {
        prompts_.showMessage(PromptIcon::Warning, UnwritableLineMessage(encoded.unwritableLine));
        return;
    }
    const TestTextCheck check = quilmar::CheckTestText(*encoded.lines);
    showCheckResult(check);
    if (check.errorFound &&
        prompts_.showMessage(PromptIcon::Warning, SaveDespiteErrorQuestion(check.message),
                             PromptButtons::YesNo) != PromptAnswer::Yes) {
        return;
    }
    const QString titleLine = cMemoMain_->document()->firstBlock().text();
    const std::optional<SaveFileChoice> choice = prompts_.chooseSaveFile(
        {session_.proposedFileName(titleLine), TestFileFilters(), session_.dialogFolder()});
    if (!choice) {
        return;
    }
    session_.rememberFolderOf(choice->path);
    // The extension is added after the dialog, so the replace question and the write use the final
    // path.
    const QString path = EnsureExtension(choice->path, QString::fromLatin1(kTestFileExtension));
    if (session_.asksBeforeReplacing(path) &&
        prompts_.showMessage(PromptIcon::Warning, ReplaceFileQuestion(path),
                             PromptButtons::YesNo) != PromptAnswer::Yes) {
        return;
    }
    if (!writeText(path, *encoded.lines)) {
        return;
    }
    session_.attachFile(path);
    setCaption();
    // Cleared only after a successful write.
    context_.LibraryFresh = false;
}

// The save panel runs from 0 to lines - 1, and progress reports the written count minus one.
// Example: for 10 lines, start(9), then progress(0) after the first line and progress(9) after the
// last; an empty list gives start(0). A failed write hides the panel at once and reports the
// error.
bool TfrmEditManual::writeText(const QString& path, const QByteArrayList& lines) {
    cPanelSave_->start(static_cast<int>(std::max<qsizetype>(lines.size() - 1, 0)));
    QString error;
    const bool written = WriteTextTestLines(
        path, lines,
        [this](qsizetype linesWritten) {
            cPanelSave_->progress(static_cast<int>(linesWritten - 1));
        },
        &error);
    if (!written) {
        hideSavePanel();
        prompts_.showMessage(PromptIcon::Error, FileFailureMessage(path, error));
        return false;
    }
    cPanelSave_->finish();
    return true;
}

void TfrmEditManual::hideSavePanel() { cPanelSave_->hideNow(); }

void TfrmEditManual::setCaption() { setWindowTitle(session_.caption()); }

// Checks the memo's current text and shows the result; memoChanged calls it for live checks.
TestTextCheck TfrmEditManual::CheckTestText() {
    const TestTextCheck check = quilmar::CheckTestText(cp1251Lines(cMemoMain_->lines()));
    showCheckResult(check);
    return check;
}

// The checker's message comes as CP1251 and is decoded; the error flag is kept so that a theme
// change can recolour the text.
void TfrmEditManual::showCheckResult(const TestTextCheck& check) {
    statusError_ = check.errorFound;
    cPanelStatus_->setText(check.errorFound ? FromCp1251(check.message)
                                            : QString::fromUtf16(kNoErrors));
    showStatusColour();
}

// Error text uses the theme's error font colour, anything else its normal font colour.
void TfrmEditManual::showStatusColour() {
    const SkinColors& colours = theme_.values().Colors;
    QPalette palette = cPanelStatus_->palette();
    palette.setColor(QPalette::WindowText,
                     WindowQColor(statusError_ ? colours.ErrorFontColor : colours.FontColor));
    cPanelStatus_->setPalette(palette);
}

// Markup colours are picked to suit the text box's background colour.
void TfrmEditManual::colourMarkup() {
    cMemoMain_->setMarkupColours(MarkupColoursOn(theme_.values().Colors.TextBoxBackgroundColor));
}

void TfrmEditManual::followTheme() {
    showStatusColour();
    colourMarkup();
}

// A first block of length 1 holds only its separator, so it is an empty line. When another line
// follows, the empty line is deleted inside the previous edit block, so one undo restores both.
void TfrmEditManual::memoChanged() {
    if (loading_) {
        return;
    }
    QTextDocument* document = cMemoMain_->document();
    const QTextBlock first = document->firstBlock();
    if (first.length() == 1 && first.next().isValid()) {
        // Line 1 is the title's: an empty line never stays above it. Undo takes the removal
        // back together with the edit that emptied the line.
        QTextCursor cursor(first);
        cursor.joinPreviousEditBlock();
        cursor.deleteChar();
        cursor.endEditBlock();
        return;
    }
    if (cMemoMain_->textCursor().blockNumber() == 0 || document->blockCount() == 1 ||
        pastePending_) {
        StyleTitleLine();
        pastePending_ = false;
    }
    session_.textChanged();
    // Whether to check on each change depends on the number of lines.
    if (ChecksLive(document->blockCount())) {
        CheckTestText();
    }
}

void TfrmEditManual::StyleTitleLine() {
    // Restyling reports a change of the text although no character changed.
    const QScopedValueRollback restyling(loading_, true);
    cMemoMain_->highlighter().styleTitleLine();
}

// quilmar::InsertMarkup plans the edit from the whole text, caret and anchor; it is applied as one
// replacement of removeLength characters at position, then the caret goes to caretAfter. The
// change goes through memoChanged, so the session counts it.
void TfrmEditManual::InsertMarkup(const QString& markup, InsertMode mode) {
    cMemoMain_->setFocus();
    const QTextCursor caret = cMemoMain_->textCursor();
    const TextEdit edit = quilmar::InsertMarkup(cMemoMain_->toPlainText(), caret.position(),
                                                caret.anchor(), mode, markup);
    QTextCursor cursor(cMemoMain_->document());
    cursor.setPosition(static_cast<int>(edit.position));
    cursor.setPosition(static_cast<int>(edit.position + edit.removeLength),
                       QTextCursor::KeepAnchor);
    cursor.insertText(edit.insert);
    cursor.setPosition(static_cast<int>(edit.caretAfter));
    cMemoMain_->setTextCursor(cursor);
    if (mode == InsertMode::Title) {
        StyleTitleLine();
    }
}

void TfrmEditManual::editCommand(void (TEditorMemo::*command)()) {
    cMemoMain_->setFocus();
    (cMemoMain_->*command)();
}

// Enables each item from its predicate before the popup; the position is memo-local and is mapped
// to screen coordinates.
void TfrmEditManual::showContextMenu(const QPoint& position) {
    for (const ContextItem& item : contextItems_) {
        item.action->setEnabled(item.enabled());
    }
    cPopupMenuMain_->popup(cMemoMain_->mapToGlobal(position));
}

void TfrmEditManual::applyWordWrap(bool wrap) {
    cMemoMain_->setLineWrapMode(wrap ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
}

// Only the point size changes; the memo's font family stays.
void TfrmEditManual::applyFontSize(int points) {
    QFont font = cMemoMain_->font();
    font.setPointSize(points);
    cMemoMain_->setFont(font);
}

}  // namespace quilmar
