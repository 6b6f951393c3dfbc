/*
 * The test window of a run: it takes the test in slot 0 or loads it, offers to resume an
 * interrupted run from its journal, draws the question order, shows each question in the frame for
 * its kind and passes answers to the checker, then hands the run's figures to the navigator for
 * the result and report windows. StartRun leads to showRunStart, which shows the description
 * screen or goes straight to beginQuestions; ShowNextQuestion then walks shownCount_ through
 * questionOrder_ until it reaches QuestionCount and the run is marked finished. Timers drive the
 * clock and time limit, the answer button's enabling, the outcome picture's reset, the
 * wrong-answer flashing and the zoomed picture's return. The journal is saved after each shown
 * question or taken answer and on every tenth second of the clock, and removed when the run ends,
 * is aborted or is restarted.
 */
#include "testing/ui/TfrmTest.h"

#include "base/ClockText.h"
#include "base/Cp1251.h"
#include "base/Rounding.h"
#include "content/AttachmentFolder.h"
#include "content/TestLoader.h"
#include "settings/AppContext.h"
#include "settings/SettingsStore.h"
#include "testing/ui/FontFitting.h"
#include "testing/ui/TClickLabel.h"
#include "testing/ui/TPicturePanel.h"
#include "testing/ui/TcFrameDescription.h"
#include "testing/ui/TcFrameFact.h"
#include "testing/ui/TcFrameInput.h"
#include "testing/ui/TcFrameMatch.h"
#include "testing/ui/TcFrameMultiple.h"
#include "testing/ui/TcFrameOrder.h"
#include "testing/ui/TcFrameRange.h"
#include "testing/ui/TcFrameSingle.h"
#include "testing/ui/TcFrameText.h"
#include "testing/ui/TcFrameToolTip.h"
#include "widgets/AccessibleControl.h"
#include "widgets/FocusRing.h"
#include "widgets/KeyboardFocus.h"
#include "widgets/PictureButton.h"
#include "widgets/PromptService.h"
#include "widgets/Theme.h"
#include "widgets/ThemeFolder.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCursor>
#include <QDateTime>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QUrl>

#include <utility>

namespace quilmar {
namespace {

// Every stretch in layoutControls is measured from this client size: the width beyond 857 widens
// the question label and moves the info column, and the height beyond 602 lengthens the frame area
// and lowers the tooltip. A window 957 wide puts the info column at 585 + 100 = 685.
constexpr QSize kDesignClient(857, 602);
constexpr int kHeaderHeight = 84;
// The frames run from 84 to 84 + 474 = 558 in the design window, which leaves the bottom strip for
// the buttons, whose top is 602 - 5 - 33 = 564.
constexpr int kFrameDesignHeight = 474;
constexpr QRect kQuestionLabel(16, 0, 561, 84);
// Starting size and height limit for fitting the question's font; used only when the
// StaticQuestion setting is off.
constexpr int kQuestionStartSize = 14;
constexpr int kQuestionMaxHeight = 76;
constexpr QSize kResultPicture(84, 84);
constexpr QSize kWideButton(177, 33);
constexpr QSize kPromptButton(57, 33);
constexpr int kButtonMargin = 16;
constexpr int kButtonBottomMargin = 5;
// The Again button sits here in the design window and moves by half of any extra width, so it
// stays near the middle.
constexpr int kAgainDesignLeft = 340;
constexpr int kWrongStripHeight = 42;
constexpr QPoint kToolTipDesignPlace(192, 360);
constexpr int kInfoLeft = 585;
// Four info rows, 18 high from 6 down: their tops are 6, 24, 42 and 60, each a caption 80 wide
// followed by a value 96 wide.
constexpr int kInfoRowHeight = 18;
constexpr int kInfoTop = 6;
constexpr int kInfoCaptionWidth = 80;
constexpr int kInfoValueWidth = 96;
// The wrong-answer timer ticks every 200 ms; the strip shows on odd steps and the timer stops at
// step 5, so the strip flashes three times and stays shown after one second.
constexpr int kWrongSteps = 5;
// Between answers the journal is also saved as the clock runs, so that stopping the program
// wins a timed exam little time.
constexpr int kJournalClockSeconds = 10;

// Outcome picture numbers; showOutcomePicture turns them into the file names result0.png,
// result1.png and result2.png.
constexpr int kResultNeutral = 0;
constexpr int kResultRight = 1;
constexpr int kResultWrong = 2;

// Shown in both clock labels whenever no run is on, and in the remaining-time label when the test
// has no time limit.
constexpr char16_t kNoLimitClock[] = u"--:--:--";

// ClockText's bytes are read as Latin-1.
QString clockLabel(int seconds) { return QString::fromLatin1(ClockText(seconds)); }

// Every header label is bold and carries an object name; only the value labels are passed a right
// alignment.
QLabel* makeLabel(QWidget* parent, const char* name, const QString& text,
                  Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setAlignment(alignment);
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    return label;
}

// Colours only the palette's window text, which is what a QLabel paints its text with.
void setTextColour(QWidget* widget, quint32 windowColour) {
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, WindowQColor(windowColour));
    widget->setPalette(palette);
}

// The wrong-answer strip: the theme's picture repeated across the window's bottom.
class WrongStrip final : public QWidget {
public:
    // The theme is held by reference and read at every paint, so a new theme picture shows at the
    // next repaint with no new strip.
    WrongStrip(const TTheme& theme, QWidget* parent) : QWidget(parent), theme_(theme) {
        setObjectName(QStringLiteral("cPaintBoxWrong"));
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        // Without a wrong picture the strip paints nothing and the window shows through.
        if (!theme_.wrongBitmap().isNull()) {
            painter.drawTiledPixmap(rect(), theme_.wrongBitmap());
        }
    }

private:
    const TTheme& theme_;
};

}  // namespace

// Both the question draw and the answer shuffle are built from the same generator; the monitor
// socket is given a callback so it can read the run's current figures whenever it needs them.
TfrmTest::TfrmTest(AppContext& context, ThemeFolder& folder, TTheme& theme, PromptService& prompts,
                   TestRunNavigator& navigator, TRandomEngine::Generator generator, QWidget* parent)
    : QWidget(parent),
      context_(context),
      folder_(folder),
      theme_(theme),
      prompts_(prompts),
      navigator_(navigator),
      questionDraw_(generator),
      answerShuffle_(generator),
      cClientSocket_([this] { return monitorRun(); }) {
    setObjectName(QStringLiteral("frmTest"));
    setWindowTitle(context_.ProgramTitle);
    resize(kDesignClient);
    // The design's smallest window of 873 x 640 is this client area inside its borders.
    setMinimumSize(kDesignClient);
    // Controls come before timers and theming, and resetWindow comes last because it touches every
    // control and timer.
    createControls();
    createTimers();
    theme_.registerWindow(this);
    connect(&theme_, &TTheme::applied, this, &TfrmTest::recolour);
    // FollowThemeChanges is handed a callback that shows the neutral outcome picture again, so the
    // picture comes from the current theme folder.
    FollowThemeChanges(folder_, *cImageResult_, [this] { showOutcomePicture(kResultNeutral); });
    recolour();
    resetWindow();
}

TfrmTest::~TfrmTest() = default;

const AppSettings& TfrmTest::settings() const { return context_.settings; }

