#pragma once

#include "testing/ui/TcEntryFrame.h"

#include <array>

class QLabel;

namespace quilmar {

// The frame of the range kind: the note and two captioned entry boxes for the low and the
// high end. One box at a time takes the keys; Tab or a click makes the other one active.
class TcFrameRange : public TcEntryFrame {
    Q_OBJECT

public:
    explicit TcFrameRange(TestFrameHost& host, QWidget* parent = nullptr);

    void prepare(const FrameQuestion& question) override;
    void reset() override;

    // 0 for the first box, 1 for the second.
    int activeBoxIndex() const { return static_cast<int>(active_); }

protected:
    bool typeCharacter(char character, bool replay) override;
    TEntryBox& activeBox() override { return *boxes_.at(active_); }
    QList<TEntryBox*> boxes() const override { return {boxes_[0], boxes_[1]}; }
    void applyAnswerFontSize(int pointSize) override;
    void layoutControls() override;

private:
    void activate(size_t box);

    std::array<TEntryBox*, 2> boxes_{};
    std::array<QLabel*, 2> captions_{};
    size_t active_ = 0;
};

}  // namespace quilmar
