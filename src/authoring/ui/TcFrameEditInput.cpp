/*
 * Lays out the typed-answer form: a wrapping header, a memo for the right answers below it and a
 * footnote pinned to the bottom edge. Reading joins the memo's lines with CR LF and converts them
 * through ByteForm; filling turns the stored bytes back from CP1251. setHeader lays the form out
 * again, since a longer header pushes the memo's top down.
 */
#include "authoring/ui/TcFrameEditInput.h"

#include "base/Cp1251.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QTextBlock>

namespace quilmar {
namespace {

constexpr int kSpacing = 3;
constexpr int kFootHeight = 17;
constexpr int kFootFromBottom = 4;

const QString kLineBreak = QStringLiteral("\r\n");

// The memo's text with every line break as CR LF, the way a test's texts break lines.
QString typedLines(const QPlainTextEdit& memo) {
    QStringList lines;
    for (QTextBlock block = memo.document()->firstBlock(); block.isValid(); block = block.next()) {
        // Line separators inside one block, as pasted text may carry, also become CR LF, so a memo
        // showing "a" and "b" on two lines reads as "a\r\nb".
        lines.append(block.text().replace(QChar::LineSeparator, kLineBreak));
    }
    return lines.join(kLineBreak);
}

}  // namespace

TcFrameEditInput::TcFrameEditInput(const ThemeFolder& theme, QWidget* parent)
    : TcEditFrame(theme, InputFrameHeader(QuestionKind::Input), parent),
      cMemoAnswer_(addMemoField(QStringLiteral("cMemoAnswer"))),
      cLabelFoot_(addLabel(QStringLiteral("cLabelFoot"), InputFrameFootnote())) {
    // The headers of range and belong are longer than a line.
    header().setWordWrap(true);
    cMemoAnswer_->setAccessibleName(QStringLiteral("Верные ответы"));
}

void TcFrameEditInput::setHeader(const QString& text) {
    header().setText(text);
    layoutControls();
}

void TcFrameEditInput::fillFields(const FrameFields& fields) {
    cMemoAnswer_->setPlainText(FromCp1251(fields.inputAnswer));
}

void TcFrameEditInput::readFields(FrameFields& fields, ByteForm& bytes) const {
    fields.inputAnswer = bytes(typedLines(*cMemoAnswer_));
}

void TcFrameEditInput::layoutControls() {
    QLabel& label = header();
    // The height the wrapped text needs at the current width, so the number of header lines
    // decides where the memo starts.
    label.resize(label.width(), label.heightForWidth(label.width()));
    // bottom() is top + height - 1, hence the + 1; a 17-high header at top 4 ends at 20 and the
    // memo starts at 24.
    const int memoTop = label.geometry().bottom() + 1 + kSpacing;
    // In the 145-high frame the footnote starts at 145 - 4 - 17 = 124, so below a 17-high header
    // the memo is 124 - 3 - 24 = 97 high.
    const int footTop = height() - kFootFromBottom - kFootHeight;
    const int textWidth = width() - 2 * kLeft;
    cMemoAnswer_->setGeometry(kLeft, memoTop, textWidth, footTop - kSpacing - memoTop);
    cLabelFoot_->setGeometry(kLeft, footTop, textWidth, kFootHeight);
}

}  // namespace quilmar
