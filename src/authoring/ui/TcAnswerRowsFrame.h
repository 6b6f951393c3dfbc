#pragma once

#include "authoring/ui/TcEditFrame.h"

#include <array>

namespace quilmar {

class TcFrameMark;

// Five answer rows, each an optional mark, a one-line answer field and its browse button.
class TcAnswerRowsFrame : public TcEditFrame {
    Q_OBJECT

public:
    QLineEdit* answerField(int number) const override;

protected:
    enum class RowMarks {
        None,
        OneOfFive,    // a click turns the clicked mark on and the others off
        Independent,  // a click turns the clicked mark over
    };

    TcAnswerRowsFrame(const ThemeFolder& theme, const QString& header, RowMarks marks,
                      QWidget* parent);

    void fillFields(const FrameFields& fields) override;
    void readFields(FrameFields& fields, ByteForm& bytes) const override;
    void layoutControls() override;

private:
    struct AnswerRow {
        TcFrameMark* mark = nullptr;
        QLineEdit* field = nullptr;
        TPictureButton* browse = nullptr;
    };

    void markClicked(int row);

    RowMarks marks_;
    std::array<AnswerRow, kMaxAnswers> rows_;
};

// Single choice: the right answer carries the one mark that is on.
class TcFrameEditSingle final : public TcAnswerRowsFrame {
    Q_OBJECT

public:
    explicit TcFrameEditSingle(const ThemeFolder& theme, QWidget* parent = nullptr);
};

// Multiple choice: every right answer is ticked.
class TcFrameEditMultiple final : public TcAnswerRowsFrame {
    Q_OBJECT

public:
    explicit TcFrameEditMultiple(const ThemeFolder& theme, QWidget* parent = nullptr);
};

// Ordering: the answers in their right order.
class TcFrameEditOrder final : public TcAnswerRowsFrame {
    Q_OBJECT

public:
    explicit TcFrameEditOrder(const ThemeFolder& theme, QWidget* parent = nullptr);
};

}  // namespace quilmar
