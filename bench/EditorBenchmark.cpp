// The text-mode editor's logic against floors measured in the same run: the live check of a
// text just under the live-check limit against merely finding its questions, and opening a
// large text test (read, decipher, check) against deciphering its bytes alone.

#include "EditorBenchmarks.h"

#include "authoring/EditorFiles.h"
#include "authoring/TestTextCheck.h"
#include "base/FileIo.h"
#include "base/Lines.h"
#include "content/Markup.h"
#include "content/TextTestFile.h"

#include <QTemporaryDir>

#include <array>
#include <memory>

#include <benchmark/benchmark.h>

namespace quilmar::bench {
namespace {

// The largest text the editor still checks on every change.
constexpr qsizetype kLiveCheckLines = 999;
constexpr qsizetype kLargeTestLines = 200000;

// Sound questions of every kind, with pictures, parameters, notes and comments, so that the
// check walks the whole text.
QByteArrayList questionBlock(int number) {
    const QByteArray n = QByteArray::number(number);
    const std::array<QByteArrayList, 6> blocks = {{
        {"{Q}Question number " + n + " of the test?", "{P}picture" + n + ".png",
         "{A}The right answer", "A wrong answer", "Another wrong answer", "A third wrong one"},
        {"{Q=multiple}Question " + n + ", several right?", "{A}First right", "{A}Second right",
         "//{A}A commented-out answer", "Wrong"},
        {"{Q=input}Question " + n + ", typed?", "{S}register=yes; some=yes", "{N}A note",
         "answer;another answer"},
        {"{Q=order}Question " + n + ", in order?", "First", "Second", "Third", "Fourth"},
        {"{Q=match}Question " + n + ", pairs?", "Left one=Right one", "Left two=Right two",
         "Left three=Right three"},
        {"{Q=fact}Question " + n + ", true?", "{S}true=Yes; false=No", "true"},
    }};
    QByteArrayList block = blocks[static_cast<std::size_t>(number) % blocks.size()];
    block.append(QByteArray());
    return block;
}

struct LargeTest {
    QTemporaryDir folder;
    QString path;
    QByteArray fileBytes;
};

const LargeTest& largeTest() {
    // Destroyed at exit, which removes the temporary file.
    static const std::unique_ptr<LargeTest> instance = [] {
        auto result = std::make_unique<LargeTest>();
        result->fileBytes = EncipherTextTest(SoundTestLines(kLargeTestLines));
        result->path = result->folder.filePath("large.qlm");
        WriteFileAtomically(result->path, result->fileBytes);
        return result;
    }();
    return *instance;
}

// The memo's text as the window hands it over: one piece, split here.
const QByteArray& liveText() {
    static const QByteArray text = JoinLinesCrLf(SoundTestLines(kLiveCheckLines));
    return text;
}

void BM_FindQuestions(benchmark::State& state) {
    const QByteArray& text = liveText();
    for (auto _ : state) {
        int questions = 0;
        for (const QByteArray& line : SplitLines(text)) {
            questions += ParseQuestionTag(line) ? 1 : 0;
        }
        benchmark::DoNotOptimize(questions);
    }
}
BENCHMARK(BM_FindQuestions)->Unit(benchmark::kMicrosecond);

void BM_CheckTestText(benchmark::State& state) {
    const QByteArray& text = liveText();
    for (auto _ : state) {
        if (CheckTestText(SplitLines(text)).errorFound) {
            state.SkipWithError("the benchmark text is not sound");
        }
    }
}
BENCHMARK(BM_CheckTestText)->Unit(benchmark::kMicrosecond);

// The file's bytes already in memory, deciphered into the list of lines an opened test needs.
void BM_DecipherLargeTest(benchmark::State& state) {
    const LargeTest& test = largeTest();
    for (auto _ : state) {
        benchmark::DoNotOptimize(DecipherTextTest(test.fileBytes));
    }
}
BENCHMARK(BM_DecipherLargeTest)->Unit(benchmark::kMillisecond);

void BM_ReadAndCheckLargeTest(benchmark::State& state) {
    const LargeTest& test = largeTest();
    for (auto _ : state) {
        const TextTestLines read = ReadTextTestLines(test.path);
        if (!read.lines || read.lines->size() != kLargeTestLines ||
            CheckTestText(*read.lines).errorFound) {
            state.SkipWithError("the large test did not read back sound");
        }
    }
}
BENCHMARK(BM_ReadAndCheckLargeTest)->Unit(benchmark::kMillisecond);

}  // namespace

QByteArrayList SoundTestLines(qsizetype lineCount) {
    QByteArrayList lines = {"[Benchmark test]", "", "Version=2.35", "Group=Benchmarks", ""};
    for (int number = 1;; ++number) {
        const QByteArrayList block = questionBlock(number);
        if (lines.size() + block.size() > lineCount) {
            break;
        }
        lines.append(block);
    }
    while (lines.size() < lineCount) {
        lines.append(QByteArray());
    }
    return lines;
}

std::vector<Ratio> EditorLogicRatios() {
    return {{"live check of 999 lines per finding their questions (goal <= 3)",
             {"BM_CheckTestText", ""},
             {"BM_FindQuestions", ""}},
            {"opening a 200 000-line test per deciphering its bytes into lines (goal <= 1.3)",
             {"BM_ReadAndCheckLargeTest", ""},
             {"BM_DecipherLargeTest", ""}}};
}

}  // namespace quilmar::bench
