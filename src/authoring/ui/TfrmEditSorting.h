#pragma once

#include "authoring/SorterSession.h"
#include "widgets/TEscapeWindow.h"

#include <array>

class QLabel;
class QLineEdit;
class QListView;
class QPlainTextEdit;
class QTimer;
class QToolButton;

namespace quilmar {

class PromptService;
class TPictureButton;
class TSavePanel;
class TTheme;
class TfrmSettingsTest;
struct AppContext;

// The question sorter: two tests side by side (slots 1 and 2), whose questions are reordered,
// removed and moved from one test to the other, and each test saved. It never edits a
// question.
class TfrmEditSorting final : public TEscapeWindow {
    Q_OBJECT

public:
    TfrmEditSorting(AppContext& context, TTheme& theme, PromptService& prompts,
                    QWidget* parent = nullptr);
    ~TfrmEditSorting() override;

    // A side's commands; New and Open ask about the side's unsaved questions first.
    void NewSide(SorterSideId side);
    void OpenSide(SorterSideId side);
    // True when the side was written.
    bool SaveSide(SorterSideId side);
    void EditTestParameters(SorterSideId side);
    void MoveUp(SorterSideId side);
    void MoveDown(SorterSideId side);
    void RemoveQuestion(SorterSideId side);
    // Moves the selected question of a side to the end of the other test.
    void MoveToOtherSide(SorterSideId from);

    const SorterSession& session() const { return session_; }

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The controls of one side, named with its number.
    struct SideControls {
        QLabel* cLabelNameTest = nullptr;
        QLineEdit* cEditNameTest = nullptr;
        TPictureButton* cImageNew = nullptr;
        TPictureButton* cImageOpen = nullptr;
        TPictureButton* cImageSave = nullptr;
        TPictureButton* cImageSettings = nullptr;
        QListView* cListQuestion = nullptr;
        QLabel* cLabelTotal = nullptr;
        TPictureButton* cImageDown = nullptr;
        TPictureButton* cImageUp = nullptr;
        TPictureButton* cImageRem = nullptr;
        QPlainTextEdit* cMemoQuestion = nullptr;
        QWidget* cPanelImage = nullptr;
        QLabel* cPaintBox = nullptr;
        QLabel* cLabelSupported = nullptr;
        TSavePanel* cPanelSave = nullptr;
        bool previewShown = false;
    };

    void createTopBar();
    void createSide(SorterSideId id);
    void createPreview(SideControls& side, const QString& number);
    void layoutControls();
    void layoutSide(SorterSideId id, int a);

    SideControls& controls(SorterSideId id) { return sides_[static_cast<std::size_t>(id)]; }
    SorterSide& sideOf(SorterSideId id) { return session_.side(id); }

    // Asked before New or Open replaces a side: true when the command may go on.
    bool mayReplaceSide(SorterSideId id);
    SaveChoice askAboutSide(SorterSideId id);
    // A new test on the side, without asking.
    void clearSide(SorterSideId id);
    int selectedRow(SorterSideId id) const;
    void selectRow(SorterSideId id, int row);
    // The memo and preview of the selected question, or empty ones without a selection.
    void showSelected(SorterSideId id);
    // The side's selection, memo and preview emptied.
    void clearSelection(SorterSideId id);
    void showPreview(SorterSideId id, int row);
    void updateTotal(SorterSideId id);

    AppContext& context_;
    TTheme& theme_;
    PromptService& prompts_;
    SorterSession session_;
    std::array<SideControls, 2> sides_;
    // Set while the window changes a list itself.
    bool filling_ = false;

    QWidget* cPanelTop_ = nullptr;
    TPictureButton* cImageAhead_ = nullptr;
    TPictureButton* cImageAback_ = nullptr;
    TPictureButton* cImageClose_ = nullptr;
    QToolButton* cSpeedButtonHelp_ = nullptr;
    QTimer* cTimerSave_ = nullptr;
    TfrmSettingsTest* settingsTest_ = nullptr;
};

}  // namespace quilmar
