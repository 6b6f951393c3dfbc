#pragma once

#include "testing/QuestionPicture.h"

#include <QFrame>

class QLabel;

namespace quilmar {

class TTheme;

// The question's picture beside the options, or the placeholder text that stands in for a
// picture that is missing or cannot be shown. A click zooms the picture over the frame.
class TPicturePanel : public QFrame {
    Q_OBJECT

public:
    static constexpr int kRightMargin = 16;
    static constexpr int kTop = 100;

    TPicturePanel(const TTheme& theme, QWidget* parent = nullptr);

    void showPicture(const QuestionPicture& picture);
    // Back to the design size, hidden and empty.
    void clear();
    bool hasPicture() const { return picture_.state != PictureState::None; }

    // Sizes and places the panel for the window's client area and the test's Enlarge.
    void layoutFor(const QSize& clientArea, int enlarge);
    void zoomFor(const QSize& clientArea);
    // Keeps the panel at a fixed place and size and fits the picture into it, centred, with
    // its proportions kept (the editors' previews).
    void fitInto(const QRect& geometry);
    bool isZoomed() const { return zoomed_; }
    void setZoomed(bool zoomed) { zoomed_ = zoomed; }
    void recolour();

signals:
    void clicked();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void placeAt(const QSize& clientArea, const QSize& size);
    QRect placeholderArea() const;

    const TTheme& theme_;
    QLabel* cPaintBox_ = nullptr;
    QLabel* cLabelSupported_ = nullptr;
    QuestionPicture picture_;
    bool zoomed_ = false;
};

}  // namespace quilmar
