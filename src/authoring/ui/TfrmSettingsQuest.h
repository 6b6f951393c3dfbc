#pragma once

#include "authoring/QuestionParametersForm.h"
#include "authoring/ui/TParameterDialog.h"

#include <array>
#include <functional>
#include <optional>
#include <vector>

class QLineEdit;
class QPlainTextEdit;

namespace quilmar {

class PromptService;
class TPictureButton;
class TPictureCheck;

// The question parameters dialog: the attached file and text, the answer layout variant, the
// captions of fact and range questions, letter case, several right answers and the notes of
// the question on the editor's form. Each showing starts from the parameters and notes it is
// given; Done hands back the rebuilt ones, Cancel nothing.
class TfrmSettingsQuest final : public TParameterDialog {
    Q_OBJECT

public:
    // Asks the author for an attachment, starting from the box's text; the new text of the
    // box, or nothing when the author chose none.
    using AttachmentPicker =
        std::function<std::optional<QString>(AttachmentBox box, const QString& boxText)>;

    TfrmSettingsQuest(TTheme& theme, PromptService& prompts, QWidget* parent = nullptr);

    // The browse buttons ask the picker; without one they are disabled.
    void setAttachmentPicker(AttachmentPicker picker);

    // Shows the dialog modally over the question's parameters and notes; testFolder (empty
    // for a test never saved) is where relative attachment names are found.
    std::optional<QuestionOptions> edit(const QuestionOptions& current, const QString& testFolder);

    // The steps of edit, for callers and tests that drive the dialog themselves.
    void prepare(const QuestionOptions& current, const QString& testFolder);
    const std::optional<QuestionOptions>& result() const { return result_; }

    // Keeps the rebuilt parameters and notes and closes, unless a box holds a text the test
    // file would read back as something else: that is said and the dialog stays.
    void doneClicked() override;

protected:
    void focusFirstBox() override;

private:
    struct RadioPair {
        TPictureCheck* first;
        TPictureCheck* second;
        PairChoice QuestionParameterFields::*choice;
    };
    struct RadioRow {
        const char* labelName;
        QString label;
        std::array<const char*, 4> names;  // first picture and caption, second ones
        std::array<QString, 2> captions;
        PairChoice QuestionParameterFields::*choice;
        const char* footnoteName;  // none for a row without a footnote
        QString footnote;
    };
    struct AttachmentRowNames {
        const char* label;
        const char* box;
        const char* button;
    };

    // Each section from its top; the top of what follows comes back.
    int createAttachmentSection(int top);
    int createLayoutSection(int top);
    int createCaptionSections(int top);
    int createAnswerSection(int top);
    void createFooter(int top);
    // The heading with its line; the top of the section's first row comes back.
    int addHeading(int top, const char* name, const QString& text, int lines = 1);
    QLineEdit* addRowBox(int top, const char* labelName, const QString& label, const char* boxName,
                         int boxRight);
    QLineEdit* addAttachmentRow(int top, AttachmentBox box, const AttachmentRowNames& names,
                                const QString& label);
    void addRadioPair(int top, const RadioRow& row);

    void browse(AttachmentBox box);
    QLineEdit* attachmentBox(AttachmentBox box) const;
    QuestionParameterFields fields() const;
    bool textFileExists(const QByteArray& name) const;
    void showFields(const QuestionParameterFields& fields);

    PromptService& prompts_;
    AttachmentPicker picker_;
    QString testFolder_;
    std::optional<QuestionOptions> result_;
    std::vector<RadioPair> radioPairs_;
    std::vector<TPictureButton*> browseButtons_;

    QLineEdit* cEditFileOther_ = nullptr;
    QLineEdit* cEditFileText_ = nullptr;
    QPlainTextEdit* cMemoText_ = nullptr;
    QLineEdit* cEditTrue_ = nullptr;
    QLineEdit* cEditFalse_ = nullptr;
    QLineEdit* cEditFrom_ = nullptr;
    QLineEdit* cEditTo_ = nullptr;
    QPlainTextEdit* cMemoNote_ = nullptr;
};

}  // namespace quilmar
