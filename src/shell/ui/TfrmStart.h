#pragma once

#include "shell/TestLibrary.h"

#include <QList>
#include <QPointer>
#include <QUrl>
#include <QWidget>

#include <functional>

class QLabel;
class QLineEdit;
class QListWidget;
class QTreeWidget;
class QTreeWidgetItem;

namespace quilmar {

class PromptService;
class TPictureButton;
class TPictureCheck;
class TTheme;
class ThemeFolder;
class UpdateCheck;
struct AppContext;

// The program's main window: the test library as a list or a tree, the name of the person
// tested, the testing mode, and the way to the options, the help and the about window.
class TfrmStart : public QWidget {
    Q_OBJECT

public:
    using PageOpener = std::function<void(const QUrl&)>;

    TfrmStart(AppContext& context, ThemeFolder& folder, TTheme& theme, UpdateCheck& updateCheck,
              PromptService& prompts, PageOpener openPage, QWidget* parent = nullptr);

    // The program must not end under this window, nor under any named before: while any of
    // them is showing, a close request is refused and each showing one is asked to close.
    void keepOpenWhileShowing(QWidget* window);

    // Runs the library scan now instead of from the timer.
    void scanLibrary();
    void startSelectedTest();

    // What a testing run needs from the start window: the name field made non-empty, and the
    // loading panel that shows the test being read.
    void ensureUserName();
    LoadProgress* loadingPanel();
    // Shows the panel's bar full for a moment and hides it, when the panel is on screen.
    void finishLoadingPanel();

signals:
    // CurrentTestPath, CurrentTestDir and ListIndex are set.
    void testRunRequested();
    void optionsRequested();
    void aboutRequested();
    // The main window closed: the program ends.
    void closed();

protected:
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    class LoadingPanel;

    void createControls();
    void createModeControls();
    void createNameControls();
    void createLibraryControls();
    void createButtons();
    void fillLibrary(const LibraryScan& scan);
    void startListItem(int row);
    void startTreeItem(QTreeWidgetItem* item);
    void rememberTreeSelection();
    void chooseMode(bool exam);
    void showModes();
    bool askShowingBlockersToClose();

    AppContext& context_;
    ThemeFolder& folder_;
    TTheme& theme_;
    UpdateCheck& updateCheck_;
    PromptService& prompts_;
    PageOpener openPage_;
    TestLibrary library_;
    QList<QPointer<QWidget>> closeBlockers_;
    // Set on showing; the first paint starts the scan, so the window never waits for it.
    bool libraryScanDue_ = false;
    // A program folder closed for writing fails the cache at every scan, so it is said once.
    bool cacheFailureReported_ = false;

    TPictureButton* cImageStart_ = nullptr;
    TPictureCheck* cImageRadioExam_ = nullptr;
    TPictureCheck* cImageRadioVerification_ = nullptr;
    QLineEdit* cEditUserName_ = nullptr;
    TPictureButton* cImageClearName_ = nullptr;
    QListWidget* cListBoxTest_ = nullptr;
    QTreeWidget* cTreeViewTest_ = nullptr;
    LoadingPanel* cPanelStart_ = nullptr;
};

}  // namespace quilmar
