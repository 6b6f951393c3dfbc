// The form-based editor's logic against floors measured in the same run: writing a slot of
// 20 000 questions against enciphering its lines alone, and opening that test in the editor
// (load and the list ready to show) against loading it alone.

#include "EditorBenchmarks.h"

#include "authoring/SimpleEditorSession.h"
#include "authoring/SlotWriter.h"
#include "content/TestLoader.h"
#include "content/TextTestFile.h"

#include <QTemporaryDir>

#include <memory>

#include <benchmark/benchmark.h>

namespace quilmar::bench {
namespace {

// The size the question table is resized to, and the count that the write, load and open checks
// expect.
constexpr int kQuestions = 20000;
// Enough lines of the sound test for that many questions.
constexpr qsizetype kSourceLines = 8 * kQuestions;
// The entries a list shows at once.
constexpr int kVisibleEntries = 30;

// Holds the parsed slot, its canonical lines for the encipher floor, and the path of the test
// written from it for the load and open benchmarks.
struct LargeSlot {
    QTemporaryDir folder;
    TestSlot slot;
    QByteArrayList lines;
    QString path;
};

const LargeSlot& largeSlot() {
    // Destroyed at exit, which removes the temporary files.
    static const std::unique_ptr<LargeSlot> instance = [] {
        auto result = std::make_unique<LargeSlot>();
        result->slot.SlotLines = SoundTestLines(kSourceLines);
        ParseTestLines(result->slot);
        // Resized to exactly kQuestions entries, the count every check below compares with.
        result->slot.Questions.resize(kQuestions);
        result->lines = CanonicalTestLines(result->slot, "Benchmark test");
        result->path = result->folder.filePath("large.qlm");
        WriteSlotAsTest(result->slot, "Benchmark test", result->path, {}, nullptr);
        return result;
    }();
    return *instance;
}

void BM_EncipherSlotLines(benchmark::State& state) {
    const LargeSlot& large = largeSlot();
    for (auto _ : state) {
        benchmark::DoNotOptimize(EncipherTextTest(large.lines));
    }
}
BENCHMARK(BM_EncipherSlotLines)->Unit(benchmark::kMillisecond);

void BM_WriteSlotAsTest(benchmark::State& state) {
    const LargeSlot& large = largeSlot();
    // A file of its own, so the repeated writes go there and not to large.qlm, which the load and
    // open benchmarks read.
    const QString path = large.folder.filePath("written.qlm");
    int questionsWritten = 0;
    for (auto _ : state) {
        // The callback keeps the last count passed to it; a write that fails, or that reports a
        // count other than kQuestions, marks the run as an error.
        if (!WriteSlotAsTest(
                large.slot, "Benchmark test", path,
                [&questionsWritten](int written) { questionsWritten = written; }, nullptr) ||
            questionsWritten != kQuestions) {
            state.SkipWithError("the slot was not written");
        }
    }
}
BENCHMARK(BM_WriteSlotAsTest)->Unit(benchmark::kMillisecond);

void BM_LoadLargeTest(benchmark::State& state) {
    const LargeSlot& large = largeSlot();
    for (auto _ : state) {
        TestSlot slot;
        RecordContainer container;
        if (LoadTest(large.path, slot, container).questionCount != kQuestions) {
            state.SkipWithError("the large test did not load");
        }
    }
}
BENCHMARK(BM_LoadLargeTest)->Unit(benchmark::kMillisecond);

void BM_OpenLargeTestInEditor(benchmark::State& state) {
    const LargeSlot& large = largeSlot();
    for (auto _ : state) {
        TestSlot slot;
        RecordContainer container;
        // A new session over an empty slot and container each iteration, so each open is timed
        // from scratch.
        SimpleEditorSession session(slot, container, QString());
        session.newTest();
        session.openTest(large.path);
        const QuestionListModel& list = session.listModel();
        if (list.rowCount() != kQuestions) {
            state.SkipWithError("the large test did not open");
        }
        // Reading the data of the first kVisibleEntries rows counts what showing the list's first
        // screen costs on top of the load.
        for (int row = 0; row < kVisibleEntries; ++row) {
            benchmark::DoNotOptimize(list.data(list.index(row)));
        }
    }
}
BENCHMARK(BM_OpenLargeTestInEditor)->Unit(benchmark::kMillisecond);

}  // namespace

// Each ratio divides an editor benchmark's time per iteration by its floor's, with the two matched
// by benchmark name.
std::vector<Ratio> SimpleEditorRatios() {
    return {{"writing a 20 000-question slot per enciphering its lines (goal <= 1.3)",
             {"BM_WriteSlotAsTest", ""},
             {"BM_EncipherSlotLines", ""}},
            {"opening a 20 000-question test in the simple editor per loading it (goal <= 1.5)",
             {"BM_OpenLargeTestInEditor", ""},
             {"BM_LoadLargeTest", ""}}};
}

}  // namespace quilmar::bench