// Creation order is stacking order: the picture panel lies above the frames, then the wrong strip,
// buttons and tooltip above it; prepareFrame restores this order for each question.
void TfrmTest::createControls() {
    createHeader();
    createFrames();
    cPanelImage_ = new TPicturePanel(theme_, this);
    connect(cPanelImage_, &TPicturePanel::clicked, this, &TfrmTest::pictureClicked);
    cPaintBoxWrong_ = new WrongStrip(theme_, this);
    cPaintBoxWrong_->hide();
    createButtons();
    cFrameToolTip_ = new TcFrameToolTip(folder_, this);
    cFrameToolTip_->setObjectName(QStringLiteral("cFrameToolTip"));
    cFrameToolTip_->hide();
    // The four buttons go after the frames' own controls in the Tab order, so Tab moves through
    // the answers first.
    MoveToEndOfTabOrder(*this, {cImageAnswer_, cImagePrompt_, cImageAgain_, cImageExit_});
}

void TfrmTest::createHeader() {
    cLabelQuestion_ = new TClickLabel(this);
    cLabelQuestion_->setObjectName(QStringLiteral("cLabelQuestion"));
    cLabelQuestion_->setWordWrap(true);
    // Authors write about markup too: a tag in a question is text to show, not to obey.
    cLabelQuestion_->setTextFormat(Qt::PlainText);
    cLabelQuestion_->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    QFont font = cLabelQuestion_->font();
    font.setBold(true);
    cLabelQuestion_->setFont(font);
    connect(cLabelQuestion_, &TClickLabel::clicked, this, &TfrmTest::toggleQuestionText);

    // The caption rows follow the same order as the value labels in layoutControls and recolour:
    // question number, right answers, elapsed time, remaining time.
    const char* captionNames[] = {"cLabelText1", "cLabelText2", "cLabelText3", "cLabelText4"};
    const QString captions[] = {QStringLiteral("Вопрос:"), QStringLiteral("Верно:"),
                                QStringLiteral("Время:"), QStringLiteral("Осталось:")};
    for (std::size_t row = 0; row < captionLabels_.size(); ++row) {
        captionLabels_[row] = makeLabel(this, captionNames[row], captions[row]);
    }
    const Qt::Alignment right = Qt::AlignRight | Qt::AlignVCenter;
    cLabelNumQuestion_ = makeLabel(this, "cLabelNumQuestion", QString(), right);
    cLabelNumTrue_ = makeLabel(this, "cLabelNumTrue", QString(), right);
    cLabelTimeElapsed_ = makeLabel(this, "cLabelTimeElapsed", QString(), right);
    cLabelTimeRemain_ = makeLabel(this, "cLabelTimeRemain", QString(), right);
    // The value labels show only numbers and clocks, so each gets a spoken caption naming what it
    // counts.
    SetSpokenCaption(cLabelNumQuestion_, QStringLiteral("Вопрос"));
    SetSpokenCaption(cLabelNumTrue_, QStringLiteral("Верных ответов"));
    SetSpokenCaption(cLabelTimeElapsed_, QStringLiteral("Прошло времени"));
    SetSpokenCaption(cLabelTimeRemain_, QStringLiteral("Осталось времени"));
    cImageResult_ = new QLabel(this);
    cImageResult_->setObjectName(QStringLiteral("cImageResult"));
    // The outcome picture is a fixed 84 x 84 square that layoutControls keeps at the top right
    // corner.
    cImageResult_->resize(kResultPicture);
}

void TfrmTest::createButtons() {
    // The second argument names the button's picture in the theme folder; the answer button starts
    // disabled in resetWindow and is enabled only by the accept-data poll.
    cImageAnswer_ = new TPictureButton(folder_, QStringLiteral("answer"), this, true);
    cImageAnswer_->setObjectName(QStringLiteral("cImageAnswer"));
    cImageAnswer_->resize(kWideButton);
    connect(cImageAnswer_, &TPictureButton::clicked, this, &TfrmTest::submitAnswer);
    cImagePrompt_ = new TPictureButton(folder_, QStringLiteral("prompt"), this, true);
    cImagePrompt_->setObjectName(QStringLiteral("cImagePrompt"));
    cImagePrompt_->setToolTip(QStringLiteral("Подсказка"));
    cImagePrompt_->resize(kPromptButton);
    connect(cImagePrompt_, &TPictureButton::clicked, this, &TfrmTest::togglePrompt);
    cImageAgain_ = new TPictureButton(folder_, QStringLiteral("again"), this, true);
    cImageAgain_->setObjectName(QStringLiteral("cImageAgain"));
    cImageAgain_->resize(kWideButton);
    connect(cImageAgain_, &TPictureButton::clicked, this, &TfrmTest::restartRun);
    cImageExit_ = new TPictureButton(folder_, QStringLiteral("break"), this, true);
    cImageExit_->setObjectName(QStringLiteral("cImageExit"));
    cImageExit_->resize(kWideButton);
    connect(cImageExit_, &TPictureButton::clicked, this, &TfrmTest::abortRun);
}

// Each frame is also entered in framesByKind_ under every kind it handles, so frameOf finds it by
// kind; Input and Belong share the input frame.
void TfrmTest::createFrames() {
    const auto add = [this](TcQuestionFrame* frame, const char* name,
                            std::initializer_list<QuestionKind> kinds) {
        frame->setObjectName(QString::fromLatin1(name));
        questionFrames_.append(frame);
        for (QuestionKind kind : kinds) {
            framesByKind_[static_cast<std::size_t>(kind)] = frame;
        }
    };
    // Each frame is given the window itself as well as being its child.
    add(new TcFrameSingle(*this, this), "cFrameSingle", {QuestionKind::Single});
    add(new TcFrameMultiple(*this, this), "cFrameMultiple", {QuestionKind::Multiple});
    add(new TcFrameInput(*this, this), "cFrameInput", {QuestionKind::Input, QuestionKind::Belong});
    add(new TcFrameRange(*this, this), "cFrameRange", {QuestionKind::Range});
    add(new TcFrameOrder(*this, this), "cFrameOrder", {QuestionKind::Order});
    add(new TcFrameMatch(*this, this), "cFrameMatch", {QuestionKind::Match});
    add(new TcFrameFact(*this, this), "cFrameFact", {QuestionKind::Fact});

    // The text frame gets a callback that writes the settings in use to both registries;
    // resetWindow relies on this callback never running before the settings are loaded.
    cFrameText_ = new TcFrameText(
        folder_, theme_, context_.settings,
        [this] {
            SaveUsedSettings(context_.settings, context_.registry, context_.personalRegistry);
        },
        this);
    cFrameText_->setObjectName(QStringLiteral("cFrameText"));
    // However the text frame closes, the flag clears, so the next click on the question opens the
    // full text again.
    connect(cFrameText_, &TcFrameText::closed, this, [this] { questionTextShown_ = false; });
    cFrameDescription_ = new TcFrameDescription(folder_, theme_, context_.settings, this);
    cFrameDescription_->setObjectName(QStringLiteral("cFrameDescription"));
    // The start button on the description screen is what begins the questions of a fresh run with
    // a description.
    connect(cFrameDescription_, &TcFrameDescription::startRequested, this,
            &TfrmTest::beginQuestions);
}

