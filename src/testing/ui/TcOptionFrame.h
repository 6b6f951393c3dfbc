#pragma once

#include "content/TestSlot.h"
#include "testing/ui/TcQuestionFrame.h"

#include <QAccessible>

#include <array>

namespace quilmar {

class TChoiceOption;

// The frame of the questions with up to five options in rows, each a picture with its text:
// single and multiple choice. The rows spread as the frame grows; the texts beside the
// question's picture are narrower than those below it.
class TcOptionFrame : public TcQuestionFrame {
    Q_OBJECT

public:
    void prepare(const FrameQuestion& question) override;
    void reset() override;
    void applyStaticFonts() override;

protected:
    enum class DoubleClickAction {
        Submit,  // the first click has chosen the option; the second submits it
        None,    // a double click is two clicks
    };

    TcOptionFrame(TestFrameHost& host, const QString& pictureStem, QAccessible::Role role,
                  DoubleClickAction doubleClick, QWidget* parent);

    void layoutControls() override;

    // A click on the option in the given row (from 0).
    virtual void optionClicked(int row) = 0;

    TChoiceOption& option(int row) const { return *options_[row]; }

private:
    int textWidth(int row, int textTop) const;

    std::array<TChoiceOption*, kMaxAnswers> options_{};
    bool hasPicture_ = false;
};

}  // namespace quilmar
