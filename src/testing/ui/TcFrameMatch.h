#pragma once

#include "testing/ui/TcArrangeFrame.h"

#include <array>

class QLabel;

namespace quilmar {

// A match question: the test taker moves the shuffled left parts until each stands beside
// its own right part; the right parts stay in file order in a column behind equals signs.
// The picture waits behind the rows until the picture link raises it.
class TcFrameMatch final : public TcArrangeFrame {
    Q_OBJECT

public:
    explicit TcFrameMatch(TestFrameHost& host, QWidget* parent = nullptr);

    void applyStaticFonts() override;

protected:
    QByteArrayList shownRowTexts() const override;
    bool pictureBeside() const override { return false; }
    int panelWidth() const override;
    int rowTextWidth(int row) const override;
    void showFixedColumn() override;
    void hideFixedColumn() override;
    void layoutFixedColumn() override;

private:
    // Half the frame's extra width: the columns share it.
    int halfExtraWidth() const;
    int variantWidth() const;
    void showEqualsPictures();

    std::array<QLabel*, kMaxRows> variants_{};
    std::array<QLabel*, kMaxRows> equals_{};
};

}  // namespace quilmar
