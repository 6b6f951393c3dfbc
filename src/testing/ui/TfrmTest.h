#pragma once

#include "content/RandomEngine.h"
#include "testing/AnswerChecker.h"
#include "testing/MonitorClient.h"
#include "testing/QuestionAttachments.h"
#include "testing/RunJournalKeeper.h"
#include "testing/RunTexts.h"
#include "testing/ui/TestFrameHost.h"
#include "testing/ui/TestRunNavigator.h"

#include <QTimer>
#include <QWidget>

#include <array>
#include <optional>

class QLabel;

namespace quilmar {

class PromptService;
class TClickLabel;
class TPicturePanel;
class TPictureButton;
class TTheme;
class TcFrameDescription;
class TcFrameText;
class TcFrameToolTip;
class TcQuestionFrame;
class ThemeFolder;
struct AppContext;

// The testing window: runs one test from the first question to the last, shows each question
// in the frame of its kind, hands every answer to the checking and shows the outcome, keeps
// the time and the progress, and ends in the windows the run hands over to.
class TfrmTest : public QWidget, public TestFrameHost {
    Q_OBJECT

public:
    TfrmTest(AppContext& context, ThemeFolder& folder, TTheme& theme, PromptService& prompts,
             TestRunNavigator& navigator, TRandomEngine::Generator generator = {},
             QWidget* parent = nullptr);
    ~TfrmTest() override;

    // The program was started to take the test named on its command line.
    void setStartedWithTestFile(bool started) { startedWithTestFile_ = started; }

    void StartRun();
    void ShowNextQuestion();
    void EndRun(RunWindow first, RunWindow second, bool unload);
    // The answer button: submits the answer when one is given.
    void submitAnswer() override;
    // Asks whether to abort, as closing the window does.
    void abortRun();
    void restartRun();

    // The timers' handlers.
    void onTimerTimeTest();
    void onTimerAcceptData();
    void onTimerResult();
    void onTimerWrong();
    void onTimerImageReset();

    // The run's state.
    int QuestionCount() const { return selection_.questionCount; }
    int ShownCount() const { return shownCount_; }
    int CurrentQuestionIndex() const { return currentQuestionIndex_; }
    int ElapsedSeconds() const { return elapsedSeconds_; }
    bool RunFinished() const { return runFinished_; }
    bool QuestionTextShown() const { return questionTextShown_; }
    const TAnswerChecker& answerChecker() const { return checker_; }
    TcQuestionFrame* frameOf(QuestionKind kind) const;

    // TestFrameHost
    const AppSettings& settings() const override;
    const TTheme& theme() const override { return theme_; }
    const ThemeFolder& themeFolder() const override { return folder_; }
    TAnswerChecker& checker() override { return checker_; }
    TRandomEngine& answerShuffle() override { return answerShuffle_; }
    AttachmentTabs ReadAttachments(const QByteArray& params) override;
    void beginChecking(const QList<int>& presentationOrder) override;
    void ShowAttachedText() override;
    void OpenAttachedFile() override;
    bool isFirstQuestion() const override { return shownCount_ == 0; }
    QSize picturePanelSize() const override;
    void showPictureInFront() override;
    void showPictureBehind() override;
    void raisePictureByLink() override;

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void createControls();
    void createHeader();
    void createButtons();
    void createFrames();
    void createTimers();
    void recolour();
    void layoutControls();

