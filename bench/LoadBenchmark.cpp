// Loading a large test against deciphering the same bytes alone, measured in the same run:
// parsing the markup and building the question table should add little to the cipher.

#include "RatioReporter.h"
#include "content/PackedTest.h"
#include "content/RecordContainer.h"
#include "content/StringCipher.h"
#include "content/TestLoader.h"
#include "content/TextTestFile.h"

#include "base/FileIo.h"
#include "base/Lines.h"

#include <QTemporaryDir>

#include <memory>

#include <benchmark/benchmark.h>

namespace {

using namespace quilmar;

// Sets the number of question blocks built, the count every load must report, and the bound of the
// packed records read back.
constexpr int kQuestionCount = 20000;

// Built once and shared by all four benchmarks: the load benchmarks read the two files by path,
// and the decipher benchmarks take the same content as cipher texts held in memory.
struct Fixture {
    QTemporaryDir folder;
    QString textPath;
    QString packedPath;
    QByteArrayList textCipherLines;    // the lines of the text test as stored
    QByteArrayList packedCipherTexts;  // the text records of the packed test
};

// About 7.5 lines a question: a question line, parameters or a picture now and then, five
// answers and an empty line.
QList<QByteArrayList> questionBlocks() {
    // Question 0 gets seven lines (the question line, the "{S}" line and five answers) and
    // question 1 gets six, since only even questions get the attached-text line; answers 2 and 4
    // carry the "{A}" prefix.
    QList<QByteArrayList> blocks;
    for (int question = 0; question < kQuestionCount; ++question) {
        const QByteArray number = QByteArray::number(question);
        QByteArrayList block = {"{Q=multiple}Question number " + number + " of the large test?"};
        if (question % 2 == 0) {
            block.append("{S}text=Attached text of question " + number);
        }
        for (int answer = 1; answer <= 5; ++answer) {
            const QByteArray mark = answer % 2 == 0 ? "{A}" : "";
            block.append(mark + "Answer " + QByteArray::number(answer) + " to question " + number);
        }
        blocks.append(block);
    }
    return blocks;
}

// The lambda runs on the first call only; each benchmark calls this before its timed loop, so
// building the files is never measured.
const Fixture& fixture() {
    // Destroyed at exit, which removes the temporary files.
    static const std::unique_ptr<Fixture> instance = [] {
        auto result = std::make_unique<Fixture>();
        const QByteArray title = "[Large test]";
        const QByteArrayList header = {"Version=2.35", "Group=Benchmarks"};
        // The text test is the title, an empty line, the header, then each question block preceded
        // by an empty line; the packed questions get the same blocks without those empty lines.
        QByteArrayList lines = {title, ""};
        lines.append(header);
        QList<PackedQuestion> packed;
        for (const QByteArrayList& block : questionBlocks()) {
            lines.append("");
            lines.append(block);
            PackedQuestion question;
            question.blockLines = block;
            packed.append(question);
        }
        const QByteArray textFile = EncipherTextTest(lines);
        result->textPath = result->folder.filePath("large.qlm");
        result->packedPath = result->folder.filePath("large.pqm");
        WriteFileAtomically(result->textPath, textFile);
        WriteFileAtomically(result->packedPath, WritePackedTest(title, header, packed).value());
        // Split from the enciphered bytes that were written to disk, so the floor deciphers the
        // very lines stored in the text file.
        result->textCipherLines = SplitLines(textFile);
        RecordContainer container;
        container.open(result->packedPath);
        // Reads item numbers 2 to kQuestionCount + 3, that is 20 002 records, back from the
        // written packed file.
        for (int item = 2; item <= kQuestionCount + 3; ++item) {
            result->packedCipherTexts.append(*ReadItemText(container, item).bytes);
        }
        return result;
    }();
    return *instance;
}

// One iteration deciphers every text in order; DoNotOptimize keeps each result from being dropped
// as unused.
void decipherAll(benchmark::State& state, const QByteArrayList& cipherTexts) {
    for (auto _ : state) {
        for (const QByteArray& text : cipherTexts) {
            benchmark::DoNotOptimize(DecipherString(text));
        }
    }
}

void load(benchmark::State& state, const QString& path) {
    for (auto _ : state) {
        // A fresh slot and container each iteration, so every load starts empty and their
        // construction is timed along with it.
        TestSlot slot;
        RecordContainer container;
        const TestLoadResult result = LoadTest(path, slot, container);
        if (result.questionCount != kQuestionCount) {
            state.SkipWithError("the test did not load whole");
        }
    }
}

void BM_DecipherTextLines(benchmark::State& state) {
    decipherAll(state, fixture().textCipherLines);
}
void BM_LoadTextTest(benchmark::State& state) { load(state, fixture().textPath); }
void BM_DecipherPackedRecords(benchmark::State& state) {
    decipherAll(state, fixture().packedCipherTexts);
}
void BM_LoadPackedTest(benchmark::State& state) { load(state, fixture().packedPath); }

BENCHMARK(BM_DecipherTextLines)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadTextTest)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DecipherPackedRecords)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadPackedTest)->Unit(benchmark::kMillisecond);

}  // namespace

// Each ratio divides the load benchmark's time per iteration by its decipher floor's; the goal in
// a label is only printed, never checked.
int main(int argc, char** argv) {
    return quilmar::bench::RunWithRatios(argc, argv,
                                         {{"text test: load time per decipher time (goal <= 1.3)",
                                           {"BM_LoadTextTest", ""},
                                           {"BM_DecipherTextLines", ""}},
                                          {"packed test: load time per decipher time (goal <= 1.3)",
                                           {"BM_LoadPackedTest", ""},
                                           {"BM_DecipherPackedRecords", ""}}});
}