// The clock ticks each second, the accept-data poll every 100 ms, the result timer once a second
// after its start, the wrong flashing every 200 ms and the picture reset check every 100 ms.
void TfrmTest::createTimers() {
    const auto setUp = [this](QTimer& timer, const char* name, int interval,
                              void (TfrmTest::*handler)()) {
        timer.setObjectName(QString::fromLatin1(name));
        timer.setInterval(interval);
        connect(&timer, &QTimer::timeout, this, handler);
    };
    setUp(cTimerTimeTest_, "cTimerTimeTest", 1000, &TfrmTest::onTimerTimeTest);
    setUp(cTimerAcceptData_, "cTimerAcceptData", 100, &TfrmTest::onTimerAcceptData);
    setUp(cTimerResult_, "cTimerResult", 1000, &TfrmTest::onTimerResult);
    // Single-shot: one expiry either resets the outcome picture or ends a finished run, never
    // both.
    cTimerResult_.setSingleShot(true);
    setUp(cTimerWrong_, "cTimerWrong", 200, &TfrmTest::onTimerWrong);
    setUp(cTimerImageReset_, "cTimerImageReset", 100, &TfrmTest::onTimerImageReset);
}

// Runs on every theme change; update repaints the header, whose colour and picture also come from
// the theme.
void TfrmTest::recolour() {
    const SkinColors& colours = theme_.values().Colors;
    setTextColour(cLabelQuestion_, colours.QuestionFontColor);
    for (QLabel* caption : captionLabels_) {
        setTextColour(caption, colours.LabelInfoFontColor);
    }
    for (QLabel* value :
         {cLabelNumQuestion_, cLabelNumTrue_, cLabelTimeElapsed_, cLabelTimeRemain_}) {
        setTextColour(value, colours.InfoFontColor);
    }
    update();
}

// For example picture 2 loads result2.png with the theme's transparency rule and is spoken as
// wrong; the neutral picture gets an empty accessible name.
void TfrmTest::showOutcomePicture(int picture) {
    cImageResult_->setPixmap(folder_.picture(QStringLiteral("result%1.png").arg(picture),
                                             theme_.values().TransparentResult));
    cImageResult_->setAccessibleName(picture == kResultRight   ? QStringLiteral("Верно")
                                     : picture == kResultWrong ? QStringLiteral("Неверно")
                                                               : QString());
}

// Everything is placed from the design numbers plus the growth: with w = 857 and h = 602 the
// buttons' top is 564, the answer button is at 16, the prompt at 16 + 177 + 8 = 201, the Again
// button at 340 and Exit at 857 - 16 - 177 = 664.
void TfrmTest::layoutControls() {
    const int w = width();
    const int h = height();
    const int dh = h - kDesignClient.height();
    cLabelQuestion_->setGeometry(kQuestionLabel.x(), kQuestionLabel.y(),
                                 kQuestionLabel.width() + (w - kDesignClient.width()),
                                 kQuestionLabel.height());
    const int infoLeft = kInfoLeft + (w - kDesignClient.width());
    const std::array<QLabel*, 4> values{cLabelNumQuestion_, cLabelNumTrue_, cLabelTimeElapsed_,
                                        cLabelTimeRemain_};
    for (std::size_t row = 0; row < values.size(); ++row) {
        const int top = kInfoTop + static_cast<int>(row) * kInfoRowHeight;
        captionLabels_[row]->setGeometry(infoLeft, top, kInfoCaptionWidth, kInfoRowHeight);
        values[row]->setGeometry(infoLeft + kInfoCaptionWidth, top, kInfoValueWidth,
                                 kInfoRowHeight);
    }
    cImageResult_->move(w - kResultPicture.width(), 0);
    const QRect frameArea(0, kHeaderHeight, w, kFrameDesignHeight + dh);
    for (TcQuestionFrame* frame : questionFrames_) {
        frame->setGeometry(frameArea);
    }
    cFrameDescription_->setGeometry(frameArea);
    cFrameText_->setGeometry(frameArea);
    const int buttonTop = h - kButtonBottomMargin - kWideButton.height();
    cImageAnswer_->move(kButtonMargin, buttonTop);
    cImagePrompt_->move(kButtonMargin + kWideButton.width() + 8, buttonTop);
    // Half the extra width rounded half to even: one pixel wider gives 0.5, which rounds to 0;
    // three pixels wider gives 1.5, which rounds to 2.
    const auto againShift = RoundHalfEven((w - kDesignClient.width()) * 0.5);
    cImageAgain_->move(static_cast<int>(againShift) + kAgainDesignLeft, buttonTop);
    cImageExit_->move(w - kButtonMargin - kWideButton.width(), buttonTop);
    cPaintBoxWrong_->setGeometry(0, h - kWrongStripHeight, w, kWrongStripHeight);
    // The tooltip keeps its design x and moves down only by the extra height.
    cFrameToolTip_->move(kToolTipDesignPlace.x(), kToolTipDesignPlace.y() + dh);
}

// Any test type other than "verification", an empty one included, runs as an exam.
TestMode TfrmTest::mode() const {
    return context_.settings.TestType == "verification" ? TestMode::Verification : TestMode::Exam;
}

// Runs once per start and again on restart; a missing test taker's name ends it before anything is
// touched.
void TfrmTest::StartRun() {
    navigator_.ensureUserName();
    // The name is still the placeholder when the navigator could not get a real one, and the
    // setting requires one.
    if (context_.settings.NeedName && context_.settings.UserName == Cp1251(kNoUserName)) {
        prompts_.showMessage(PromptIcon::Information,
                             QStringLiteral("Перед началом тестирования необходимо указать ваше "
                                            "имя в поле \"Имя тестируемого\"."));
        endCommandLineStart();
        return;
    }
    // Attachments left in the system folder by an earlier run are removed before this run extracts
    // its own.
    AttachmentFolder::system().remove();
    resetRunCounters();
    // A test already in slot 0 is used as it stands, as on restart; only loadTest reads the file,
    // sets selection_ and, for resumable runs, testHash_.
    const std::optional<QString> loadError =
        context_.testSlots[0].isEmpty() ? loadTest() : std::nullopt;
    // originalQuestionCount_ is every question in the file, while QuestionCount is taken
    // separately; both must be nonzero for the run to start.
    originalQuestionCount_ = static_cast<int>(context_.testSlots[0].Questions.size());
    // A fresh draw for every run: moving the low bound away and back forgets the last one.
    questionDraw_.SetLow(1);
    questionDraw_.SetLow(0);
    // The draw covers every question index of the file, 0 to count - 1; with no questions it is 0
    // to 0 and the run is abandoned below.
    questionDraw_.SetHigh(std::max(originalQuestionCount_ - 1, 0));
    questionDraw_.Unique = true;
    navigator_.finishLoadingPanel();
    if (loadError) {
        abandonRun(*loadError);
    } else if (QuestionCount() == 0 || originalQuestionCount_ == 0) {
        abandonRun(QStringLiteral("Ошибка при открытии файла теста."));
    } else {
        // The test's name comes from its first slot line; a slot with no lines gives an empty
        // name.
        testName_ = TestNameFromTitle(context_.testSlots[0].SlotLines.value(0));
        showRunStart(resumableRun());
    }
}

