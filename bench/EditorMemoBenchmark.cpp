// The text-mode editor's window against a floor measured in the same run: opening a large text
// test into the editor on the offscreen platform (reading, deciphering, the highlighting memo
// with its line numbers, the check and the first paint) against deciphering the same file's
// bytes alone.

#include "EditorBenchmarks.h"

#include "authoring/ui/EditorNavigator.h"
#include "authoring/ui/TEditorMemo.h"
#include "authoring/ui/TfrmEditManual.h"
#include "base/FileIo.h"
#include "content/TextTestFile.h"
#include "settings/AppContext.h"
#include "widgets/QtPromptService.h"
#include "widgets/Theme.h"
#include "widgets/ThemeFolder.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <memory>

#include <benchmark/benchmark.h>

namespace quilmar::bench {
namespace {

constexpr qsizetype kMemoTestLines = 150000;

struct MemoTest {
    QTemporaryDir folder;
    QString path;
    QByteArray fileBytes;
};

const MemoTest& memoTest() {
    // Destroyed at exit, which removes the temporary file.
    static const std::unique_ptr<MemoTest> instance = [] {
        auto result = std::make_unique<MemoTest>();
        result->fileBytes = EncipherTextTest(SoundTestLines(kMemoTestLines));
        result->path = result->folder.filePath("memo.qlm");
        WriteFileAtomically(result->path, result->fileBytes);
        return result;
    }();
    return *instance;
}

// No password guards the benchmark's test.
class OpenAtOnce final : public EditorNavigator {
public:
    void openTestFile(TestFileOpener& editor, const QString& path) override {
        editor.OpenTestFile(path);
    }
    void editorClosed() override {}
};

void BM_DecipherMemoTest(benchmark::State& state) {
    const MemoTest& test = memoTest();
    for (auto _ : state) {
        benchmark::DoNotOptimize(DecipherTextTest(test.fileBytes));
    }
}
BENCHMARK(BM_DecipherMemoTest)->Unit(benchmark::kMillisecond);

void BM_OpenTestInEditor(benchmark::State& state) {
    const MemoTest& test = memoTest();
    const QTemporaryDir programFolder;
    AppContext context(programFolder.path());
    context.settings = FallbackSettings();
    ThemeFolder folder(programFolder.path());
    QtPromptService prompts(context.ProgramTitle);
    TTheme theme(folder, prompts);
    OpenAtOnce navigator;
    TfrmEditManual editor(context, theme, prompts, navigator);
    editor.show();
    const auto* memo = editor.findChild<TEditorMemo*>(QStringLiteral("cMemoMain"));
    // The first open also pays for the process's heap growing to hold the text; the ratio
    // compares steady runs.
    editor.OpenTestFile(test.path);
    editor.ResetEditor();
    for (auto _ : state) {
        editor.OpenTestFile(test.path);
        QCoreApplication::processEvents();
        state.PauseTiming();
        if (memo->blockCount() != kMemoTestLines || editor.session().editorFile() != test.path) {
            state.SkipWithError("the test did not open whole");
        }
        // A test is usually opened into an empty or small text.
        editor.ResetEditor();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_OpenTestInEditor)->Unit(benchmark::kMillisecond);

}  // namespace

std::vector<Ratio> EditorMemoRatios() {
    return {
        {"opening a 150 000-line test into the editor's memo per deciphering it alone "
         "(goal <= 4)",
         {"BM_OpenTestInEditor", ""},
         {"BM_DecipherMemoTest", ""}}};
}

}  // namespace quilmar::bench
