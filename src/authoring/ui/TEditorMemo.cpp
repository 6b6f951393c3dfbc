#include "authoring/ui/TEditorMemo.h"

#include "authoring/ui/TTestHighlighter.h"
#include "widgets/Theme.h"

#include <QKeyEvent>
#include <QPainter>
#include <QScopedValueRollback>
#include <QTextBlock>

#include <algorithm>

namespace quilmar {

// Paints the line numbers of the memo it belongs to.
class TLineGutter final : public QWidget {
public:
    explicit TLineGutter(TEditorMemo& memo) : QWidget(&memo), memo_(memo) {
        setObjectName(QStringLiteral("cGutterMain"));
    }

protected:
    void paintEvent(QPaintEvent* event) override { memo_.paintGutter(event); }

private:
    TEditorMemo& memo_;
};

namespace {

constexpr int kNumberMargin = 4;

// A final empty line is where the next line would go, not a line of the test.
bool isNumbered(const QTextBlock& block) { return block.next().isValid() || block.length() > 1; }

bool isLineBreakKey(const QKeyEvent& event) {
    return event.key() == Qt::Key_Return || event.key() == Qt::Key_Enter;
}

}  // namespace

TEditorMemo::TEditorMemo(QWidget* parent) : QPlainTextEdit(parent) {
    // Scroll bars that come and go would change the width of the text, and with it lay out
    // every line of a long text again.
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    highlighter_ = new TTestHighlighter(document());
    gutter_ = new TLineGutter(*this);
    connect(this, &QPlainTextEdit::updateRequest, this, &TEditorMemo::followViewport);
    connect(this, &QPlainTextEdit::blockCountChanged, this, [this](int lineCount) {
        if (!settingText_) {
            fitGutter(lineCount);
        }
    });
    fitGutter(blockCount());
}

void TEditorMemo::setText(const QString& text) {
    const QScopedValueRollback settingText(settingText_, true);
    // A wider or narrower gutter changes the width of the text, which lays out every line
    // again, so it is fitted while the memo is empty.
    clear();
    fitGutter(static_cast<int>(text.count(u'\n')) + 1);
    document()->setPlainText(text);
    // The count above is exact while "\n" is the text's only line break; refitting for the
    // count the memo holds costs nothing when the two agree.
    fitGutter(blockCount());
}

void TEditorMemo::setMarkupColours(const MarkupColours& colours) {
    highlighter_->setColours(colours);
    gutter_->update();
}

QStringList TEditorMemo::lines() const {
    QStringList result;
    result.reserve(blockCount());
    for (QTextBlock block = document()->firstBlock(); block.isValid(); block = block.next()) {
        result.append(block.text());
    }
    return result;
}

void TEditorMemo::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        // The window closes on Escape.
        event->ignore();
        return;
    }
    if (event->key() == Qt::Key_L && event->modifiers() == Qt::ControlModifier) {
        textCursor().removeSelectedText();
        return;
    }
    if (event->matches(QKeySequence::Paste)) {
        emit pasteKeyPressed();
    }
    if (isLineBreakKey(*event) && event->modifiers().testFlag(Qt::ShiftModifier)) {
        // A line break inside a line could not be written to a test file: Shift+Enter starts
        // a new line like Enter.
        QKeyEvent plain(event->type(), event->key(), event->modifiers() & ~Qt::ShiftModifier,
                        event->text(), event->isAutoRepeat(), event->count());
        QPlainTextEdit::keyPressEvent(&plain);
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}

void TEditorMemo::resizeEvent(QResizeEvent* event) {
    QPlainTextEdit::resizeEvent(event);
    // Only placed: a resize comes also from the margin set in fitGutter, and inside setText
    // the line count is still the emptied memo's.
    placeGutter();
}

void TEditorMemo::changeEvent(QEvent* event) {
    QPlainTextEdit::changeEvent(event);
    if (event->type() == QEvent::FontChange) {
        fitGutter(blockCount());
    }
}

int TEditorMemo::gutterWidth(int lineCount) const {
    const int numbers = fontMetrics().horizontalAdvance(QString::number(lineCount));
    return std::max(kGutterWidth, numbers + 2 * kNumberMargin);
}

void TEditorMemo::fitGutter(int lineCount) {
    const int width = gutterWidth(lineCount);
    if (viewportMargins().left() != width) {
        setViewportMargins(width, 0, 0, 0);
    }
    placeGutter();
}

void TEditorMemo::placeGutter() {
    const QRect area = contentsRect();
    gutter_->setGeometry(area.left(), area.top(), viewportMargins().left(), area.height());
}

void TEditorMemo::followViewport(const QRect& rect, int dy) {
    if (dy != 0) {
        gutter_->scroll(0, dy);
        return;
    }
    gutter_->update(0, rect.y(), gutter_->width(), rect.height());
}

void TEditorMemo::paintGutter(QPaintEvent* event) {
    QPainter painter(gutter_);
    const MarkupColours& colours = highlighter_->colours();
    painter.fillRect(event->rect(), RgbQColor(colours.gutterBackground));
    painter.setPen(RgbQColor(colours.gutterNumbers));
    painter.setFont(font());
    const int lineHeight = fontMetrics().height();
    QTextBlock block = firstVisibleBlock();
    qreal top = blockBoundingGeometry(block).translated(contentOffset()).top();
    while (block.isValid() && top <= event->rect().bottom()) {
        const qreal bottom = top + blockBoundingRect(block).height();
        if (block.isVisible() && bottom >= event->rect().top() && isNumbered(block)) {
            painter.drawText(0, qRound(top), gutter_->width() - kNumberMargin, lineHeight,
                             Qt::AlignRight, QString::number(block.blockNumber() + 1));
        }
        block = block.next();
        top = bottom;
    }
}

}  // namespace quilmar
