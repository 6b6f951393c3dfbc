/*
 * Runs the main window: the test library shown as a flat list or a grouped tree, the name field,
 * the exam/verification choice, and the buttons to the other windows. Each show refreshes the
 * controls from the settings and flags a library scan. The first paint after that schedules
 * scanLibrary, which fills both views from one scan and restores the saved selection. The start
 * button, Enter or a double click resolve the chosen test to a row of library_.paths, store its
 * path and folder in the context and emit testRunRequested. A close is refused while any
 * registered blocker is showing; otherwise the name and settings are saved and closed is emitted.
 */
#include "shell/ui/TfrmStart.h"

#include "base/Cp1251.h"
#include "settings/AppContext.h"
#include "settings/GuidePage.h"
#include "settings/SettingsStore.h"
#include "shell/UpdateCheck.h"
#include "shell/ui/WindowHeader.h"
#include "widgets/PictureButton.h"
#include "widgets/PictureCheck.h"
#include "widgets/PromptService.h"
#include "widgets/Theme.h"
#include "widgets/ThemeFolder.h"

#include <QCloseEvent>
#include <QFileInfo>
#include <QFrame>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QStyle>
#include <QTimer>
#include <QTreeWidget>

namespace quilmar {
namespace {

// Shared by the list, the tree and the loading panel, so the panel covers exactly the library
// area.
constexpr QRect kLibraryArea(8, 192, 321, 161);
// Tree test items keep their 1-based list position under this role; a position of 3 maps to list
// row 2.
constexpr int kItemPositionRole = Qt::UserRole;
// A 1 ms single shot lets the current paint finish and the window appear before the scan starts.
constexpr int kFileFinderIntervalMs = 1;
// Stored in settings.TestType; showModes treats any value other than the verification one as exam,
// so an empty or unknown value shows exam mode.
constexpr char kExamMode[] = "exam";
// How long the loading panel shows its full bar before the testing window covers it.
constexpr int kLoadFinishedShowMs = 100;
constexpr char kVerificationMode[] = "verification";

// Placeholder name: the field shows it when empty, and focusing the field clears it only while it
// is unchanged.
QString noName() { return QString::fromUtf16(kNoUserName); }

// Maps library icon kinds to the style's standard icons; a value outside the switch gets an empty
// icon.
QIcon libraryIcon(const QStyle* style, LibraryIcon icon) {
    switch (icon) {
        case LibraryIcon::Group:
            return style->standardIcon(QStyle::SP_DirIcon);
        case LibraryIcon::TextTest:
            return style->standardIcon(QStyle::SP_FileIcon);
        case LibraryIcon::PackedTest:
            return style->standardIcon(QStyle::SP_DriveHDIcon);
    }
    return {};
}

}  // namespace

// Covers the library while it is read: a caption, a 6-pixel bar up to 318 pixels and "N %".
class TfrmStart::LoadingPanel final : public QFrame, public LibraryProgress {
public:
    // With the area 161 pixels high, the percent label sits at y 137 and the bar at y 153, 6 high
    // and starting at width 0; the panel stays hidden until showPanel.
    explicit LoadingPanel(QWidget* parent) : QFrame(parent) {
        setObjectName(QStringLiteral("cPanelStart"));
        setFrameShape(QFrame::Box);
        SetThemeRole(this, ThemeRole::TextBox);
        setAutoFillBackground(true);
        caption_ = new QLabel(QStringLiteral("Загрузка..."), this);
        caption_->setAlignment(Qt::AlignCenter);
        caption_->setGeometry(0, 50, kLibraryArea.width(), 20);
        percent_ = new QLabel(QStringLiteral("0 %"), this);
        percent_->setObjectName(QStringLiteral("cLabelPercent"));
        percent_->setGeometry(2, kLibraryArea.height() - 24, 80, 14);
        bar_ = new QFrame(this);
        bar_->setObjectName(QStringLiteral("cPanelProgress"));
        SetThemeRole(bar_, ThemeRole::Progress);
        bar_->setGeometry(2, kLibraryArea.height() - 8, 0, 6);
        hide();
    }

