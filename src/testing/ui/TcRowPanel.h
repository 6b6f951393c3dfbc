#pragma once

#include <QColor>
#include <QWidget>

#include <array>

class QLabel;

namespace quilmar {

class ThemeFolder;

// A selectable row of the arranging frames: a coloured panel framed by the theme's eight
// row pictures (four corners and four stretched edges) around its text. The whole panel
// reacts to the mouse: pressing anywhere on it selects the row, and while the pointer is
// on it the frame and the text take their mouse-over look.
class TcRowPanel : public QWidget {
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

signals:
    void pressed();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void showPictures();
    void colourText();

    const ThemeFolder& folder_;
    std::array<QLabel*, kPartCount> parts_{};
    QLabel* text_ = nullptr;
    QColor fill_;
    QColor restingText_;
    QColor hoverText_;
    bool hover_ = false;
};

}  // namespace quilmar