    TestMode mode() const;
    // The reason the test could not be read, if it could not.
    std::optional<QString> loadTest();
    void abandonRun(const QString& reason);
    void endCommandLineStart();
    int timeLimit() const;
    void resetRunCounters();
    void applyStaticFonts();
    // The interrupted run this run continues, when there is one and the test taker agrees.
    std::optional<RunJournal> resumableRun();
    std::optional<RunJournal> askToResume(const RunJournal& journal);
    void drawQuestionOrder();
    void adoptJournal(const RunJournal& journal);
    void showRunStart(const std::optional<RunJournal>& resumed);
    void openMonitor();
    void beginQuestions();
    void showResumedChecking();
    int finishedQuestions() const;
    RunJournal currentJournal() const;
    void saveJournal();
    // The run is over or given up: its journal goes and no other is written.
    void endJournal();
    void showQuestion(int index);
    void showQuestionPicture(const QuestionRow& row);
    void prepareFrame(QuestionKind kind, const QuestionRow& row);
    void showRunFinished();
    void fitQuestionFont();
    void setProgress(int width);
    void afterSubmit(SubmitOutcome outcome);
    void showOutcomePicture(int picture);
    void endByTimeOrResult();
    RunFigures figures() const;
    MonitorRun monitorRun() const;
    void resetWindow();
    void togglePrompt();
    void toggleQuestionText();
    void pictureClicked();
    void unzoomPicture();
    bool handleKey(int key, const QString& text);
    QString testFilePath(const QByteArray& name) const;
    std::optional<QString> extractAttachment(AttachmentPart part, const QByteArray& name) const;

    AppContext& context_;
    ThemeFolder& folder_;
    TTheme& theme_;
    PromptService& prompts_;
    TestRunNavigator& navigator_;
    TRandomEngine questionDraw_;
    TRandomEngine answerShuffle_;
    TAnswerChecker checker_;
    MonitorClient cClientSocket_;
    bool startedWithTestFile_ = false;

    RunJournalKeeper journal_;
    bool journalKept_ = false;
    QByteArray testHash_;  // of the loaded test's file; empty until needed
    // File positions of the run's questions in the order asked, and the arrangement of the
    // answers of each question shown so far.
    QList<qint32> questionOrder_;
    QList<QList<qint32>> arrangements_;
    int interruptions_ = 0;
    QByteArray monitorId_;
    // The checking state of a resumed run, restored once its question is prepared again.
    std::optional<CheckingState> resumedChecking_;

    QuestionSelection selection_;
    int originalQuestionCount_ = 0;
    int shownCount_ = 0;
    int currentQuestionIndex_ = 0;
    int elapsedSeconds_ = 0;
    int wrongStep_ = 0;
    bool runFinished_ = false;
    bool questionTextShown_ = false;
    bool pictureRaisedByLink_ = false;
    QuestionKind currentKind_ = QuestionKind::Single;
    QByteArray testName_;
    QByteArray fullQuestionText_;
    ReportDecorations decorations_;
    QuestionAttachments attachments_;

    TClickLabel* cLabelQuestion_ = nullptr;
    QLabel* cLabelNumQuestion_ = nullptr;
    QLabel* cLabelNumTrue_ = nullptr;
    QLabel* cLabelTimeElapsed_ = nullptr;
    QLabel* cLabelTimeRemain_ = nullptr;
    std::array<QLabel*, 4> captionLabels_{};
    QLabel* cImageResult_ = nullptr;
    TPictureButton* cImageAnswer_ = nullptr;
    TPictureButton* cImagePrompt_ = nullptr;
    TPictureButton* cImageAgain_ = nullptr;
    TPictureButton* cImageExit_ = nullptr;
    QWidget* cPaintBoxWrong_ = nullptr;
    TPicturePanel* cPanelImage_ = nullptr;
    std::array<TcQuestionFrame*, kQuestionKindCount> framesByKind_{};
    QList<TcQuestionFrame*> questionFrames_;
    TcFrameDescription* cFrameDescription_ = nullptr;
    TcFrameText* cFrameText_ = nullptr;
    TcFrameToolTip* cFrameToolTip_ = nullptr;

    QTimer cTimerTimeTest_;
    QTimer cTimerAcceptData_;
    QTimer cTimerResult_;
    QTimer cTimerWrong_;
    QTimer cTimerImageReset_;
};

}  // namespace quilmar