    void showPanel(const QString& caption) override {
        caption_->setText(caption);
        show();
        raise();
        // repaint paints at once, while update would only queue a paint for the event loop to
        // handle later.
        repaint();
    }

    void setBar(int width, const QString& percentLabel) override {
        bar_->resize(width, bar_->height());
        percent_->setText(percentLabel);
        // A hidden panel skips the repaint but still keeps the new width and text for its next
        // showing.
        if (isVisible()) {
            repaint();
        }
    }

    // Hiding waits kLibraryPanelLingerMs, so the last bar state stays visible briefly.
    void hidePanel() override { QTimer::singleShot(kLibraryPanelLingerMs, this, &QWidget::hide); }

private:
    QLabel* caption_ = nullptr;
    QLabel* percent_ = nullptr;
    QFrame* bar_ = nullptr;
};

TfrmStart::TfrmStart(AppContext& context, ThemeFolder& folder, TTheme& theme,
                     UpdateCheck& updateCheck, PromptService& prompts, PageOpener openPage,
                     QWidget* parent)
    : QWidget(parent),
      context_(context),
      folder_(folder),
      theme_(theme),
      updateCheck_(updateCheck),
      prompts_(prompts),
      openPage_(std::move(openPage)) {
    setObjectName(QStringLiteral("frmStart"));
    setWindowTitle(context_.ProgramTitle);
    AddWindowHeader(*this, folder_, context_.ProgramVersion);
    createControls();
    theme_.registerWindow(this);
}

void TfrmStart::createControls() {
    cImageStart_ = new TPictureButton(folder_, QStringLiteral("start"), this);
    cImageStart_->setObjectName(QStringLiteral("cImageStart"));
    cImageStart_->setGeometry(8, 112, 321, 33);
    connect(cImageStart_, &TPictureButton::clicked, this, &TfrmStart::startSelectedTest);
    createModeControls();
    createNameControls();
    createLibraryControls();
    createButtons();
}

void TfrmStart::createModeControls() {
    cImageRadioExam_ =
        new TPictureCheck(folder_, QStringLiteral("radiobutton"), TPictureCheck::Kind::RadioButton,
                          QStringLiteral("Режим экзамена"), this);
    cImageRadioExam_->setObjectName(QStringLiteral("cImageRadioExam"));
    cImageRadioExam_->setGeometry(8, 150, 137, 17);
    cImageRadioVerification_ =
        new TPictureCheck(folder_, QStringLiteral("radiobutton"), TPictureCheck::Kind::RadioButton,
                          QStringLiteral("Режим проверки знаний"), this);
    cImageRadioVerification_->setObjectName(QStringLiteral("cImageRadioVerification"));
    cImageRadioVerification_->setGeometry(160, 150, 169, 17);
    // The two checks are not in any group; chooseMode unchecks the other one by hand.
    connect(cImageRadioExam_, &TPictureCheck::clicked, this, [this] { chooseMode(true); });
    connect(cImageRadioVerification_, &TPictureCheck::clicked, this, [this] { chooseMode(false); });
}

void TfrmStart::createNameControls() {
    auto* caption = new QLabel(QStringLiteral("Имя тестируемого:"), this);
    caption->setObjectName(QStringLiteral("cLabelText1"));
    caption->setGeometry(8, 170, 118, 17);
    cEditUserName_ = new QLineEdit(noName(), this);
    cEditUserName_->setObjectName(QStringLiteral("cEditUserName"));
    cEditUserName_->setGeometry(128, 168, 185, 21);
    SetThemeRole(cEditUserName_, ThemeRole::TextBox);
    // Assistive technology names the field by its caption.
    caption->setBuddy(cEditUserName_);
    // The filter handles the placeholder on focus changes and Enter/Escape while typing.
    cEditUserName_->installEventFilter(this);
    connect(cEditUserName_, &QLineEdit::textChanged, this,
            [this](const QString& text) { context_.settings.UserName = ToCp1251(text); });
    cImageClearName_ = new TPictureButton(folder_, QStringLiteral("cross"), this);
    cImageClearName_->setObjectName(QStringLiteral("cImageClearName"));
    cImageClearName_->setToolTip(QStringLiteral("Очистить"));
    cImageClearName_->setGeometry(312, 168, 17, 21);
    connect(cImageClearName_, &TPictureButton::clicked, this,
            [this] { cEditUserName_->setText(noName()); });
}

void TfrmStart::createLibraryControls() {
    cListBoxTest_ = new QListWidget(this);
    cListBoxTest_->setObjectName(QStringLiteral("cListBoxTest"));
    cListBoxTest_->setAccessibleName(QStringLiteral("Библиотека тестов"));
    cListBoxTest_->setGeometry(kLibraryArea);
    SetThemeRole(cListBoxTest_, ThemeRole::TextBox);
    cListBoxTest_->installEventFilter(this);
    connect(cListBoxTest_, &QListWidget::itemDoubleClicked, this,
            [this](QListWidgetItem* item) { startListItem(cListBoxTest_->row(item)); });
    connect(cListBoxTest_, &QListWidget::currentRowChanged, this, [this](int row) {
        // A row of -1 comes when the list is cleared or has no current item; skipping it keeps the
        // stored index.
        if (row >= 0) {
            context_.settings.ListIndex = row;
        }
    });

    cTreeViewTest_ = new QTreeWidget(this);
    cTreeViewTest_->setObjectName(QStringLiteral("cTreeViewTest"));
    cTreeViewTest_->setAccessibleName(QStringLiteral("Библиотека тестов"));
    cTreeViewTest_->setGeometry(kLibraryArea);
    cTreeViewTest_->header()->hide();
    cTreeViewTest_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    SetThemeRole(cTreeViewTest_, ThemeRole::TextBox);
    cTreeViewTest_->installEventFilter(this);
    connect(cTreeViewTest_, &QTreeWidget::itemDoubleClicked, this,
            [this](QTreeWidgetItem* item) { startTreeItem(item); });
    // The tree's selection is stored as a list index, so both views share one ListIndex.
    connect(cTreeViewTest_, &QTreeWidget::currentItemChanged, this,
            [this] { rememberTreeSelection(); });

    // Created after the list and tree, so as a later sibling it is stacked above them; showPanel
    // raises it as well.
    cPanelStart_ = new LoadingPanel(this);
    cPanelStart_->setGeometry(kLibraryArea);
}

void TfrmStart::createButtons() {
    // Options and about hide this window before emitting; help opens the guide page and leaves it
    // showing; exit closes it through closeEvent.
    const struct {
        const char* name;
        const char* picture;
        int top;
        int height;
        std::function<void()> action;
    } buttons[] = {
        {"cImageOptions", "options", 360, 25,
         [this] {
             hide();
             emit optionsRequested();
         }},
        {"cImageHelp", "help", 388, 25,
         [this] { openPage_(QUrl(QString::fromLatin1(kGuideWebAddress))); }},
        {"cImageAbout", "about", 416, 25,
         [this] {
             hide();
             emit aboutRequested();
         }},
        {"cImageExit", "exit", 456, 33, [this] { close(); }},
    };
    for (const auto& button : buttons) {
        auto* control = new TPictureButton(folder_, QString::fromLatin1(button.picture), this);
        control->setObjectName(QString::fromLatin1(button.name));
        control->setGeometry(8, button.top, 321, button.height);
        connect(control, &TPictureButton::clicked, this, button.action);
    }
    auto* line = new QFrame(this);
    line->setObjectName(QStringLiteral("cShapeLine"));
    line->setGeometry(8, 448, 321, 2);
    SetThemeRole(line, ThemeRole::Line);
}

// Runs on every show, including when the window comes back from the options or about window.
void TfrmStart::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // A failure to create the library folder is reported, but the window still finishes showing.
    if (const std::optional<QString> failure = CreateLibraryFolder(context_.ExeDir)) {
        prompts_.showMessage(PromptIcon::Error, *failure);
    }
    cEditUserName_->setText(FromCp1251(context_.settings.UserName));
    // A test left loaded in slot 0 is dropped, its container closed and the file kind reset, so
    // each return starts with nothing loaded.
    if (!context_.testSlots[0].SlotLines.isEmpty()) {
        context_.testSlots[0].ClearSlot();
        context_.container.close();
        context_.loadedFileKind = LoadedFileKind::None;
    }
    // Only the view chosen by ClassicList is visible and enabled; startSelectedTest picks its
    // source by that visibility.
    const bool classic = context_.settings.ClassicList;
    cListBoxTest_->setVisible(classic);
    cListBoxTest_->setEnabled(classic);
    cTreeViewTest_->setVisible(!classic);
    cTreeViewTest_->setEnabled(!classic);
    cImageRadioVerification_->setVisible(!context_.settings.DisableVerification);
    showModes();
    // When the library is already fresh, the items from the last scan are kept and no scan is
    // flagged.
    libraryScanDue_ = !context_.LibraryFresh;
    updateCheck_.startIfDue(context_.settings, context_.UpdateChecked);
}

