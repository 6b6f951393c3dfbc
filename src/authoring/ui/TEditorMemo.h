#pragma once

#include <QPlainTextEdit>
#include <QStringList>

namespace quilmar {

// The text memo of the text-mode editor, with its line-number gutter (cGutterMain) on the
// left. Lines are the memo's paragraphs: word wrap changes only how they are shown, and the
// gutter numbers them as the test file will hold them.
class TEditorMemo final : public QPlainTextEdit {
    Q_OBJECT

public:
    // The gutter is this wide unless the numbers of a long text need more room.
    static constexpr int kGutterWidth = 32;

    explicit TEditorMemo(QWidget* parent = nullptr);

    QWidget* gutter() const { return gutter_; }
    // The text's lines, each as the memo holds it.
    QStringList lines() const;
    bool isTextEmpty() const { return document()->isEmpty(); }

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
    int gutterWidth() const;
    void fitGutter();

    QWidget* gutter_ = nullptr;
};

}  // namespace quilmar