// Returns the loader's error text when the test did not load, and nothing when it did.
std::optional<QString> TfrmTest::loadTest() {
    TestSlot& slot = context_.testSlots[0];
    // Hashed before it is read: a test saved again in between then reads as changed when the
    // run is taken up, never as the test this run was drawn from.
    testHash_ = context_.settings.ResumeRun
                    ? HashTestFile(context_.CurrentTestPath).value_or(QByteArray())
                    : QByteArray();
    const TestLoadResult result =
        LoadTest(context_.CurrentTestPath, slot, context_.container, navigator_.loadingPanel());
    context_.loadedFileKind = result.fileKind;
    // The selection is worked out even when loading failed; StartRun then abandons the run before
    // it is used.
    selection_ = SelectQuestions(slot.Header.Select, static_cast<int>(slot.Questions.size()),
                                 context_.settings.RandomQuestion);
    if (!result.loaded) {
        return result.error;
    }
    return std::nullopt;
}

// EndRun with no windows leaves this window where it is and unloads the test, so the next start
// reads the file again.
void TfrmTest::abandonRun(const QString& reason) {
    prompts_.showMessage(PromptIcon::Error, reason);
    EndRun(RunWindow::None, RunWindow::None, true);
    endCommandLineStart();
}

// A run named on the command line has no start window to fall back to.
void TfrmTest::endCommandLineStart() {
    if (startedWithTestFile_) {
        navigator_.endProgram();
    }
}

// The checker starts over in the current mode; the clock stops but the journal state is left to
// resumableRun.
void TfrmTest::resetRunCounters() {
    checker_.startRun(mode());
    shownCount_ = 0;
    elapsedSeconds_ = 0;
    runFinished_ = false;
    cTimerTimeTest_.stop();
}

// Clears the journal state first, so a run without the ResumeRun setting keeps no journal; every
// other return path after begin keeps the journal, and the fresh run then writes its own at the
// same path.
std::optional<RunJournal> TfrmTest::resumableRun() {
    journalKept_ = false;
    interruptions_ = 0;
    monitorId_ = StationId();
    resumedChecking_.reset();
    if (!context_.settings.ResumeRun) {
        return std::nullopt;
    }
    // A test reused from slot 0 keeps the hash from its load; it is hashed here only when no hash
    // is held, and a test that cannot be hashed gets no journal.
    if (testHash_.isEmpty()) {
        testHash_ = HashTestFile(context_.CurrentTestPath).value_or(QByteArray());
    }
    if (testHash_.isEmpty()) {
        return std::nullopt;
    }
    const QString testPath = QFileInfo(context_.CurrentTestPath).absoluteFilePath();
    const QByteArray& userName = context_.settings.UserName;
    const QString journalPath = RunJournalPath(testPath, userName);
    if (journalPath.isEmpty()) {
        return std::nullopt;
    }
    // Journals of tests that no longer exist are cleared from the journal folder before this one
    // is opened.
    RemoveJournalsOfMissingTests(QFileInfo(journalPath).absolutePath());
    journal_.begin(journalPath);
    journalKept_ = true;
    // The check compares the stored journal with this run's path, hash, name, test taker, mode and
    // both question counts.
    const ResumeCheck check = journal_.check({testPath, testHash_, testName_, userName, mode(),
                                              originalQuestionCount_, QuestionCount()});
    switch (check.verdict) {
        case ResumeVerdict::Offer:
            return askToResume(*check.journal);
        case ResumeVerdict::TestChanged:
            prompts_.showMessage(PromptIcon::Information, check.message);
            return std::nullopt;
        case ResumeVerdict::Refused:
            prompts_.showMessage(PromptIcon::Warning, check.message);
            return std::nullopt;
        case ResumeVerdict::NoJournal:
        case ResumeVerdict::Stale:
            return std::nullopt;
    }
    return std::nullopt;
}

// Declining removes the old journal, while journalKept_ stays set, so the fresh run is journalled
// in its place.
std::optional<RunJournal> TfrmTest::askToResume(const RunJournal& journal) {
    const PromptAnswer answer = prompts_.showMessage(
        PromptIcon::Warning, ResumeQuestionText(testName_, journal), PromptButtons::YesNo);
    if (answer == PromptAnswer::Yes) {
        return journal;
    }
    journal_.remove();
    return std::nullopt;
}

// The whole order is drawn at the start, so that a journal can keep it.
void TfrmTest::drawQuestionOrder() {
    // Without random order the order is simply 0, 1, 2 and so on; one empty arrangement per turn
    // is left for beginChecking to fill.
    questionOrder_.clear();
    for (int turn = 0; turn < QuestionCount(); ++turn) {
        questionOrder_.append(selection_.randomOrder ? questionDraw_.NextValue() : turn);
    }
    arrangements_ = QList<QList<qint32>>(QuestionCount());
}

// The run goes on at its first unanswered question, with the clock where it stopped.
void TfrmTest::adoptJournal(const RunJournal& journal) {
    questionOrder_ = journal.QuestionOrder;
    arrangements_ = journal.Arrangements;
    // shownCount_ is set to the finished count, so ShowNextQuestion shows the first unfinished
    // question.
    shownCount_ = journal.FinishedQuestions;
    elapsedSeconds_ = journal.ElapsedSeconds;
    // The resumption counts as one more interruption.
    interruptions_ = journal.Interruptions + 1;
    monitorId_ = journal.MonitorId;
    // The checking state waits until ShowNextQuestion has put the question on screen.
    resumedChecking_ = journal.Checking;
}

// A resumed run adopts its journal's order and clock; a fresh one draws its order; the labels then
// show the starting figures before the window appears.
void TfrmTest::showRunStart(const std::optional<RunJournal>& resumed) {
    const TestSlot& slot = context_.testSlots[0];
    if (resumed) {
        adoptJournal(*resumed);
    } else {
        drawQuestionOrder();
    }
    setWindowTitle(
        RunCaption(context_.ProgramTitle, mode(), testName_, context_.settings.UserName));
    cLabelNumQuestion_->setText(QStringLiteral("0 из %1").arg(QuestionCount()));
    if (context_.settings.True) {
        // A resumed run shows the right answers already counted in its journal.
        cLabelNumTrue_->setText(QString::number(resumed ? resumed->Checking.RightCount : 0));
    }
    if (context_.settings.Time) {
        cLabelTimeElapsed_->setText(clockLabel(elapsedSeconds_));
    }
    if (timeLimit() > 0) {
        // The remaining time never shows below zero, even for a resumed run whose clock is past
        // the limit.
        cLabelTimeRemain_->setText(clockLabel(std::max(timeLimit() - elapsedSeconds_, 0)));
    }
    for (TcQuestionFrame* frame : questionFrames_) {
        frame->setProgressVisible(context_.settings.Progress);
    }
    applyStaticFonts();
    // A resumed run was past its start screen.
    if (!resumed && !slot.Header.Description.isEmpty()) {
        cFrameDescription_->showStartTexts(testName_, slot.Header.Description);
        cFrameDescription_->setActive(true);
        cFrameDescription_->raise();
    } else if (!resumed) {
        beginQuestions();
    }
    show();
    navigator_.hideStartWindow();
    openMonitor();
    // Its progress so far goes to the monitor right behind the start message.
    if (resumed) {
        beginQuestions();
    }
    // The picture panel is laid out for the window's size once it is shown.
    cPanelImage_->layoutFor(size(), slot.Header.Enlarge);
}

