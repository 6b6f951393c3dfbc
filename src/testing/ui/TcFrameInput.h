#pragma once

#include "testing/ui/TcEntryFrame.h"

namespace quilmar {

// The frame of the typed-answer kinds input and belong: the note and one entry box whose
// font shrinks as the answer grows. Belong takes only the characters of a number.
class TcFrameInput : public TcEntryFrame {
    Q_OBJECT

public:
    explicit TcFrameInput(TestFrameHost& host, QWidget* parent = nullptr);

    void prepare(const FrameQuestion& question) override;
    void reset() override;

protected:
    bool typeCharacter(char character, bool replay) override;
    TEntryBox& activeBox() override { return *cPanelInput_; }
    QList<TEntryBox*> boxes() const override { return {cPanelInput_}; }
    void layoutControls() override;

private:
    void updateChecking();
    // Types the stored text again, so that the font fits the box's new width.
    void rebuildBox();

    TEntryBox* cPanelInput_ = nullptr;
    QuestionKind kind_ = QuestionKind::Input;
};

}  // namespace quilmar
