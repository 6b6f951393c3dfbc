#pragma once

#include "widgets/AccessibleControl.h"

#include <QByteArray>
#include <QWidget>

#include <array>
#include <optional>

class QLabel;

namespace quilmar {

class TestFrameHost;

// The characters the entry frames understand besides typed text.
inline constexpr char kBackspace = '\b';
inline constexpr char kCarriageReturn = '\r';
inline constexpr char kTab = '\t';

// The characters a key stands for in an entry box: backspace, carriage return and tab for
// their keys, otherwise the Windows-1251 form of each printable character of the key's text
// (characters that Windows-1251 cannot hold are left out). Empty for every other key.
QByteArray EntryKeyCharacters(int key, const QString& text);

// Which of CursorColor1 to CursorColor5 (1 to 5) the cursor takes at a flash step; step 8
// keeps the colour it has.
std::optional<int> CursorFlashColour(int step);

// One self-drawn entry box of the testing window: a panel framed by eight theme pictures,
// the typed text and a flashing cursor. The box keeps the typed text apart from the label so
// that a layout can type it again, and shrinks its font while the text would outgrow it.
// The testing window hands it every key wherever the focus is; the focus only tells which
// box the keyboard is in, and assistive technology hears of it as an editable text named
// "Ответ" unless the frame names it.
class TEntryBox : public QWidget, public AccessibleControl {
    Q_OBJECT

public:
    static constexpr int kHeight = 80;
    static constexpr int kEdge = 18;
    static constexpr int kCursorWidth = 15;
    static constexpr int kTextHeight = 44;

    // `number` tells the box's controls apart: "" gives cPanelInput, cImageInput1 … 8,
    // cLabelInput, cPanelCursor; "1" gives cPanelInput1, cImageInput11 … 18, and so on.
    TEntryBox(TestFrameHost& host, const QString& number, QWidget* parent);

    // The text shown and typed (Windows-1251).
    const QByteArray& text() const { return text_; }
    // The text as typed before the last layout; a rebuild types it again.
    const QByteArray& typedText() const { return typedText_; }
    int fontSize() const { return fontSize_; }

    // Empties the text and the typed text; the cursor goes back to the start.
    void clear();
    // The font starts at the largest size and shrinks as the text grows.
    void useFittedFont();
    // The font keeps one size, and characters are taken only while they fit.
    void useFixedFont(int pointSize);
    // Without letter case the whole text is shown in lower case.
    void setFoldsCase(bool folds) { foldsCase_ = folds; }

    // Takes one character: backspace removes the last one, carriage return changes nothing,
    // anything else is appended while it fits. A replayed character leaves the typed text
    // alone.
    void typeCharacter(char character, bool replay);
    // Empties the box for typing the typed text again at a new width; the cursor is hidden
    // until showCursor.
    void beginRebuild();

    // The cursor at rest: CursorColor5, flash step 0, hidden.
    void resetCursor();
    void showCursor();
    void hideCursor();
    // One step of the cursor's colour cycle.
    void advanceFlash();

    // Mouse-over state: the "…n1" frame pictures and the active answer colour.
    void setHovered(bool hovered);
    // Whether the mouse pointer rests on the box or its text.
    bool pointerInside() const;

    // AccessibleControl
    QAccessible::Role accessibleRole() const override { return QAccessible::EditableText; }
    QString defaultAccessibleName() const override { return QStringLiteral("Ответ"); }
    QString accessibleValue() const override;
    void activate() override { emit pressed(); }

signals:
    // A click on the box, or the keyboard's focus arriving in it.
    void pressed();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    static constexpr int kLargestSize = 16;
    static constexpr int kSmallestSize = 6;

    int limit() const;
    int cursorLeft() const;
    bool accepts() const;
    void append(char character);
    void shrinkWhileTooWide();
    void growAfterBackspace();
    void setFontSize(int pointSize);
    int textWidth() const;
    void showText();
    void placeCursor();
    void placeFramePictures();
    void showFramePictures();
    void setCursorColour(int colourNumber);

    TestFrameHost& host_;
    std::array<QLabel*, 8> framePictures_{};
    QLabel* cLabelInput_ = nullptr;
    QWidget* cPanelCursor_ = nullptr;

    QByteArray text_;
    QByteArray typedText_;
    // For each font size, the text length at which the box shrank to it.
    std::array<int, kLargestSize + 1> shrinkLengths_{};
    int fontSize_ = kLargestSize;
    bool fixedFont_ = false;
    int smallestSize_ = kSmallestSize;
    bool foldsCase_ = true;
    int flashStep_ = 0;
    bool hovered_ = false;
};

}  // namespace quilmar
