#pragma once

#include <QAccessible>
#include <QList>
#include <QObject>
#include <QPixmap>
#include <QString>

#include <array>

class QKeyEvent;

namespace quilmar {

class TClickLabel;
class TestFrameHost;

// One option of a choice frame: a picture and a text that act as one. The picture shows the
// option's state with four theme pictures (<stem>0 not chosen, <stem>1 chosen, <stem>2 and
// <stem>3 the same under the mouse); under the mouse the text is underlined in the theme's
// active answer colour. Whether a click chooses or flips the option is the frame's rule.
// The picture is the option's control for the keyboard and assistive technology: a radio
// button or check box named "Вариант <position>: <text>", which Space works as a click does
// and the arrow keys leave for the option before or after it.
class TChoiceOption : public QObject {
    Q_OBJECT

public:
    // The controls are named cImageAnswer<number> and cLabelAnswer<number>; the option is
    // spoken as the one at `position` (from 1) in its frame, in the role its choosing has.
    TChoiceOption(const TestFrameHost& host, QString pictureStem, QAccessible::Role role,
                  int number, int position, QWidget* frame);

    TClickLabel* picture() const { return picture_; }
    TClickLabel* text() const { return text_; }

    // Shows the option with its text (Windows-1251).
    void show(const QByteArray& text);
    // Back to a hidden, empty option that is not chosen and not under the mouse.
    void clear();

    bool isMarked() const { return marked_; }
    void setMarked(bool marked);
    bool isPointerOver() const { return pointerOver_; }
    // Draws the option in its mouse-over state when the pointer already rests on it.
    void takeRestingPointer();
    // The text's font size; under the mouse it is underlined at the same size.
    void setTextSize(int points);

    // Moves the keyboard focus from the focused option to the next shown one in `direction`
    // (+1 or -1), staying put at either end.
    static void FocusNeighbour(const QList<TChoiceOption*>& options, int direction);

signals:
    // A click or a double click on the picture or the text. The click that ends a double
    // click counts as a click of its own. Space on the focused option is a click too.
    void clicked();
    // An arrow key on the focused option: -1 towards the first option, +1 towards the last.
    void stepRequested(int direction);
    void doubleClicked();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void connectLabel(TClickLabel* label);
    void setPointerOver(bool over);
    void loadPictures();
    void showState();
    bool handleKey(const QKeyEvent& key);

    const TestFrameHost& host_;
    QString pictureStem_;
    int position_;
    TClickLabel* picture_;
    TClickLabel* text_;
    std::array<QPixmap, 4> statePictures_;
    bool marked_ = false;
    bool pointerOver_ = false;
    // A click counts only when its button went down on the option as it is shown now: the
    // release that ends a double click must not choose on the question that follows.
    bool pressedOnShownOption_ = false;
};

}  // namespace quilmar
