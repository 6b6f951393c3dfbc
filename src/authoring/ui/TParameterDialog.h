#pragma once

#include <QByteArray>
#include <QDialog>

class QLabel;
class QLineEdit;
class QPlainTextEdit;

namespace quilmar {

class TPictureButton;
class TTheme;
class ThemeFolder;

// What the test and question parameter dialogs share: a fixed-size modal window with a close
// box only, the green title strip, green section lines, Done and Cancel as theme pictures,
// Enter in a one-line box as Done and Escape as Cancel (closing the window is Cancel too).
class TParameterDialog : public QDialog {
    Q_OBJECT

public:
    // Done: the subclass checks and keeps what the boxes hold, and closes when it may.
    virtual void doneClicked() = 0;
    void cancelClicked() { reject(); }

    void setVisible(bool visible) override;

protected:
    TParameterDialog(TTheme& theme, const QString& caption, const QString& title, int clientWidth,
                     QWidget* parent);

    const ThemeFolder& folder() const;
    // Where typing starts when the window opens.
    virtual void focusFirstBox() = 0;

    static void makeBold(QLabel& label);
    QLabel* addLabel(const char* objectName, const QString& text, const QRect& geometry);
    // A label for small print, wrapped within its box.
    QLabel* addNote(const char* objectName, const QString& text, const QRect& geometry);
    QLineEdit* addLineEdit(const char* objectName, const QRect& geometry, int maxLength = 0);
    QPlainTextEdit* addMemo(const char* objectName, const QRect& geometry);
    // A green line across the window at this height.
    void addSectionLine(const char* objectName, int top);
    // Done at the left and Cancel at the right, at this height; the window ends under them.
    void addButtons(int top);

    // A memo's lines as a test's text holds them: Windows-1251 with CR LF between lines.
    static QByteArray memoText(const QPlainTextEdit& memo);
    static void showMemoText(QPlainTextEdit& memo, const QByteArray& text);
    static QByteArray boxText(const QLineEdit& box);

    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void createTitleStrip(const QString& title);

    TTheme& theme_;
};

}  // namespace quilmar