void TfrmStart::paintEvent(QPaintEvent* event) {
    QWidget::paintEvent(event);
    if (libraryScanDue_) {
        // The flag is cleared before scheduling, so later paints never queue a second scan.
        libraryScanDue_ = false;
        QTimer::singleShot(kFileFinderIntervalMs, this, &TfrmStart::scanLibrary);
    }
}

void TfrmStart::scanLibrary() {
    // ListIndex goes into the scan so it can work out which list row and tree node to select.
    const LibraryScan scan =
        ScanLibrary(context_.ExeDir, context_.settings.ListIndex, cPanelStart_);
    context_.LibraryFresh = scan.libraryFresh;
    fillLibrary(scan);
    // cacheFailureReported_ lives as long as the window, so a cache error is shown at most once
    // per window.
    if (!scan.cacheError.isEmpty() && !cacheFailureReported_) {
        cacheFailureReported_ = true;
        prompts_.showMessage(
            PromptIcon::Warning,
            QStringLiteral("Список тестов не сохранён и при следующем запуске будет составлен "
                           "заново.\r") +
                scan.cacheError);
    }
}

void TfrmStart::fillLibrary(const LibraryScan& scan) {
    library_ = scan.library;
    // With signals blocked, clearing and refilling cannot fire the row or item handlers and
    // overwrite ListIndex; the blockers last to the end, so the restored selection is silent too.
    const QSignalBlocker listBlocker(cListBoxTest_);
    const QSignalBlocker treeBlocker(cTreeViewTest_);
    cListBoxTest_->clear();
    cTreeViewTest_->clear();
    for (const QByteArray& name : library_.names) {
        cListBoxTest_->addItem(FromCp1251(name));
    }
    // The tree shows the same tests as the list, grouped; each test item carries its list position
    // to link the two.
    for (const LibraryGroupNode& group : library_.groups) {
        auto* groupItem = new QTreeWidgetItem(cTreeViewTest_, {FromCp1251(group.name)});
        groupItem->setIcon(0, libraryIcon(style(), LibraryGroupNode::icon));
        for (const LibraryTestNode& test : group.tests) {
            auto* testItem = new QTreeWidgetItem(groupItem, {FromCp1251(test.name)});
            testItem->setIcon(0, libraryIcon(style(), test.icon));
            testItem->setData(0, kItemPositionRole, test.position);
        }
    }
    cTreeViewTest_->expandAll();
    // The selection is set in both views, so switching ClassicList keeps the same test chosen.
    if (scan.selection.listItem) {
        cListBoxTest_->setCurrentRow(static_cast<int>(*scan.selection.listItem));
    }
    if (scan.selection.treeNode) {
        const TreeNodeIndex node = *scan.selection.treeNode;
        // node.group and node.test index the groups and tests just added from library_.
        cTreeViewTest_->setCurrentItem(cTreeViewTest_->topLevelItem(static_cast<int>(node.group))
                                           ->child(static_cast<int>(node.test)));
    }
}

