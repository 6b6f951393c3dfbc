/*
 * A modal dialog that edits one answer text in a larger memo. edit() clears the last result, loads
 * the text with the caret at its end and runs exec. done() stores the memo's text through
 * OneLineAnswer and accepts; cancel() rejects and leaves the result empty, so edit returns
 * nothing. The memo's event filter maps Enter to done() and Esc to cancel(), and the dialog
 * centres on its parent each time it is shown.
 */
#include "authoring/ui/TfrmBrowseAnswer.h"

#include "authoring/AttachmentPicking.h"
#include "authoring/ui/DialogControls.h"
#include "widgets/Theme.h"
#include "widgets/WindowPlacement.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>

namespace quilmar {
namespace {

constexpr QSize kClientSize(505, 160);
constexpr QRect kTopText(8, 8, 489, 16);
constexpr QRect kMemo(8, 28, 489, 89);
constexpr QPoint kDoneButton(8, 127);
constexpr QPoint kCancelButton(397, 127);

}  // namespace

TfrmBrowseAnswer::TfrmBrowseAnswer(TTheme& theme, QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmBrowseAnswer"));
    setWindowTitle(QStringLiteral("Редактирование текста ответа"));
    setModal(true);
    setFixedSize(kClientSize);

    auto* topText = new QLabel(
        QStringLiteral("В следующем поле отредактируйте текст ответа на текущей вопрос:"), this);
    topText->setObjectName(QStringLiteral("cLabelTop"));
    topText->setGeometry(kTopText);

    cMemoAnswer_ = new QPlainTextEdit(this);
    cMemoAnswer_->setObjectName(QStringLiteral("cMemoAnswer"));
    cMemoAnswer_->setAccessibleName(QStringLiteral("Текст ответа"));
    cMemoAnswer_->setGeometry(kMemo);
    // No wrapping, so each text line stays on one row of the box; the horizontal scroll bar is
    // turned off.
    cMemoAnswer_->setLineWrapMode(QPlainTextEdit::NoWrap);
    cMemoAnswer_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    cMemoAnswer_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Tab leaves the memo rather than typing a tab character.
    cMemoAnswer_->setTabChangesFocus(true);
    cMemoAnswer_->installEventFilter(this);
    SetThemeRole(cMemoAnswer_, ThemeRole::TextBox);

    connect(AddDialogButton(this, theme.folder(), "done_s", "cImageDone", kDoneButton),
            &TPictureButton::clicked, this, &TfrmBrowseAnswer::done);
    connect(AddDialogButton(this, theme.folder(), "cansel_s", "cImageCancel", kCancelButton),
            &TPictureButton::clicked, this, &TfrmBrowseAnswer::cancel);
    theme.registerWindow(this);
}

std::optional<QString> TfrmBrowseAnswer::edit(const QString& text) {
    // Without the reset, a Cancel after an earlier Done would return that Done's text.
    edited_.reset();
    cMemoAnswer_->setPlainText(text);
    cMemoAnswer_->moveCursor(QTextCursor::End);
    exec();
    return edited_;
}

void TfrmBrowseAnswer::done() {
    // edited_ is set before accept(), so it already holds the text when exec() returns in edit().
    edited_ = OneLineAnswer(cMemoAnswer_->toPlainText());
    accept();
}

void TfrmBrowseAnswer::cancel() { reject(); }

void TfrmBrowseAnswer::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Centred on every show, with the focus put into the memo so typing goes there at once.
    CentreWindow(*this, parentWidget());
    cMemoAnswer_->setFocus();
}

bool TfrmBrowseAnswer::eventFilter(QObject* watched, QEvent* event) {
    if (watched == cMemoAnswer_ && event->type() == QEvent::KeyPress) {
        const auto& key = *static_cast<QKeyEvent*>(event);
        // Consumed here, so Enter never puts a line break into the memo and always ends the dialog
        // with Done.
        if (IsEnterKey(key)) {
            done();
            return true;
        }
        // Handled explicitly so Esc always goes through cancel().
        if (key.key() == Qt::Key_Escape) {
            cancel();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

}  // namespace quilmar
