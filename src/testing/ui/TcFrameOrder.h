#pragma once

#include "testing/ui/TcArrangeFrame.h"

namespace quilmar {

// An order question: the test taker puts the shuffled options into the right sequence.
// With buttons on every row the picture stands beside the rows; with the common buttons it
// waits behind them until the picture link raises it.
class TcFrameOrder final : public TcArrangeFrame {
    Q_OBJECT

public:
    explicit TcFrameOrder(TestFrameHost& host, QWidget* parent = nullptr);

protected:
    QByteArrayList shownRowTexts() const override;
    bool pictureBeside() const override;
    int panelWidth() const override;
    int rowTextWidth(int row) const override;

private:
    bool standsBesidePicture(int row) const;
};

}  // namespace quilmar
