#pragma once

#include "testing/ui/TcOptionFrame.h"

namespace quilmar {

// Single choice: a click chooses one option of up to five; a double click chooses and
// submits.
class TcFrameSingle final : public TcOptionFrame {
    Q_OBJECT

public:
    explicit TcFrameSingle(TestFrameHost& host, QWidget* parent = nullptr);

protected:
    void optionClicked(int row) override;
};

}  // namespace quilmar