void TfrmTest::openMonitor() {
    if (context_.settings.UseNetMon) {
        cClientSocket_.open(context_.settings.NetMonServer, context_.settings.NetMonPort);
    }
}

// A verification run has no time limit; zero means none everywhere it is read.
int TfrmTest::timeLimit() const {
    return mode() == TestMode::Exam ? context_.testSlots[0].Header.TimeLimit : 0;
}

// Fixed font sizes from the settings go on the question only when StaticQuestion is set; the
// frames and description apply their own.
void TfrmTest::applyStaticFonts() {
    if (context_.settings.StaticQuestion) {
        SetFontSize(*cLabelQuestion_, context_.settings.FontSizeQuestion);
    }
    for (TcQuestionFrame* frame : questionFrames_) {
        frame->applyStaticFonts();
    }
    cFrameDescription_->applyStaticFonts();
}

// Starts the clock and the answer poll, then shows the first question, or the next one of a
// resumed run.
void TfrmTest::beginQuestions() {
    cTimerTimeTest_.start();
    cTimerAcceptData_.start();
    ShowNextQuestion();
}

// The monitor gets the counts from before this question is shown; when every question has been
// shown the run is marked finished instead.
void TfrmTest::ShowNextQuestion() {
    cClientSocket_.sendProgress(monitorRun());
    if (shownCount_ >= QuestionCount()) {
        showRunFinished();
    } else {
        currentQuestionIndex_ = questionOrder_.at(shownCount_);
        showQuestion(currentQuestionIndex_);
    }
    // The journal's checking state is restored only after the question is on screen, so it applies
    // to that question.
    if (resumedChecking_) {
        showResumedChecking();
    }
    // Saved after the question is shown, so the journal holds the new turn.
    saveJournal();
}

// The question on screen again, as far as the checking goes: its attempts, a wrong one shown.
void TfrmTest::showResumedChecking() {
    // The exchange empties resumedChecking_, so the restored state is applied once only.
    checker_.restoreCheckingState(*std::exchange(resumedChecking_, std::nullopt));
    if (checker_.WrongAtQuestion()) {
        cPaintBoxWrong_->show();
        if (context_.settings.Prompt) {
            cImagePrompt_->show();
        }
    }
    // A journal saved after the last answer resumes straight into the finished state, and the
    // result timer then ends the run a second later.
    if (runFinished_) {
        cTimerResult_.start();
    }
}

// A question on screen is not finished until it is answered right or, in an exam, answered.
int TfrmTest::finishedQuestions() const { return runFinished_ ? shownCount_ : shownCount_ - 1; }

// A snapshot of the whole run for the journal, stamped with the time of taking it.
RunJournal TfrmTest::currentJournal() const {
    RunJournal journal;
    journal.TestPath = QFileInfo(context_.CurrentTestPath).absoluteFilePath();
    journal.TestHash = testHash_;
    journal.Name = context_.settings.UserName;
    journal.Mode = mode();
    journal.TestQuestionCount = originalQuestionCount_;
    journal.QuestionOrder = questionOrder_;
    journal.Arrangements = arrangements_;
    journal.FinishedQuestions = finishedQuestions();
    journal.Checking = checker_.checkingState();
    journal.ElapsedSeconds = elapsedSeconds_;
    journal.TimeLimitSeconds = timeLimit();
    journal.MonitorId = monitorId_;
    journal.Interruptions = interruptions_;
    journal.SavedAtMsecs = QDateTime::currentMSecsSinceEpoch();
    return journal;
}

// Called only once a change of state is complete: a question shown, an answer taken.
void TfrmTest::saveJournal() {
    // Nothing is saved without a journal or before the first question has been shown.
    if (!journalKept_ || shownCount_ == 0) {
        return;
    }
    // Each failed save shows its warning.
    if (const std::optional<QString> warning = journal_.save(currentJournal())) {
        prompts_.showMessage(PromptIcon::Warning, *warning);
    }
}

void TfrmTest::endJournal() {
    // The exchange clears journalKept_, so the journal is removed once and later calls do nothing.
    if (std::exchange(journalKept_, false)) {
        journal_.remove();
    }
}

void TfrmTest::showQuestion(int index) {
    // The keyboard goes on with the new question, wherever it was in the last one.
    const QWidget* focused = QApplication::focusWidget();
    // Focus is read before the frames change, and counts only when the keyboard is in use inside
    // this window and not on Again or Exit.
    const bool keyboardInQuestion = KeyboardInUse(*this) && focused != nullptr &&
                                    isAncestorOf(focused) && focused != cImageAgain_ &&
                                    focused != cImageExit_;
    const QuestionRow& row = context_.testSlots[0].Questions.at(index);
    // The progress width is taken with the count before this question, so the first question shows
    // an empty bar.
    setProgress(ProgressWidth(width(), shownCount_, QuestionCount()));
    cLabelNumQuestion_->setText(
        QStringLiteral("%1 из %2").arg(shownCount_ + 1).arg(QuestionCount()));
    const std::optional<QuestionTag> tag = ParseQuestionTag(row.QuestionLine);
    // A question line without a parsable tag is shown as a single-choice question.
    currentKind_ = tag ? tag->kind : QuestionKind::Single;
    fullQuestionText_ = FullQuestionText(row.QuestionLine);
    cLabelQuestion_->setText(LabelText(QuestionLabelText(fullQuestionText_)));
    // Decorations and attachments are emptied before the picture and the frame refill them for
    // this question.
    decorations_ = {};
    attachments_ = {};
    showQuestionPicture(row);
    prepareFrame(currentKind_, row);
    const AppSettings& settings = context_.settings;
    // PromptAlways shows the prompt button from the start of each question, in verification only.
    if (settings.Prompt && settings.PromptAlways && mode() == TestMode::Verification) {
        cImagePrompt_->show();
    }
    fitQuestionFont();
    ++shownCount_;
    // The answer stays disabled until the accept-data poll finds an answer in the checker.
    cImageAnswer_->setEnabled(false);
    if (keyboardInQuestion) {
        FocusFirstControl(*frameOf(currentKind_));
    }
}

void TfrmTest::showQuestionPicture(const QuestionRow& row) {
    QByteArray picture = row.Picture;
    const bool packed = context_.loadedFileKind == LoadedFileKind::Packed;
    if (packed && !picture.isEmpty()) {
        const std::optional<QString> extracted = extractAttachment(AttachmentPart::Image, picture);
        const std::optional<QString> fileName = AttachmentFileName(picture);
        // In a packed test the picture is extracted from the current question's item; when that
        // fails the bare file name is used instead.
        picture = extracted ? ToCp1251(*extracted) : ToCp1251(fileName.value_or(QString()));
    }
    // The attached image name is always the file name alone, even when the picture was extracted.
    decorations_.AttachedImageName =
        packed ? ToCp1251(AttachmentFileName(row.Picture).value_or(QString())) : row.Picture;
    // The second argument says whether the question named a picture at all.
    const QuestionPicture shown =
        ResolveQuestionPicture(testFilePath(picture), !row.Picture.isEmpty());
    // A picture with an image cell replaces any answer cell span.
    if (!shown.imageCell.isEmpty()) {
        decorations_.ImageCell = shown.imageCell;
        decorations_.AnswerCellSpan.clear();
    }
    cPanelImage_->showPicture(shown);
    cPanelImage_->layoutFor(size(), context_.testSlots[0].Header.Enlarge);
}

