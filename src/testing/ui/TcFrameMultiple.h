#pragma once

#include "testing/ui/TcOptionFrame.h"

namespace quilmar {

// Multiple choice: each click ticks or unticks one option of up to five.
class TcFrameMultiple final : public TcOptionFrame {
    Q_OBJECT

public:
    explicit TcFrameMultiple(TestFrameHost& host, QWidget* parent = nullptr);

protected:
    void optionClicked(int row) override;
};

}  // namespace quilmar
