#pragma once

#include "authoring/SimpleEditorSession.h"
#include "content/Markup.h"
#include "settings/ui/PasswordWindows.h"
#include "widgets/TEscapeWindow.h"

#include <array>
#include <optional>

class QLabel;
class QLineEdit;
class QListView;
class QMouseEvent;
class QPlainTextEdit;
class QToolButton;

namespace quilmar {

class EditorNavigator;
class PromptService;
class TPictureButton;
class TSavePanel;
class TTheme;
class TcEditFrame;
class TcFrameEditInput;
class TfrmBrowseAnswer;
class TfrmBrowseFile;
class TfrmBrowseImage;
class TfrmSettingsQuest;
class TfrmSettingsTest;
enum class AttachmentBox;
struct AppContext;

// The form-based editor: the test in slot 0 as a list of questions, the shown question's
// text, picture and answers on forms, one form per answer layout. Every command changes the
// slot at once; saving writes the slot as a text test.
class TfrmEditAutomatic final : public TEscapeWindow, public TestFileOpener {
    Q_OBJECT

public:
    TfrmEditAutomatic(AppContext& context, TTheme& theme, PromptService& prompts,
                      EditorNavigator& navigator, QWidget* parent = nullptr);
    ~TfrmEditAutomatic() override;

    // A test to open (password step included) when the window is next shown; the program
    // passes the one named on its command line.
    void setStartFile(const QString& path) { startFile_ = path; }

    // The header's commands; New, Open and Close ask about unsaved work first.
    void NewTestCommand();
    void openWithDialog();
    void OpenTestFile(const QString& path) override;
    // True when the test was written.
    bool SaveTest();

    // The question area's commands.
    void NewQuestion();
    void chooseKind(QuestionKind kind);
    void closeKindPanel();
    // True when the form was stored into the slot: into the row it was taken from, or as a new
    // question.
    bool StoreForm();
    void RemoveQuestion();
    void MoveUp();
    void MoveDown();
    // What the preview shows for the picture name on the form.
    void RefreshPreview();
    // The save timer's handler.
    void hideSavePanel();

    const SimpleEditorSession& session() const { return session_; }

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void createTopBar();
    void createListArea();
    void createQuestionArea();
    void createPreview();
    void createFrames();
    void createKindPanel();
    // The parameter dialogs and the pickers, made after the window's own controls so that a
    // control's name finds the window's control before a dialog's namesake.
    void createDialogs();
    void layoutControls();

    // Algorithm of a new test without prompts.
    void NewTest();
    // The form without a question: nothing selected, fields and preview empty.
    void resetForm();
    void setKindPanelShown(bool shown);
    void showFrameOf(QuestionKind kind);
    void showKindTile(QuestionKind kind);
    void setEditingExisting(bool existing);
    // The question at row onto the form; no prompt.
    void showQuestion(int row);
    // Asks about the question on the form before a click in the list takes another one; false
    // keeps the click from the list.
    bool mayTakeClickedQuestion(const QMouseEvent& click);
    // The arrow keys take another question.
    void listCurrentChanged(int row);
    void selectRow(int row);
    int selectedRow() const;
    std::optional<QuestionForm> readForm();
    // Asked before the form is left: true when the command may go on.
    bool mayLeaveQuestion();
    // Asked before the test is replaced or the window closes: true when it may go on.
    bool mayLeaveTest();
    void updateTotal();
    void setCaption();
    QString testFolder() const;
    void showPreviewText(const QString& text);

    // The dialogs: each writes back only when it closes with Done.
    void editTestParameters();
    void editQuestionParameters();
    void browseImage();
    // The answer text dialog for answer field N of the question's kind, numbered as the forms
    // number them: 1 to 5 the answers, 6 to 10 the matching form's right-hand fields.
    void editAnswerText(int answerField);
    // The question parameters' browse buttons: the file picker for the box.
    std::optional<QString> chooseAttachment(AttachmentBox box, const QString& boxText);
    // A dialog's text into a field of the form: the field takes the focus with the caret at
    // its end, and the question counts as changed.
    void takeIntoField(QLineEdit& field, const QString& text);
    void closeDialogs();

    AppContext& context_;
    TTheme& theme_;
    PromptService& prompts_;
    EditorNavigator& navigator_;
    SimpleEditorSession session_;
    QString startFile_;
    // Set while the window fills the fields itself rather than the author typing.
    bool filling_ = false;
    bool kindPanelShown_ = false;
    bool previewShown_ = false;

    QWidget* cPanelTop_ = nullptr;
    QLineEdit* cEditNameTest_ = nullptr;
    TPictureButton* cImageNew_ = nullptr;
    TPictureButton* cImageOpen_ = nullptr;
    TPictureButton* cImageSave_ = nullptr;
    TPictureButton* cImageClose_ = nullptr;
    QToolButton* cSpeedButtonHelp_ = nullptr;

    QWidget* questionArea_ = nullptr;
    QLabel* cLabelList_ = nullptr;
    QListView* cListQuestion_ = nullptr;
    QLabel* cLabelTotal_ = nullptr;
    TPictureButton* cImageDown_ = nullptr;
    TPictureButton* cImageUp_ = nullptr;
    TPictureButton* cImageSettingsTest_ = nullptr;
    QLabel* cLabelQuestion_ = nullptr;
    QPlainTextEdit* cMemoQuestion_ = nullptr;
    QLabel* cImageCurrentQuestion_ = nullptr;
    TPictureButton* cImageClear_ = nullptr;
    TPictureButton* cImageAdd_ = nullptr;
    TPictureButton* cImageRem_ = nullptr;
    TPictureButton* cImageSettingsQuest_ = nullptr;
    QLabel* cLabelImage_ = nullptr;
    QLineEdit* cEditImage_ = nullptr;
    TPictureButton* cImageBrowse_ = nullptr;
    QWidget* cPanelImage_ = nullptr;
    QLabel* cPaintBox_ = nullptr;
    QLabel* cLabelSupported_ = nullptr;
    std::array<TcEditFrame*, 6> frames_{};
    TcFrameEditInput* cFrameEditInput_ = nullptr;

    QWidget* cPanelNewQuestion_ = nullptr;
    std::array<TPictureButton*, kQuestionKindCount> kindTiles_{};
    TPictureButton* cImageNewQuestionClose_ = nullptr;
    TSavePanel* cPanelSave_ = nullptr;

    TfrmSettingsTest* frmSettingsTest_ = nullptr;
    TfrmSettingsQuest* frmSettingsQuest_ = nullptr;
    TfrmBrowseFile* frmBrowseFile_ = nullptr;
    TfrmBrowseImage* frmBrowseImage_ = nullptr;
    TfrmBrowseAnswer* frmBrowseAnswer_ = nullptr;
};

}  // namespace quilmar