// Only one frame is active at a time, with the description frame switched off as well.
void TfrmTest::prepareFrame(QuestionKind kind, const QuestionRow& row) {
    for (TcQuestionFrame* frame : questionFrames_) {
        frame->setActive(false);
    }
    cFrameDescription_->setActive(false);
    TcQuestionFrame* frame = frameOf(kind);
    frame->setActive(true);
    frame->raise();
    // A new question starts with the picture in its normal place, not raised by a link.
    pictureRaisedByLink_ = false;
    frame->prepare(
        FrameQuestion{&row, kind, cPanelImage_->hasPicture(), context_.settings.RandomAnswer});
    // For order and match questions the picture panel stays under the frame; for the others it
    // goes on top of it.
    if (kind != QuestionKind::Order && kind != QuestionKind::Match) {
        cPanelImage_->raise();
    }
    // The strip and buttons are raised last, so neither frame nor picture covers them.
    cPaintBoxWrong_->raise();
    for (QWidget* button :
         {static_cast<QWidget*>(cImageAnswer_), static_cast<QWidget*>(cImagePrompt_),
          static_cast<QWidget*>(cImageAgain_), static_cast<QWidget*>(cImageExit_)}) {
        button->raise();
    }
}

TcQuestionFrame* TfrmTest::frameOf(QuestionKind kind) const {
    // The kind's enum value is the index into framesByKind_.
    return framesByKind_[static_cast<std::size_t>(kind)];
}

// Stands between the last answer and the end: the result timer that afterSubmit started ends the
// run a second later, so the last outcome picture is seen first.
void TfrmTest::showRunFinished() {
    // One pixel more than the window fills the progress bar completely.
    setProgress(width() + 1);
    cLabelQuestion_->clear();
    for (TcQuestionFrame* frame : questionFrames_) {
        frame->setActive(false);
    }
    cFrameDescription_->setActive(true);
    cFrameDescription_->raise();
    cTimerAcceptData_.stop();
    cImageAnswer_->setEnabled(false);
    runFinished_ = true;
}

void TfrmTest::fitQuestionFont() {
    if (!context_.settings.StaticQuestion) {
        FitFontToHeight(*cLabelQuestion_, kQuestionStartSize, kQuestionMaxHeight);
    }
}

void TfrmTest::setProgress(int width) {
    for (TcQuestionFrame* frame : questionFrames_) {
        frame->setProgressWidth(width);
    }
}

void TfrmTest::submitAnswer() {
    const SubmitOutcome outcome = checker_.submit();
    // An ignored submit changes nothing on screen.
    if (outcome != SubmitOutcome::Ignored) {
        afterSubmit(outcome);
    }
}

// Shows how the answer went, then either keeps the question for another try or moves on.
void TfrmTest::afterSubmit(SubmitOutcome outcome) {
    const AppSettings& settings = context_.settings;
    const bool right = outcome == SubmitOutcome::Right;
    cFrameToolTip_->hide();
    if (settings.Result) {
        showOutcomePicture(right ? kResultRight : kResultWrong);
    }
    cFrameText_->closeText();
    cTimerWrong_.stop();
    cPaintBoxWrong_->hide();
    // Only a wrong answer in verification is retried; in an exam a wrong answer moves on like a
    // right one.
    const bool retry = mode() == TestMode::Verification && !right;
    if (retry) {
        wrongStep_ = 0;
        cTimerWrong_.start();
    }
    // Restarted on each answer, so the outcome picture goes back to neutral one second after the
    // latest one.
    cTimerResult_.start();
    // The window paints at once, before the next question is built.
    repaint();
    if (retry) {
        // A retry keeps the same question, and the journal records its attempts.
        saveJournal();
        return;
    }
    if (settings.True) {
        cLabelNumTrue_->setText(QString::number(checker_.RightCount()));
    }
    if (!settings.PromptAlways) {
        cImagePrompt_->hide();
    }
    ShowNextQuestion();
}

// Steps 1 to 5: the strip shows at 1, 3 and 5 and hides at 2 and 4; the prompt button appears at
// the first step when prompts are allowed.
void TfrmTest::onTimerWrong() {
    ++wrongStep_;
    if (wrongStep_ == 1 && context_.settings.Prompt) {
        cImagePrompt_->show();
    }
    cPaintBoxWrong_->setVisible(wrongStep_ % 2 == 1);
    if (wrongStep_ >= kWrongSteps) {
        cTimerWrong_.stop();
    }
}

// After the last answer this ends the run; otherwise it only resets the outcome picture.
void TfrmTest::onTimerResult() {
    cTimerResult_.stop();
    if (runFinished_) {
        runFinished_ = false;
        endByTimeOrResult();
        return;
    }
    showOutcomePicture(kResultNeutral);
}

// The journal goes once the result window has written the log, so that a stop in between
// costs no run.
void TfrmTest::endByTimeOrResult() {
    // With reports on, both windows open after the run, the report first; without reports only the
    // result window opens.
    checker_.endRun();
    if (context_.settings.Report) {
        EndRun(RunWindow::Report, RunWindow::Result, false);
    } else {
        EndRun(RunWindow::Result, RunWindow::None, false);
    }
    endJournal();
}

// Each tick adds a second to the run's clock, including while a resumed run continues from its
// stored seconds.
void TfrmTest::onTimerTimeTest() {
    ++elapsedSeconds_;
    if (context_.settings.Time) {
        cLabelTimeElapsed_->setText(clockLabel(elapsedSeconds_));
    }
    const int limit = timeLimit();
    if (limit > 0) {
        const int remaining = limit - elapsedSeconds_;
        cLabelTimeRemain_->setText(clockLabel(std::max(remaining, 0)));
        // With a limit of 600, the 600th tick leaves 0 and ends the run in the middle of any
        // question.
        if (remaining <= 0) {
            // The finished flag is cleared so a result timer that is still pending does not end
            // the run a second time.
            runFinished_ = false;
            endByTimeOrResult();
            return;
        }
    }
    // For example at 10, 20 and 30 seconds; saveJournal itself skips the time before the first
    // question.
    if (elapsedSeconds_ % kJournalClockSeconds == 0) {
        saveJournal();
    }
}

// Polled every 100 ms, so the answer button follows the frame's input without any signal from it.
void TfrmTest::onTimerAcceptData() { cImageAnswer_->setEnabled(checker_.hasAnswer()); }

// The figures handed to the result and report windows and logs.
RunFigures TfrmTest::figures() const {
    RunFigures figures;
    figures.testName = testName_;
    figures.userName = context_.settings.UserName;
    figures.examMode = mode() == TestMode::Exam;
    figures.questionCount = QuestionCount();
    figures.rightCount = checker_.RightCount();
    figures.elapsedSeconds = elapsedSeconds_;
    figures.interruptions = interruptions_;
    figures.reportHtmlLines = checker_.ReportHtmlLines();
    figures.reportTextLines = checker_.ReportTextLines();
    return figures;
}

