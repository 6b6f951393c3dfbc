// The package test's stand-in for a person at the keyboard: starts the program's windows on
// the program folder the installed program would use (QUILMAR_HOME), with the program's own
// name, so that the user's own files land where the installed program keeps them, and does
// what a student or a teacher does there. Messages the program shows are printed, one line
// each, as "message: <text>"; the test reads them and the files left behind.
//
//   school_day student [NAME]   the start window: prints the name it shows and the tests it
//                                lists; with NAME, types it and takes "Простой тест",
//                                answering every question with its first answer
//   school_day teacher FILE     the text-mode editor: saves a one-question test as
//                                Tests/FILE, in the folder the editor proposes

#include "authoring/ui/TEditorMemo.h"
#include "authoring/ui/TfrmEditManual.h"
#include "base/ProgramFolder.h"
#include "base/ProgramInfo.h"
#include "settings/AppContext.h"
#include "shell/StartUp.h"
#include "shell/ui/ProgramWindows.h"
#include "shell/ui/TfrmStart.h"
#include "support/RecordingPromptService.h"
#include "testing/ui/TfrmTest.h"
#include "widgets/Theme.h"
#include "widgets/ThemeFolder.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QTreeWidget>

#include <algorithm>
#include <cstdio>

namespace quilmar {
namespace {

constexpr char16_t kSampleTest[] = u"Простой тест";

void say(const QString& line) {
    std::fputs((line + u'\n').toUtf8().constData(), stdout);
    std::fflush(stdout);
}

QWidget* topLevel(const char* name) {
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window->objectName() == QLatin1String(name)) {
            return window;
        }
    }
    return nullptr;
}

template <typename Control>
Control* control(const char* window, const char* name) {
    QWidget* found = topLevel(window);
    return found == nullptr ? nullptr : found->findChild<Control*>(QString::fromLatin1(name));
}

QTreeWidgetItem* listedTest(QTreeWidget& tree, const QString& name) {
    for (int group = 0; group < tree.topLevelItemCount(); ++group) {
        QTreeWidgetItem* node = tree.topLevelItem(group);
        for (int test = 0; test < node->childCount(); ++test) {
            if (node->child(test)->text(0) == name) {
                return node->child(test);
            }
        }
    }
    return nullptr;
}

// Every question of the sample has one right answer among several; the first one will do.
bool takeSampleTest(TfrmStart& start, QTreeWidget& tree, const QString& name) {
    control<QLineEdit>("frmStart", "cEditUserName")->setText(name);
    QTreeWidgetItem* sample = listedTest(tree, QString::fromUtf16(kSampleTest));
    if (sample == nullptr) {
        say(QStringLiteral("error: the sample test is not listed"));
        return false;
    }
    tree.setCurrentItem(sample);
    start.startSelectedTest();
    auto* test = qobject_cast<TfrmTest*>(topLevel("frmTest"));
    for (int question = 0; test != nullptr && !test->RunFinished() && question < 10; ++question) {
        const QList<QLabel*> answers = test->findChildren<QLabel*>(QStringLiteral("cLabelAnswer1"));
        const auto answer = std::find_if(answers.cbegin(), answers.cend(),
                                         [](const QLabel* label) { return label->isVisible(); });
        if (answer == answers.cend()) {
            say(QStringLiteral("error: no answer to choose"));
            break;
        }
        QTest::mouseClick(*answer, Qt::LeftButton);
        test->onTimerAcceptData();
        test->submitAnswer();
    }
    if (test == nullptr || !test->RunFinished()) {
        say(QStringLiteral("error: the test run did not finish"));
        return false;
    }
    test->onTimerResult();
    for (const char* window : {"frmReport", "frmResult"}) {
        if (QWidget* shown = topLevel(window)) {
            shown->close();
        }
    }
    return true;
}

int student(ProgramWindows& windows, const QStringList& arguments) {
    windows.open({});
    auto* start = qobject_cast<TfrmStart*>(topLevel("frmStart"));
    auto* tree = control<QTreeWidget>("frmStart", "cTreeViewTest");
    start->scanLibrary();
    say(QStringLiteral("name: ") + control<QLineEdit>("frmStart", "cEditUserName")->text());
    for (int group = 0; group < tree->topLevelItemCount(); ++group) {
        for (int test = 0; test < tree->topLevelItem(group)->childCount(); ++test) {
            say(QStringLiteral("test: ") + tree->topLevelItem(group)->child(test)->text(0));
        }
    }
    const bool taken = arguments.isEmpty() || takeSampleTest(*start, *tree, arguments.first());
    start->close();
    return taken ? 0 : 1;
}

int teacher(AppContext& context, ProgramWindows& windows, test::RecordingPromptService& prompts,
            const QStringList& arguments) {
    if (arguments.isEmpty()) {
        return 2;
    }
    windows.open({StartTarget::TextEditor, {}, {}});
    auto* editor = qobject_cast<TfrmEditManual*>(topLevel("frmEditManual"));
    editor->NewTestText();
    control<TEditorMemo>("frmEditManual", "cMemoMain")
        ->setPlainText(QStringLiteral("[Тест учителя]\n\n{Q}Два плюс два?\n{A}Четыре\nПять\n"));
    const QString path =
        QDir(QDir(context.ExeDir).filePath(QStringLiteral("Tests"))).filePath(arguments.first());
    prompts.scriptSaveChoices({SaveFileChoice{path, 0}});
    editor->SaveTestText();
    editor->close();
    return QFileInfo::exists(path) ? 0 : 1;
}

int run(const QStringList& arguments) {
    test::RecordingPromptService prompts;
    const ProgramFolder folder = FindProgramFolder(QCoreApplication::applicationDirPath());
    if (!folder.error.isEmpty()) {
        say(QStringLiteral("message: ") + folder.error);
        return 1;
    }
    AppContext context(folder.path);
    ThemeFolder themeFolder(context.ExeDir);
    TTheme theme(themeFolder, prompts);
    ProgramWindows windows(context, themeFolder, theme, prompts, [] {});
    int status = 1;
    if (LoadSettingsAndTheme(context, themeFolder, theme, prompts)) {
        context.settings.CheckNewVersion = false;
        const QString role = arguments.value(1);
        status = role == QLatin1String("student") ? student(windows, arguments.mid(2))
                 : role == QLatin1String("teacher")
                     ? teacher(context, windows, prompts, arguments.mid(2))
                     : 2;
    }
    for (const QString& text : prompts.shownTexts()) {
        say(QStringLiteral("message: ") + QString(text).replace(u'\r', u' '));
    }
    return status;
}

}  // namespace
}  // namespace quilmar

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    // The program's own name, which names the user's own settings and cache folders.
    QApplication::setApplicationName(QString::fromLatin1(quilmar::kProgramTitle));
    quilmar::UseProgramFont();
    return quilmar::run(QCoreApplication::arguments());
}
