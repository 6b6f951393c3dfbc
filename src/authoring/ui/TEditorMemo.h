#pragma once

#include "settings/MarkupColours.h"

#include <QPlainTextEdit>
#include <QStringList>

namespace quilmar {

class TTestHighlighter;

// The text memo of the text-mode editor: the markup coloured, with its line-number gutter
// (cGutterMain) on the left. Lines are the memo's paragraphs: word wrap changes only how they
// are shown, and the gutter numbers them as the test file will hold them.
class TEditorMemo final : public QPlainTextEdit {
    Q_OBJECT

public:
    // The gutter is this wide unless the numbers of a long text need more room.
    static constexpr int kGutterWidth = 32;

    explicit TEditorMemo(QWidget* parent = nullptr);

    QWidget* gutter() const { return gutter_; }
    TTestHighlighter& highlighter() const { return *highlighter_; }
    // Replaces the text in one step.
    void setText(const QString& text);
    // The text's lines, each as the memo holds it.
    QStringList lines() const;
    bool isTextEmpty() const { return document()->isEmpty(); }
    // The markup and the gutter in the colours that read on the memo's background.
    void setMarkupColours(const MarkupColours& colours);

signals:
    // The paste key was pressed; the paste itself follows.
    void pasteKeyPressed();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    friend class TLineGutter;
    void paintGutter(QPaintEvent* event);
    void followViewport(const QRect& rect, int dy);
    int gutterWidth(int lineCount) const;
    // Widening the gutter narrows the text, which lays out every line again, so a text about
    // to be set gets room for its numbers first.
    void fitGutter(int lineCount);
    // The gutter fills the margin left of the text, so the two never disagree.
    void placeGutter();

    QWidget* gutter_ = nullptr;
    TTestHighlighter* highlighter_ = nullptr;
    bool settingText_ = false;
};

}  // namespace quilmar