// Sent to the monitor with each question, on abort, and whenever the socket asks through its
// callback.
MonitorRun TfrmTest::monitorRun() const {
    return {monitorId_,  context_.settings.UserName, testName_, elapsedSeconds_, QuestionCount(),
            shownCount_, checker_.RightCount()};
}

// The figures are taken before the window is reset and the test unloaded, which would clear them.
void TfrmTest::EndRun(RunWindow first, RunWindow second, bool unload) {
    const RunFigures finished = figures();
    resetWindow();
    if (unload) {
        context_.container.close();
        context_.loadedFileKind = LoadedFileKind::None;
        context_.testSlots[0].ClearSlot();
    }
    // Windows open in the order given; this window hides only when another one is shown, so a run
    // ended with none stays visible.
    for (RunWindow window : {first, second}) {
        if (window != RunWindow::None) {
            navigator_.showAfterRun(window, finished);
        }
    }
    if (first != RunWindow::None || second != RunWindow::None) {
        hide();
    }
}

// Returns every control, timer and the monitor link to the idle state; it runs at construction and
// at every run's end.
void TfrmTest::resetWindow() {
    cPanelImage_->clear();
    cLabelNumQuestion_->setText(QStringLiteral("-- из --"));
    cLabelNumTrue_->setText(QStringLiteral("--"));
    cLabelTimeElapsed_->setText(QString::fromUtf16(kNoLimitClock));
    cLabelTimeRemain_->setText(QString::fromUtf16(kNoLimitClock));
    for (TcQuestionFrame* frame : questionFrames_) {
        frame->setProgressVisible(false);
        frame->setProgressWidth(0);
        frame->setActive(false);
        frame->reset();
    }
    cTimerWrong_.stop();
    cTimerResult_.stop();
    cTimerImageReset_.stop();
    cImagePrompt_->hide();
    cPaintBoxWrong_->hide();
    cFrameToolTip_->hide();
    cLabelQuestion_->clear();
    // Closing saves the settings, which must never happen before they have been loaded.
    if (cFrameText_->isOpen()) {
        cFrameText_->closeText();
    }
    cFrameDescription_->clearDescription();
    cFrameDescription_->hideStartTexts();
    cFrameDescription_->setActive(true);
    cFrameDescription_->raise();
    cImageAnswer_->setEnabled(false);
    cTimerTimeTest_.stop();
    cTimerAcceptData_.stop();
    showOutcomePicture(kResultNeutral);
    pictureRaisedByLink_ = false;
    cClientSocket_.close();
}

// Declining leaves the run going untouched.
void TfrmTest::abortRun() {
    const PromptAnswer answer = prompts_.showMessage(
        PromptIcon::Warning, QStringLiteral("Прервать тестирование?"), PromptButtons::YesNo);
    if (answer != PromptAnswer::Yes) {
        return;
    }
    // A deliberate abort is no interruption to resume.
    endJournal();
    // The monitor hears of the abort before resetWindow closes the socket.
    cClientSocket_.sendAbort(monitorRun());
    // A run started from the command line ends the program instead of returning to the start
    // window.
    if (startedWithTestFile_) {
        resetWindow();
        navigator_.endProgram();
        return;
    }
    EndRun(RunWindow::Start, RunWindow::None, true);
}

// The test stays loaded, so StartRun reuses it without reading the file; with the journal already
// removed, no resumption is offered.
void TfrmTest::restartRun() {
    const PromptAnswer answer = prompts_.showMessage(
        PromptIcon::Warning, QStringLiteral("Начать тестирование сначала?"), PromptButtons::YesNo);
    if (answer != PromptAnswer::Yes) {
        return;
    }
    endJournal();
    EndRun(RunWindow::None, RunWindow::None, false);
    StartRun();
}

// Test file names are resolved against the current test's folder.
QString TfrmTest::testFilePath(const QByteArray& name) const {
    return ResolveTestPath(context_.CurrentTestDir, name);
}

// Returns the path the attachment was written to, or nothing when no target can be named, the
// folder cannot be prepared, or extraction did not succeed.
std::optional<QString> TfrmTest::extractAttachment(AttachmentPart part,
                                                   const QByteArray& name) const {
    const AttachmentFolder folder = AttachmentFolder::system();
    const std::optional<QString> target = folder.targetFor(name);
    if (!target || !folder.prepare()) {
        return std::nullopt;
    }
    // Items 1 to 3 of a packed test hold its markup; each question's item follows.
    const qsizetype item = currentQuestionIndex_ + 4;
    const ExtractResult result = ExtractAttachment(context_.container, item, part, *target);
    if (result.outcome != ExtractResult::Outcome::Extracted) {
        return std::nullopt;
    }
    return target;
}

// Fills this question's attachments and decorations, extracting from a packed test through
// extractAttachment, and tells the frame which tabs it has.
AttachmentTabs TfrmTest::ReadAttachments(const QByteArray& params) {
    const bool packed = context_.loadedFileKind == LoadedFileKind::Packed;
    attachments_ = ReadQuestionAttachments(
        params, context_.CurrentTestDir, packed,
        [this](AttachmentPart part, const QByteArray& name) {
            return extractAttachment(part, name);
        },
        decorations_);
    return {attachments_.hasText, attachments_.hasFile};
}

// Hands the checker the current question in the arrangement it is shown in.
void TfrmTest::beginChecking(const QList<int>& presentationOrder) {
    const QuestionRow& row = context_.testSlots[0].Questions.at(currentQuestionIndex_);
    // A question shown before the run was interrupted keeps its arrangement; the frames show
    // the answers in the order the checking is given.
    QList<int> arrangement = presentationOrder;
    // Arrangements are indexed by shownCount_ at the time of the call; a stored arrangement is
    // used only when it has as many answers as the new one, otherwise the new one replaces it. A
    // fresh run's empty list thus takes the new order, for example 2, 0, 1.
    if (shownCount_ < arrangements_.size()) {
        QList<qint32>& kept = arrangements_[shownCount_];
        if (kept.size() == arrangement.size()) {
            arrangement = kept;
        } else {
            kept = arrangement;
        }
    }
    // Reports number a question by its place in the test file, not by its turn in the run.
    checker_.prepare(row, currentQuestionIndex_ + 1, arrangement, decorations_);
}

void TfrmTest::ShowAttachedText() {
    // A text attachment of kind None is the text itself, with its line breaks expanded; any other
    // kind names a file beside the test.
    const bool plain = attachments_.textKind == TextAttachmentKind::None;
    cFrameText_->showText(plain ? ExpandLineBreaks(attachments_.textValue)
                                : ToCp1251(testFilePath(attachments_.textValue)),
                          attachments_.textKind);
    cFrameText_->raise();
}

void TfrmTest::OpenAttachedFile() {
    prompts_.openExternally(QUrl::fromLocalFile(testFilePath(attachments_.fileValue)));
}

// A click on the question opens its full text, and a second click closes it; a question without
// text opens nothing.
void TfrmTest::toggleQuestionText() {
    if (questionTextShown_) {
        cFrameText_->closeText();
        return;
    }
    if (fullQuestionText_.isEmpty()) {
        return;
    }
    cFrameText_->showText(fullQuestionText_, TextAttachmentKind::None);
    cFrameText_->raise();
    questionTextShown_ = true;
}

