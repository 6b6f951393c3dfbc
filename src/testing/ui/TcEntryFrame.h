#pragma once

#include "testing/ui/TcQuestionFrame.h"

#include <QList>

class QLabel;
class QTimer;

namespace quilmar {

class TEntryBox;

// What the frames with typed answers share: the note above the boxes, the keys the testing
// window forwards, the flashing cursor of the active box and the fixed font sizes.
class TcEntryFrame : public TcQuestionFrame {
    Q_OBJECT

public:
    explicit TcEntryFrame(TestFrameHost& host, QWidget* parent = nullptr);

    void applyStaticFonts() override;
    bool forwardKey(int key, const QString& text) override;

    // One step of the active box's cursor colour cycle: the work of cTimerFlash.
    void flashCursor();

protected:
    static constexpr int kBoxTopFromBottom = 154;

    // The key routine: one character, replayed or typed; true when the frame took it.
    virtual bool typeCharacter(char character, bool replay) = 0;
    virtual TEntryBox& activeBox() = 0;
    virtual QList<TEntryBox*> boxes() const = 0;
    // The fixed answer size for the entry texts and anything else that shows answers.
    virtual void applyAnswerFontSize(int pointSize);

    // The first steps of every prepare: empty boxes at their starting font, the attachments
    // read and the question handed to the checking, the note filled; the boxes fold letter
    // case unless the question asks for it.
    void beginEntry(const FrameQuestion& question);
    // The last steps: mouse-over state, tabs, layout, resting cursors and the flash timer.
    void finishEntry(const FrameQuestion& question);
    // Empty and hidden boxes and note, cursors at rest, no flashing, no tabs.
    void resetEntry();
    void layoutNote();
    int boxTop() const { return height() - kBoxTopFromBottom; }

private:
    void useAnswerFonts();
    void showNote(const QByteArray& notes);

    QLabel* cLabelNote_ = nullptr;
    QTimer* cTimerFlash_ = nullptr;
    AttachmentTabs tabs_;
};

}  // namespace quilmar
