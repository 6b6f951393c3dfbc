#pragma once

#include "content/Markup.h"
#include "content/TestSlot.h"

#include <QList>
#include <QSize>

namespace quilmar {

struct AppSettings;
class TAnswerChecker;
class TRandomEngine;
class TTheme;
class ThemeFolder;

// Which attachments the question on screen has.
struct AttachmentTabs {
    bool text = false;
    bool file = false;
};

// The question a frame is prepared with.
struct FrameQuestion {
    const QuestionRow* row = nullptr;
    QuestionKind kind = QuestionKind::Single;
    bool hasPicture = false;
    // Single and multiple only: the options are shown in random order.
    bool randomAnswers = false;
};

// What the testing window offers its question frames: the run's settings, theme and checking,
// the question's attachments and picture panel, and the actions behind the frames' links.
class TestFrameHost {
public:
    virtual ~TestFrameHost() = default;

    virtual const AppSettings& settings() const = 0;
    virtual const TTheme& theme() const = 0;
    virtual const ThemeFolder& themeFolder() const = 0;
    virtual TAnswerChecker& checker() = 0;
    // Shuffles the options of the question being prepared.
    virtual TRandomEngine& answerShuffle() = 0;

    // Reads the attachments named in a question's parameters; the report notes follow.
    virtual AttachmentTabs ReadAttachments(const QByteArray& params) = 0;
    // Hands the question being prepared to the checking, with its answer lines in the order
    // shown (file positions from 0). Call after ReadAttachments.
    virtual void beginChecking(const QList<int>& presentationOrder) = 0;

    virtual void ShowAttachedText() = 0;
    virtual void OpenAttachedFile() = 0;
    // A double click that chooses and submits at once.
    virtual void submitAnswer() = 0;

    // True while the first question of the run is being prepared.
    virtual bool isFirstQuestion() const = 0;
    // The picture panel at its current size; empty when the question has no picture.
    virtual QSize picturePanelSize() const = 0;
    // Where the picture panel stands for the arranging frames: in front of the frame beside
    // the rows, or behind it until the picture link raises it zoomed.
    virtual void showPictureInFront() = 0;
    virtual void showPictureBehind() = 0;
    virtual void raisePictureByLink() = 0;
};

}  // namespace quilmar