void TfrmStart::ensureUserName() {
    if (cEditUserName_->text().isEmpty()) {
        cEditUserName_->setText(noName());
    }
}

LoadProgress* TfrmStart::loadingPanel() { return cPanelStart_; }

// When the panel is not on screen nothing happens; otherwise the bar is set to kLoadBarWidth with
// 100 % and hidden after 100 ms.
void TfrmStart::finishLoadingPanel() {
    if (!cPanelStart_->isVisible()) {
        return;
    }
    cPanelStart_->setBar(kLoadBarWidth, QStringLiteral("100 %"));
    QTimer::singleShot(kLoadFinishedShowMs, cPanelStart_, &QWidget::hide);
}

void TfrmStart::startSelectedTest() {
    ensureUserName();
    if (cListBoxTest_->isVisible()) {
        startListItem(cListBoxTest_->currentRow());
    } else {
        startTreeItem(cTreeViewTest_->currentItem());
    }
}

void TfrmStart::startListItem(int row) {
    // A row of -1 from a list with no current item, or one past the paths, starts nothing.
    if (row < 0 || row >= library_.paths.size()) {
        return;
    }
    context_.settings.ListIndex = row;
    context_.CurrentTestPath = library_.paths.at(row);
    // The folder keeps a trailing slash: a path whose folder is lib/maths gives lib/maths/.
    context_.CurrentTestDir = QFileInfo(context_.CurrentTestPath).absolutePath() + u'/';
    emit testRunRequested();
}

