// The sorter's logic against a floor measured in the same run: moving a question from the
// middle of one 10 000-question side to the end of the other (rows, entry numbers and the
// lists' signals) against doing the same to two plain question tables.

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
constexpr int kMiddle = kQuestions / 2;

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

// The destination builds the row with the slot's appenders, as the sorter does.
void appendRow(TestSlot& slot, const QuestionRow& row) {
    slot.AddQuestion(row.QuestionLine);
    slot.SetPicture(row.Picture);
    for (const QByteArray& answer : row.Answers) {
        slot.AddAnswer(answer, false);
    }
    slot.SetParams(row.Params);
    slot.SetNotes(row.Notes);
}

void BM_MoveRowBetweenTables(benchmark::State& state) {
    TestSlot left = largeSlot();
    TestSlot right = largeSlot();
    for (auto _ : state) {
        // A question from the middle across and the last one back, so both keep their size.
        appendRow(right, left.Questions.at(kMiddle));
        left.Questions.removeAt(kMiddle);
        appendRow(left, right.Questions.last());
        right.Questions.removeLast();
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
        leftSide.moveTo(rightSide, kMiddle);
        rightSide.moveTo(leftSide, kQuestions);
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
         "question tables (goal <= 1.5)",
         {"BM_MoveQuestionBetweenSides", ""},
         {"BM_MoveRowBetweenTables", ""}}};
}

}  // namespace quilmar::bench
