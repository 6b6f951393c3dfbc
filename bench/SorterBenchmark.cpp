// The sorter's logic against a floor measured in the same run: moving a question between two
// sides of 10 000 questions each (rows, entry numbers and the lists' signals) against moving
// the row between two plain question tables.

#include "EditorBenchmarks.h"

#include "authoring/SlotWriter.h"
#include "authoring/SorterSession.h"
#include "content/TestLoader.h"

#include <QTemporaryDir>

#include <memory>

#include <benchmark/benchmark.h>

namespace quilmar::bench {
namespace {

constexpr int kQuestions = 10000;
constexpr qsizetype kSourceLines = 8 * kQuestions;

// A slot of kQuestions questions of every kind, as a loaded test holds them.
TestSlot largeSlot() {
    TestSlot slot;
    slot.SlotLines = SoundTestLines(kSourceLines);
    ParseTestLines(slot);
    slot.Questions.resize(kQuestions);
    return slot;
}

// That slot as a test file, which the sorter's sides open.
struct LargeTest {
    QTemporaryDir folder;
    QString path;
};

const LargeTest& largeTest() {
    // Destroyed at exit, which removes the temporary file.
    static const std::unique_ptr<LargeTest> instance = [] {
        auto result = std::make_unique<LargeTest>();
        result->path = result->folder.filePath("large.qlm");
        WriteSlotAsTest(largeSlot(), "Benchmark test", result->path, {}, nullptr);
        return result;
    }();
    return *instance;
}

void BM_MoveRowBetweenTables(benchmark::State& state) {
    TestSlot left = largeSlot();
    TestSlot right = largeSlot();
    for (auto _ : state) {
        // The first question across and back again, so both tables keep their size.
        right.Questions.append(left.Questions.takeFirst());
        left.Questions.append(right.Questions.takeFirst());
    }
}
BENCHMARK(BM_MoveRowBetweenTables)->Unit(benchmark::kMicrosecond);

void BM_MoveQuestionBetweenSides(benchmark::State& state) {
    TestSlot left;
    TestSlot right;
    SorterSession session(left, right, QString());
    SorterSide& leftSide = session.side(SorterSideId::Left);
    SorterSide& rightSide = session.side(SorterSideId::Right);
    leftSide.open(largeTest().path);
    rightSide.open(largeTest().path);
    for (auto _ : state) {
        leftSide.moveTo(rightSide, 0);
        rightSide.moveTo(leftSide, 0);
    }
    if (leftSide.questionCount() != kQuestions || rightSide.questionCount() != kQuestions) {
        state.SkipWithError("a side lost questions");
    }
}
BENCHMARK(BM_MoveQuestionBetweenSides)->Unit(benchmark::kMicrosecond);

}  // namespace

std::vector<Ratio> SorterRatios() {
    return {
        {"moving a question between two 10 000-question sides per moving the row between two "
         "tables (goal <= 3)",
         {"BM_MoveQuestionBetweenSides", ""},
         {"BM_MoveRowBetweenTables", ""}}};
}

}  // namespace quilmar::bench
