#pragma once

#include <QWidget>

class QLabel;

namespace quilmar {

class TLocalTextBrowser;
class TPictureButton;
class ThemeFolder;

// The prompt bubble: the right answer over the question, in the theme's bubble picture. It has
// no background of its own, so the window shows through the picture's transparent parts; a
// mouse release on the bubble, its text or its close button hides it.
class TcFrameToolTip : public QWidget {
    Q_OBJECT

public:
    static constexpr int kWidth = 473;
    static constexpr int kHeight = 204;

    explicit TcFrameToolTip(const ThemeFolder& folder, QWidget* parent = nullptr);

    // Shows the one-line HTML prompt in front of its siblings.
    void showPrompt(const QString& html);
    // Shows the prompt, or hides the bubble when it is already shown.
    void togglePrompt(const QString& html);

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLabel* cImageToolTip_ = nullptr;
    TPictureButton* cImageClose_ = nullptr;
    TLocalTextBrowser* cHTMLViewerToolTip_ = nullptr;
};

}  // namespace quilmar