void TfrmTest::togglePrompt() {
    // Asking for the prompt stops the wrong flashing and leaves the strip shown.
    if (cTimerWrong_.isActive()) {
        cTimerWrong_.stop();
        cPaintBoxWrong_->show();
    }
    if (cFrameToolTip_->isVisible()) {
        cFrameToolTip_->hide();
        return;
    }
    // The prompt is coloured like the answers in the current theme.
    const QByteArray html =
        checker_.promptHtml(WindowColorToRgb(theme_.values().Colors.AnswerFontColor));
    cFrameToolTip_->showPrompt(FromCp1251(html));
    cFrameToolTip_->raise();
}

// An empty size means no picture, so callers can place their controls without one.
QSize TfrmTest::picturePanelSize() const {
    return cPanelImage_->hasPicture() ? cPanelImage_->size() : QSize();
}

void TfrmTest::showPictureInFront() {
    if (cPanelImage_->hasPicture()) {
        cPanelImage_->raise();
    }
}

void TfrmTest::showPictureBehind() {
    if (cPanelImage_->hasPicture()) {
        cPanelImage_->lower();
    }
}

// A picture raised by a link gets a pointing cursor and stays zoomed until it is clicked.
void TfrmTest::raisePictureByLink() {
    if (!cPanelImage_->hasPicture()) {
        return;
    }
    pictureRaisedByLink_ = true;
    cPanelImage_->setCursor(Qt::PointingHandCursor);
    cPanelImage_->zoomFor(size());
    cPanelImage_->setZoomed(true);
    cPanelImage_->raise();
}

// A click on a zoomed picture returns it; a click on a normal one zooms it and starts the check
// that unzooms it once the cursor leaves.
void TfrmTest::pictureClicked() {
    if (cPanelImage_->isZoomed()) {
        unzoomPicture();
        return;
    }
    cPanelImage_->zoomFor(size());
    cPanelImage_->setZoomed(true);
    cPanelImage_->raise();
    cTimerImageReset_.start();
}

// The picture goes back to its normal layout; one raised by a link also loses its cursor and goes
// back under the frame.
void TfrmTest::unzoomPicture() {
    cTimerImageReset_.stop();
    cPanelImage_->setZoomed(false);
    cPanelImage_->layoutFor(size(), context_.testSlots[0].Header.Enlarge);
    if (pictureRaisedByLink_) {
        pictureRaisedByLink_ = false;
        cPanelImage_->unsetCursor();
        cPanelImage_->lower();
    }
}

void TfrmTest::onTimerImageReset() {
    // A picture raised by the picture link stays until it is clicked.
    if (pictureRaisedByLink_) {
        return;
    }
    // The zoom ends as soon as the cursor is outside the picture panel at a 100 ms check.
    if (!cPanelImage_->rect().contains(cPanelImage_->mapFromGlobal(QCursor::pos()))) {
        unzoomPicture();
    }
}

void TfrmTest::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    cFrameText_->applyFontSizeSetting();
    // Keys are filtered application-wide only while the window is shown; hideEvent removes the
    // filter.
    qApp->installEventFilter(this);
}

void TfrmTest::hideEvent(QHideEvent* event) {
    qApp->removeEventFilter(this);
    QWidget::hideEvent(event);
}

void TfrmTest::closeEvent(QCloseEvent* event) {
    // Closing is always an abort the test taker has to confirm.
    event->ignore();
    // A hidden window ignores the close silently.
    if (isVisible()) {
        abortRun();
    }
}

void TfrmTest::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The picture panel first: the frames place their tabs below it.
    if (cPanelImage_->hasPicture()) {
        if (cPanelImage_->isZoomed()) {
            cPanelImage_->zoomFor(size());
        } else {
            cPanelImage_->layoutFor(size(), context_.testSlots[0].Header.Enlarge);
        }
    }
    layoutControls();
    cFrameToolTip_->hide();
    if (runFinished_) {
        // A finished run keeps a full bar; otherwise the bar counts the questions before the one
        // on screen, as showQuestion did.
        setProgress(width() + 1);
    } else if (QuestionCount() > 0 && shownCount_ > 0) {
        setProgress(ProgressWidth(width(), shownCount_ - 1, QuestionCount()));
    }
    fitQuestionFont();
    cFrameDescription_->layoutControls();
}

void TfrmTest::paintEvent(QPaintEvent* event) {
    QWidget::paintEvent(event);
    QPainter painter(this);
    const SkinTheme& values = theme_.values();
    // The header band is filled with the theme colour first, so it shows when there is no header
    // picture or the picture is narrower.
    const QRect header(0, 0, width(), kHeaderHeight);
    painter.fillRect(header, WindowQColor(values.Colors.HeaderBackgroundColor));
    const QPixmap& picture = theme_.headerBitmap();
    if (picture.isNull()) {
        return;
    }
    // A repeated picture is tiled across the full width at its own height; otherwise it is drawn
    // once at the top left.
    if (values.HeaderRepeat) {
        painter.drawTiledPixmap(QRect(0, 0, width(), picture.height()), picture);
    } else {
        painter.drawPixmap(0, 0, picture);
    }
}

bool TfrmTest::eventFilter(QObject* watched, QEvent* event) {
    // The filter sits on the application and sees keys before the focused widget; anything not a
    // key press for this window or its children passes on.
    if (event->type() != QEvent::KeyPress) {
        return QWidget::eventFilter(watched, event);
    }
    auto* widget = qobject_cast<QWidget*>(watched);
    if (widget == nullptr || (widget != this && !isAncestorOf(widget))) {
        return QWidget::eventFilter(watched, event);
    }
    const auto* key = static_cast<QKeyEvent*>(event);
    // Ctrl+Tab leaves the entry boxes, which take Tab as typed text.
    const bool controlTab = key->modifiers().testFlag(Qt::ControlModifier) &&
                            (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab);
    // On the start screen Ctrl+Tab falls through to handleKey like any other key.
    if (controlTab && !cFrameDescription_->isStartScreen()) {
        focusNextPrevChild(key->key() == Qt::Key_Tab);
        return true;
    }
    return handleKey(key->key(), key->text()) || QWidget::eventFilter(watched, event);
}

// Returns true when the key was used, which stops it from reaching the focused widget.
bool TfrmTest::handleKey(int key, const QString& text) {
    if (key == Qt::Key_Escape) {
        // Escape stays with the text frame while its plain text has focus; elsewhere it closes the
        // window, which asks to abort the run.
        if (cFrameText_->hasPlainTextFocus()) {
            return false;
        }
        close();
        return true;
    }
    if (cFrameDescription_->isStartScreen()) {
        // On the start screen every key goes to the description frame to start the run.
        return cFrameDescription_->startFromKey();
    }
    // Enter activates a focused button, or submits an answer that is ready, and is always taken.
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        if (AccessibleControl* button = FocusedButton(*this)) {
            button->activate();
        } else if (cImageAnswer_->isEnabled()) {
            submitAnswer();
        }
        return true;
    }
    if (runFinished_ || shownCount_ == 0) {
        return false;
    }
    // Only the input, belonging and range frames take keys forwarded from elsewhere in the window.
    switch (currentKind_) {
        case QuestionKind::Input:
        case QuestionKind::Belong:
        case QuestionKind::Range:
            return frameOf(currentKind_)->forwardKey(key, text);
        default:
            return false;
    }
}

}  // namespace quilmar
