// The program as it runs a test named on its command line, with a test taker of its own who
// answers a question every few milliseconds through the real windows. Every message is
// answered Yes (or OK) and written to standard output, so the test that kills this child at
// random moments sees the resume question and when the run is over.

#include "RunTaker.h"

#include "settings/AppContext.h"
#include "shell/ui/ProgramRun.h"
#include "support/RunAnswers.h"
#include "widgets/PromptService.h"
#include "widgets/Theme.h"

#include <QApplication>
#include <QTimer>

#include <cstdio>

namespace quilmar::test {
namespace {

constexpr int kAnswerIntervalMs = 60;

void say(const QString& line) {
    std::fputs((line + u'\n').toLocal8Bit().constData(), stdout);
    std::fflush(stdout);
}

class AnsweringPrompts final : public PromptService {
public:
    PromptAnswer showMessage(PromptIcon, const QString& text, PromptButtons buttons) override {
        say(QString::fromLatin1(kTakerPrompt) + QString(text).replace(u'\r', u' '));
        return buttons == PromptButtons::Ok ? PromptAnswer::Ok : PromptAnswer::Yes;
    }
    void openExternally(const QUrl&) override {}
    std::optional<SaveFileChoice> chooseSaveFile(const SaveFileRequest&) override { return {}; }
    std::optional<QString> chooseOpenFile(const OpenFileRequest&) override { return {}; }
    std::optional<QString> chooseFolder(const FolderRequest&) override { return {}; }
    bool choosePrinter(QPrinter&) override { return false; }
};

QWidget* shownWindow(const char* name) {
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window->objectName() == QLatin1String(name) && window->isVisible()) {
            return window;
        }
    }
    return nullptr;
}

// One step of the test taker: the answer to the question on screen, or the end of the run.
void takeStep(bool& ready) {
    if (shownWindow("frmResult") != nullptr) {
        say(QString::fromLatin1(kTakerDone));
        QCoreApplication::exit(0);
        return;
    }
    auto* window = static_cast<TfrmTest*>(shownWindow("frmTest"));
    if (window == nullptr || window->ShownCount() == 0) {
        return;
    }
    if (!std::exchange(ready, true)) {
        say(QString::fromLatin1(kTakerReady));
    }
    if (window->RunFinished()) {
        return;
    }
    const int number = window->CurrentQuestionIndex() + 1;
    const bool wrongAttempt =
        AnsweredWrongFirst(number) && window->answerChecker().AttemptNumber() == 0;
    RunAnswerer(*window).answer(!wrongAttempt);
}

}  // namespace
}  // namespace quilmar::test

int main(int argc, char* argv[]) {
    using namespace quilmar;

    QApplication application(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    QApplication::setApplicationName(QString::fromLatin1(kProgramTitle));
    UseProgramFont();
    test::AnsweringPrompts prompts;
    bool ready = false;
    QTimer steps;
    QObject::connect(&steps, &QTimer::timeout, [&ready] { test::takeStep(ready); });
    steps.start(test::kAnswerIntervalMs);
    return RunProgram(prompts);
}
