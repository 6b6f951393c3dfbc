#pragma once

#include "widgets/AccessibleControl.h"

#include <QColor>
#include <QWidget>

#include <array>

class QLabel;

namespace quilmar {

class ThemeFolder;

// A selectable row of the arranging frames: a coloured panel framed by the theme's eight
// row pictures (four corners and four stretched edges) around its text. The whole panel
// reacts to the mouse: pressing anywhere on it selects the row, and while the pointer is
// on it the frame and the text take their mouse-over look. For the keyboard and assistive
// technology it is a list item "Строка <row>: <text>": Space picks it as a press does, the
// arrow keys move a picked row (or, with Ctrl, pick and move it) and otherwise step to the
// row above or below.
class TcRowPanel : public QWidget, public AccessibleControl {
    Q_OBJECT

public:
    static constexpr int kCorner = 10;
    static constexpr int kPartCount = 8;
    // The text keeps this distance from the panel's left and right edges.
    static constexpr int kTextInset = 16;

    // Row numbers count from 1; they name the panel's controls.
    TcRowPanel(const ThemeFolder& folder, int row, QWidget* parent);

    QLabel* textLabel() const { return text_; }

    // Sets the panel's place and fits its frame and text into it.
    void place(const QRect& geometry);

    void setFill(const QColor& colour);
    const QColor& fill() const { return fill_; }

    void setTextColours(const QColor& resting, const QColor& underPointer);
    void setHover(bool hover);
    bool hover() const { return hover_; }

    // Whether the row is the picked one, as assistive technology hears it.
    void setPicked(bool picked);
    // The fixed part the row stands beside (a match's right part), spoken after the row's
    // text: "Строка 1: весна = март".
    void setSpokenPair(const QLabel* fixedPart) { spokenPair_ = fixedPart; }

    // AccessibleControl
    QAccessible::Role accessibleRole() const override { return QAccessible::ListItem; }
    QString defaultAccessibleName() const override;
    void addAccessibleState(QAccessible::State& state) const override;
    void activate() override { emit pressed(); }

signals:
    void pressed();
    // An arrow key on the picked row: -1 up, +1 down.
    void moveRequested(int direction);
    // An arrow key on a row that is not picked.
    void stepRequested(int direction);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void showPictures();
    void colourText();

    const ThemeFolder& folder_;
    int row_;
    std::array<QLabel*, kPartCount> parts_{};
    QLabel* text_ = nullptr;
    QColor fill_;
    QColor restingText_;
    QColor hoverText_;
    bool hover_ = false;
    bool picked_ = false;
    const QLabel* spokenPair_ = nullptr;
};

}  // namespace quilmar
