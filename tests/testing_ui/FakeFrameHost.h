/*
 * Stands in for the testing window in frame tests. It loads the Default theme from the program
 * directory, runs a real answer checker in exam mode and appends the name of each host call a
 * frame makes to actions. prepare copies the row, resets the shuffle, builds the FrameQuestion
 * that points at the copy, activates the frame and prepares it. The frame's call to beginChecking
 * then hands that row to the checker with the next question number. Tests change settings_,
 * pictureSize and firstQuestion directly before preparing.
 */
#pragma once

#include "content/RandomEngine.h"
#include "settings/AppSettings.h"
#include "support/RecordingPromptService.h"
#include "testing/AnswerChecker.h"
#include "testing/ui/TestFrameHost.h"
#include "widgets/Theme.h"
#include "widgets/ThemeFolder.h"

#include <QList>
#include <QSize>
#include <QStringList>

#include <gtest/gtest.h>

namespace quilmar::test {

// A testing window stand-in for frame tests: the shipped default theme, real checking, a
// picture panel of a chosen size and a record of every action a frame asked for.
class FakeFrameHost : public TestFrameHost {
public:
    FakeFrameHost() {
        settings_ = FallbackSettings();
        folder_.setActiveTheme(QStringLiteral("Default"));
        // The theme must apply, or the test that built the host fails here.
        EXPECT_TRUE(theme_.ApplyTheme());
        checker_.startRun(TestMode::Exam);
    }

    const AppSettings& settings() const override { return settings_; }
    const TTheme& theme() const override { return theme_; }
    const ThemeFolder& themeFolder() const override { return folder_; }
    TAnswerChecker& checker() override { return checker_; }
    TRandomEngine& answerShuffle() override { return shuffle_; }

    AttachmentTabs ReadAttachments(const QByteArray& params) override {
        actions.append(QStringLiteral("ReadAttachments"));
        const QuestionParams parsed = ParseQuestionParams(params);
        // The text and file tabs exist exactly when the parsed params name a text and a file.
        return {!parsed.text.isEmpty(), !parsed.file.isEmpty()};
    }
    void beginChecking(const QList<int>& presentationOrder) override {
        actions.append(QStringLiteral("beginChecking"));
        // Question numbers start at 1 because the counter begins at 0 and is pre-incremented.
        // question.row must already have been set by prepare.
        checker_.prepare(*question.row, ++questionNumber_, presentationOrder, {});
    }
    void ShowAttachedText() override { actions.append(QStringLiteral("ShowAttachedText")); }
    void OpenAttachedFile() override { actions.append(QStringLiteral("OpenAttachedFile")); }
    void submitAnswer() override {
        actions.append(QStringLiteral("submitAnswer"));
        lastOutcome = checker_.submit();
    }
    bool isFirstQuestion() const override { return firstQuestion; }
    // An empty size means there is no picture panel; otherwise the panel is 321 by 240 unless a
    // test changes it.
    QSize picturePanelSize() const override { return question.hasPicture ? pictureSize : QSize(); }
    void showPictureInFront() override { actions.append(QStringLiteral("showPictureInFront")); }
    void showPictureBehind() override { actions.append(QStringLiteral("showPictureBehind")); }
    void raisePictureByLink() override { actions.append(QStringLiteral("raisePictureByLink")); }

    // Prepares the frame with a question as the testing window would.
    template <typename Frame>
    void prepare(Frame& frame, const QuestionRow& row, QuestionKind kind, bool hasPicture = false) {
        // Keeps its own copy of the row for question.row to point at, so callers may pass a
        // temporary.
        row_ = row;
        // A fresh engine for each question, so its counter starts again from 0.
        shuffle_ = inFileOrder();
        question = FrameQuestion{&row_, kind, hasPicture, settings_.RandomAnswer};
        frame.setActive(true);
        frame.prepare(question);
    }

    AppSettings settings_;
    FrameQuestion question;
    QSize pictureSize{321, 240};
    bool firstQuestion = true;
    QStringList actions;
    SubmitOutcome lastOutcome = SubmitOutcome::Ignored;

private:
    // The order of these members matters: folder_ and prompts_ are built before theme_, which
    // takes both.
    ThemeFolder folder_{QString::fromUtf8(QUILMAR_PROGRAM_DIR)};
    RecordingPromptService prompts_;
    TTheme theme_{folder_, prompts_};
    TAnswerChecker checker_;
    // Never shuffles: drawn afresh for each question, the values come out in rising order.
    static TRandomEngine inFileOrder() {
        return TRandomEngine(
            [next = qint64{0}](qint64 bound) mutable { return next++ % (bound + 1); });
    }
    TRandomEngine shuffle_ = inFileOrder();
    QuestionRow row_;
    int questionNumber_ = 0;
};

}  // namespace quilmar::test
