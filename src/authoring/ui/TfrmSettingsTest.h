#pragma once

#include "authoring/ui/TParameterDialog.h"
#include "content/TestParameters.h"

#include <optional>

class QLineEdit;
class QPlainTextEdit;

namespace quilmar {

class PromptService;
struct TestParameterFields;

// The test parameters dialog: group, time limit, picture enlargement, number of questions
// drawn at random and description of one test, with the version shown. Each showing starts
// from the header it is given; Done hands back the new header, Cancel nothing.
class TfrmSettingsTest final : public TParameterDialog {
    Q_OBJECT

public:
    // programVersion: shown for a test whose header names none.
    TfrmSettingsTest(TTheme& theme, PromptService& prompts, QByteArray programVersion,
                     QWidget* parent = nullptr);

    // Shows the dialog modally over the header; the header Done stored, or nothing after
    // Cancel.
    std::optional<TestHeader> edit(const TestHeader& header);

    // The steps of edit, for callers and tests that drive the dialog themselves.
    void prepare(const TestHeader& header);
    const std::optional<TestHeader>& result() const { return result_; }

    // Refuses with a message (the dialog stays open, empty number boxes now reading 0) or
    // keeps the new header and closes.
    void doneClicked() override;

protected:
    void focusFirstBox() override;

private:
    void createControls();
    void addNumberRow(int row, const char* labelName, const QString& label, QLineEdit*& box,
                      const char* boxName, int maxLength, const char* hintName,
                      const QString& hint);
    TestParameterFields fields() const;
    void showFields(const TestParameterFields& fields);
    // Done's check leaves the boxes it emptied reading 0, the others as typed.
    void showNumbers(const TestParameterFields& fields);
    void colourVersionBox();

    PromptService& prompts_;
    QByteArray programVersion_;
    TestHeader shown_;
    std::optional<TestHeader> result_;

    QLineEdit* cEditVersion_ = nullptr;
    QLineEdit* cEditGroup_ = nullptr;
    QLineEdit* cEditHour_ = nullptr;
    QLineEdit* cEditMin_ = nullptr;
    QLineEdit* cEditSec_ = nullptr;
    QLineEdit* cEditEnlarge_ = nullptr;
    QLineEdit* cEditSelect_ = nullptr;
    QPlainTextEdit* cMemoDescription_ = nullptr;
};

}  // namespace quilmar