void TfrmStart::startTreeItem(QTreeWidgetItem* item) {
    // Group items have no parent and carry no position, so they start nothing.
    if (item == nullptr || item->parent() == nullptr) {
        return;
    }
    const int position = item->data(0, kItemPositionRole).toInt();
    // A missing position reads as 0 through toInt and is ignored.
    if (position >= 1) {
        // Setting the list row first keeps the hidden list in step with the started test.
        cListBoxTest_->setCurrentRow(position - 1);
        startListItem(position - 1);
    }
}

void TfrmStart::rememberTreeSelection() {
    const QTreeWidgetItem* item = cTreeViewTest_->currentItem();
    // Selecting a group leaves ListIndex as it was.
    if (item != nullptr && item->parent() != nullptr) {
        context_.settings.ListIndex = item->data(0, kItemPositionRole).toInt() - 1;
    }
}

void TfrmStart::chooseMode(bool exam) {
    context_.settings.TestType = exam ? kExamMode : kVerificationMode;
    (exam ? cImageRadioVerification_ : cImageRadioExam_)->setChecked(false);
}

void TfrmStart::showModes() {
    const bool exam = context_.settings.TestType != kVerificationMode;
    cImageRadioExam_->setChecked(exam);
    cImageRadioVerification_->setChecked(!exam);
}

// Shared by the name field, the list and the tree, so Enter starts and Escape closes from any of
// them; focus events are passed on after handling.
bool TfrmStart::eventFilter(QObject* watched, QEvent* event) {
    if (watched == cEditUserName_) {
        if (event->type() == QEvent::FocusIn && cEditUserName_->text() == noName()) {
            cEditUserName_->clear();
        } else if (event->type() == QEvent::FocusOut) {
            ensureUserName();
        }
    }
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            startSelectedTest();
            return true;
        }
        if (key == Qt::Key_Escape) {
            close();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// Held by QPointer, so a deleted window turns null and is skipped.
void TfrmStart::keepOpenWhileShowing(QWidget* window) { closeBlockers_.append(window); }

// Every showing blocker is asked to close, not only the first; the result tells whether any was
// showing.
bool TfrmStart::askShowingBlockersToClose() {
    bool anyShowing = false;
    for (const QPointer<QWidget>& window : closeBlockers_) {
        if (window != nullptr && window->isVisible()) {
            anyShowing = true;
            window->close();
        }
    }
    return anyShowing;
}

void TfrmStart::closeEvent(QCloseEvent* event) {
    if (askShowingBlockersToClose()) {
        // This request is refused; a later close succeeds once no blocker is showing.
        event->ignore();
        return;
    }
    // An empty field becomes the placeholder first, so an empty name is never saved.
    ensureUserName();
    context_.settings.UserName = ToCp1251(cEditUserName_->text());
    SaveUsedSettings(context_.settings, context_.registry, context_.personalRegistry);
    QWidget::closeEvent(event);
    // Emitted only after the close went through, never for a refused one.
    emit closed();
}

}  // namespace quilmar
