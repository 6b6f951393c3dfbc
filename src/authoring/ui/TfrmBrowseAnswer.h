#pragma once

#include <QDialog>

#include <optional>

class QPlainTextEdit;

namespace quilmar {

class TTheme;

// The answer text dialog: one answer (or matching variant) of the question on the form in a
// larger box. Enter in the box is Done, Escape is Cancel.
class TfrmBrowseAnswer final : public QDialog {
    Q_OBJECT

public:
    explicit TfrmBrowseAnswer(TTheme& theme, QWidget* parent = nullptr);

    // Shows the dialog modally with the field's text, the caret at its end; the edited text
    // after Done, as one line, or nothing after Cancel.
    std::optional<QString> edit(const QString& text);

    void done();
    void cancel();

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPlainTextEdit* cMemoAnswer_ = nullptr;
    std::optional<QString> edited_;
};

}  // namespace quilmar
