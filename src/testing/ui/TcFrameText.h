#pragma once

#include "testing/QuestionAttachments.h"

#include <QByteArray>
#include <QWidget>

#include <functional>

class QFrame;
class QLabel;
class QPlainTextEdit;

namespace quilmar {

struct AppSettings;
class TClickLabel;
class TLocalTextBrowser;
class TPictureButton;
class TTheme;
class ThemeFolder;

// The attached text or the full question text over the question frames, with the font size
// control of the attached texts. Closing it saves the settings, which keeps the chosen size.
class TcFrameText : public QWidget {
    Q_OBJECT

public:
    // Larger text files are not shown.
    static constexpr qint64 kMaxTextBytes = 16 * 1024 * 1024;

    TcFrameText(const ThemeFolder& folder, const TTheme& theme, AppSettings& settings,
                std::function<void()> saveSettings, QWidget* parent = nullptr);

    // Kind None: pathOrText is the Windows-1251 text itself, line breaks already CR LF.
    // Txt, Htm: pathOrText is the file's path in Windows-1251. A file that cannot be read
    // shows an empty viewer.
    void showText(const QByteArray& pathOrText, TextAttachmentKind kind);
    void closeText();
    bool isOpen() const { return open_; }
    // Escape there closes the text; anywhere else it is the window's.
    bool hasPlainTextFocus() const;

    // Caption and sizes from the setting, as the testing window does when it is shown.
    void applyFontSizeSetting();

signals:
    // The frame was closed; the testing window forgets that the question text was open.
    void closed();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildHeader(const ThemeFolder& folder);
    void buildViewers();
    void showPlainText(const QString& text);
    void showHtmlFile(const QString& path);
    void setViewersEnabled(bool enabled);
    void stepFontSize(int steps);
    void showFontSize(int stepIndex);
    int shownStepIndex() const;
    void layoutControls();

    const TTheme& theme_;
    AppSettings& settings_;
    std::function<void()> saveSettings_;
    bool open_ = false;
    TPictureButton* cImageClose_ = nullptr;
    TClickLabel* cImageFontSizePlus_ = nullptr;
    TClickLabel* cImageFontSizeMinus_ = nullptr;
    QLabel* cLabelFontSize_ = nullptr;
    QFrame* topLine_ = nullptr;
    QFrame* headerLine_ = nullptr;
    QPlainTextEdit* cRichEditText_ = nullptr;
    TLocalTextBrowser* cHTMLViewerText_ = nullptr;
};

}  // namespace quilmar
