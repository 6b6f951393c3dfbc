#pragma once

#include "authoring/ui/TcEditFrame.h"

#include <array>

namespace quilmar {

// Matching: five pairs, a left and a right field with "=" between them; the two columns share
// the frame's width.
class TcFrameEditMatch final : public TcEditFrame {
    Q_OBJECT

public:
    explicit TcFrameEditMatch(const ThemeFolder& theme, QWidget* parent = nullptr);

    QLineEdit* answerField(int number) const override;

protected:
    void fillFields(const FrameFields& fields) override;
    void readFields(FrameFields& fields, ByteForm& bytes) const override;
    void layoutControls() override;

private:
    struct PairRow {
        QLineEdit* left = nullptr;
        TPictureButton* leftBrowse = nullptr;
        QLabel* equals = nullptr;
        QLineEdit* right = nullptr;
        TPictureButton* rightBrowse = nullptr;
    };

    std::array<PairRow, kMaxAnswers> rows_;
};

}  // namespace quilmar
