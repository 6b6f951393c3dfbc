#pragma once

#include "authoring/MarkupInsertion.h"
#include "authoring/TestTextCheck.h"
#include "authoring/TextEditorSession.h"
#include "settings/ui/PasswordWindows.h"
#include "widgets/TEscapeWindow.h"

#include <array>
#include <functional>
#include <vector>

class QAction;
class QActionGroup;
class QLabel;
class QMenu;
class QTextBrowser;
class QToolButton;

namespace quilmar {

class EditorNavigator;
class PromptService;
class TEditorMemo;
class TPictureButton;
class TSavePanel;
class TTheme;
struct AppContext;

// The text-mode editor: the test's markup in a highlighting memo with line numbers, tool
// buttons that insert tags, a live check shown in the status panel, and text tests opened
// and saved line by line. It opens on the guide page until a test is started or opened.
class TfrmEditManual final : public TEscapeWindow, public TestFileOpener {
    Q_OBJECT

public:
    TfrmEditManual(AppContext& context, TTheme& theme, PromptService& prompts,
                   EditorNavigator& navigator, QWidget* parent = nullptr);
    ~TfrmEditManual() override;

    // A test to open (password step included) when the window is next shown; the program
    // passes the one named on its command line.
    void setStartFile(const QString& path) { startFile_ = path; }

    // New: after the unsaved-change prompt, the six lines of a new test.
    void NewTestText();
    // Open: after the unsaved-change prompt, the open dialog; the chosen test is opened
    // through the navigator, which asks for the editor password when one guards the tests.
    void openWithDialog();
    // Opens a text test as it is, whatever deciphering makes of its lines.
    void OpenTestFile(const QString& path) override;
    void SaveTestText();
    // Checks the text and shows the result in the status panel.
    TestTextCheck CheckTestText();
    void InsertMarkup(const QString& markup, InsertMode mode);
    void StyleTitleLine();
    void ShowEditor();
    void ShowGuide();
    void ResetEditor();
    // The save timer's handler: the save panel goes once the save has been seen.
    void hideSavePanel();

    bool guideShown() const { return guideShown_; }
    const TextEditorSession& session() const { return session_; }

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void createTopBar();
    void createToolBar();
    void createMenus();
    void addMarkupItem(QMenu* menu, const QString& caption, const QString& markup, InsertMode mode);
    void createTextArea();
    QToolButton* addToolButton(const char* name, const QString& hint, const char* picture);
    void layoutControls();
    void layoutToolBar();
    void loadToolPictures();

    void setGuideShown(bool shown);
    // Yes/No/Cancel before the text is replaced or the window closes; true to go on.
    bool mayDiscardText();
    // Saves whatever is shown; Yes to the unsaved-change prompt saves from the guide too.
    void saveText();
    void loadText(const QString& text);
    void memoChanged();
    void showCheckResult(const TestTextCheck& check);
    void showStatusColour();
    // The markup colours that read on the theme's memo background.
    void colourMarkup();
    void followTheme();
    bool writeText(const QString& path, const QByteArrayList& lines);
    void setCaption();

    void applyWordWrap(bool wrap);
    void applyFontSize(int points);
    void showContextMenu(const QPoint& position);
    void editCommand(void (TEditorMemo::*command)());

    AppContext& context_;
    TTheme& theme_;
    PromptService& prompts_;
    EditorNavigator& navigator_;
    TextEditorSession session_;
    QString startFile_;
    bool guideShown_ = true;
    // Set while the text is replaced or restyled rather than edited.
    bool loading_ = false;
    bool pastePending_ = false;
    bool statusError_ = false;

    QWidget* cPanelTop_ = nullptr;
    TPictureButton* cImageNew_ = nullptr;
    TPictureButton* cImageOpen_ = nullptr;
    TPictureButton* cImageSave_ = nullptr;
    TPictureButton* cImageClose_ = nullptr;
    QToolButton* cSpeedButtonHelp_ = nullptr;
    QWidget* cToolBarMain_ = nullptr;
    std::array<QToolButton*, 12> toolButtons_{};
    TEditorMemo* cMemoMain_ = nullptr;
    QTextBrowser* cHTMLViewerHelp_ = nullptr;
    QWidget* cPanelHelpClose_ = nullptr;
    TPictureButton* cImageHelpClose_ = nullptr;
    QLabel* cPanelStatus_ = nullptr;
    TSavePanel* cPanelSave_ = nullptr;

    // Each item of the context menu with the rule that enables it when the menu opens.
    struct ContextItem {
        QAction* action;
        std::function<bool()> enabled;
    };
    QMenu* cPopupMenuMain_ = nullptr;
    std::vector<ContextItem> contextItems_;
    QMenu* cAdvPopupMenuQuestion_ = nullptr;
    QMenu* cAdvPopupMenuSettings_ = nullptr;
    QMenu* cAdvPopupMenuEditorSettings_ = nullptr;
    QAction* wordWrapItem_ = nullptr;
    QActionGroup* fontSizeItems_ = nullptr;
};

}  // namespace quilmar
