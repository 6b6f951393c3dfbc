// Bringing a large GIFT bank in and taking the test out again, against loading and writing the
// same test in the same run: the exchange should cost at most twice the test's own round.

#include "RatioReporter.h"
#include "authoring/SlotWriter.h"
#include "base/FileIo.h"
#include "content/RecordContainer.h"
#include "content/TestLoader.h"
#include "exchange/GiftFormat.h"

#include <QTemporaryDir>

#include <memory>

#include <benchmark/benchmark.h>

namespace {

using namespace quilmar;

// Every benchmark checks its result against this count: loadedTest and BM_ImportGift report an
// error when a load or an import yields a different number of questions.
constexpr int kQuestionCount = 20000;

// The folder owns all three paths. outputPath has no extension; each benchmark appends ".qlm" or
// ".gift", so every iteration overwrites the same file.
struct Fixture {
    QTemporaryDir folder;
    QString giftPath;
    QString testPath;
    QString outputPath;
};

// Every kind GIFT shares with the test, in turn, with Cyrillic text.
QByteArray giftQuestion(int number) {
    const QByteArray text = "Вопрос номер " + QByteArray::number(number) + " большого банка?";
    // number % 6 picks the GIFT kind, in order: single choice, weighted multiple choice, short
    // answer, a numeric answer of 7.5 with a tolerance of 2.5, matching, and true/false. Over
    // questions 0 to 19999 the remainders 0 and 1 come 3334 times each and the other four 3333
    // times.
    switch (number % 6) {
        case 0:
            return text + " {~Первый ответ ~Второй ответ =Верный ответ ~Четвёртый ~Пятый}";
        case 1:
            return text + " {~%50%Верный один ~%50%Верный два ~%-100%Неверный ~%-100%Ещё}";
        case 2:
            return text + " {=Ответ =Другой ответ}";
        case 3:
            return text + " {#7.5:2.5}";
        case 4:
            return text + " {=Кошка -> мышь =Собака -> кость =Корова -> сено}";
        default:
            return text + " {TRUE}";
    }
}

const Fixture& fixture() {
    // Destroyed at exit, which removes the temporary files.
    static const std::unique_ptr<Fixture> instance = [] {
        auto result = std::make_unique<Fixture>();
        // One category line, then each question followed by a blank line, since GIFT separates
        // questions by blank lines.
        QByteArray gift = "$CATEGORY: $course$/top/Benchmarks\n\n";
        for (int question = 0; question < kQuestionCount; ++question) {
            gift += giftQuestion(question) + "\n\n";
        }
        result->giftPath = result->folder.filePath("bank.gift");
        result->testPath = result->folder.filePath("bank.qlm");
        result->outputPath = result->folder.filePath("out");
        WriteFileAtomically(result->giftPath, gift);
        ExchangeReport report;
        // The test file is made by importing this same bank once, so the baseline loads and writes
        // exactly the questions the exchange handles. The import's report is not used.
        const TestSlot slot = BankToSlot(*ReadGift(gift).bank, report);
        WriteSlotAsTest(slot, "Bank", result->testPath, {}, nullptr);
        return result;
    }();
    return *instance;
}

// The slot is returned even when the count is wrong. SkipWithError only marks the run; it does not
// leave the function.
TestSlot loadedTest(benchmark::State& state) {
    TestSlot slot;
    RecordContainer container;
    if (LoadTest(fixture().testPath, slot, container).questionCount != kQuestionCount) {
        state.SkipWithError("the test did not load whole");
    }
    return slot;
}

// The baseline: one load and one write of the test per iteration. It is the denominator of both
// ratios.
void BM_LoadAndWriteTest(benchmark::State& state) {
    for (auto _ : state) {
        const TestSlot slot = loadedTest(state);
        WriteSlotAsTest(slot, "Bank", fixture().outputPath + ".qlm", {}, nullptr);
    }
}

// Each iteration reads the GIFT bytes from disk, parses them, converts the bank to a slot and then
// writes the same kind of test file as the baseline. Only the reading and the conversion separate
// the two.
void BM_ImportGift(benchmark::State& state) {
    for (auto _ : state) {
        // The file read is capped at 64 MiB.
        BankRead read = ReadGift(*ReadWholeFile(fixture().giftPath, 64 * 1024 * 1024).bytes);
        const TestSlot slot = BankToSlot(*read.bank, read.report);
        if (slot.Questions.size() != kQuestionCount) {
            state.SkipWithError("the bank did not import whole");
        }
        WriteSlotAsTest(slot, "Bank", fixture().outputPath + ".qlm", {}, nullptr);
    }
}

// The export loads the test exactly as the baseline does, so the difference is the conversion with
// GiftReach() and the GIFT text written atomically in place of the test.
void BM_ExportGift(benchmark::State& state) {
    for (auto _ : state) {
        ExchangeReport report;
        const QuestionBank bank = SlotToBank(loadedTest(state), GiftReach(), QString(), report);
        WriteFileAtomically(fixture().outputPath + ".gift", WriteGift(bank, report));
    }
}

BENCHMARK(BM_LoadAndWriteTest)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ImportGift)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExportGift)->Unit(benchmark::kMillisecond);

}  // namespace

// Two ratios share the same denominator: the import over the load-and-write round, and the export
// over it.
int main(int argc, char** argv) {
    return quilmar::bench::RunWithRatios(argc, argv,
                                         {{"GIFT import per test load and write (goal <= 2)",
                                           {"BM_ImportGift", ""},
                                           {"BM_LoadAndWriteTest", ""}},
                                          {"GIFT export per test load and write (goal <= 2)",
                                           {"BM_ExportGift", ""},
                                           {"BM_LoadAndWriteTest", ""}}});
}
