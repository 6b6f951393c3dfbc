// Saving the run journal of a finished 1 000-question run against writing the same number of
// bytes atomically, measured in the same run: enciphering, sealing and the folder check should
// add little to the synced write every save pays anyway.

#include "RatioReporter.h"
#include "base/FileIo.h"
#include "testing/AnswerChecker.h"
#include "testing/RunJournal.h"

#include <QCryptographicHash>
#include <QTemporaryDir>

#include <memory>

#include <benchmark/benchmark.h>

namespace {

using namespace quilmar;

constexpr int kQuestionCount = 1000;

struct Fixture {
    QTemporaryDir folder;
    RunJournal journal;
    // The same run on the question before: its last question not yet shown.
    RunJournal journalBefore;
    QByteArray sameSize;
};

// A question with five answers, answered wrongly every third time so that the report holds
// both kinds of entries.
QuestionRow questionRow(int question) {
    QuestionRow row;
    const QByteArray number = QByteArray::number(question);
    row.QuestionLine = "{Q=multiple}Question number " + number + " of the large test?";
    for (int answer = 0; answer < kMaxAnswers; ++answer) {
        const QByteArray mark = answer % 2 == 0 ? "{A}" : "";
        row.Answers[answer] =
            mark + "Answer " + QByteArray::number(answer + 1) + " to question " + number;
    }
    return row;
}

RunJournal finishedRun() {
    RunJournal journal;
    journal.TestPath = QStringLiteral("/home/student/Tests/large.qlm");
    journal.TestHash = QCryptographicHash::hash("large", QCryptographicHash::Sha256);
    journal.Name = "Ivanov Ivan";
    journal.TestQuestionCount = kQuestionCount;
    journal.MonitorId = "PC-07 ivanov";
    TAnswerChecker checker;
    checker.startRun(TestMode::Exam);
    for (int question = 0; question < kQuestionCount; ++question) {
        const QList<int> order = {4, 2, 0, 3, 1};
        checker.prepare(questionRow(question), question + 1, order, ReportDecorations{});
        for (const int position : {1, 2, question % 3 == 0 ? 4 : 3}) {
            checker.toggleOption(position);
        }
        checker.submit();
        journal.QuestionOrder.append(question);
        journal.Arrangements.append(order);
    }
    journal.FinishedQuestions = kQuestionCount;
    journal.Checking = checker.checkingState();
    journal.ElapsedSeconds = 2400;
    return journal;
}

const Fixture& fixture() {
    // Destroyed at exit, which removes the temporary files.
    static const std::unique_ptr<Fixture> instance = [] {
        auto result = std::make_unique<Fixture>();
        result->journal = finishedRun();
        result->journalBefore = result->journal;
        result->journalBefore.QuestionOrder.removeLast();
        result->journalBefore.Arrangements.removeLast();
        result->sameSize = QByteArray(EncodeRunJournal(result->journal).size(), 'x');
        return result;
    }();
    return *instance;
}

void BM_SaveRunJournal(benchmark::State& state) {
    const QString path = fixture().folder.filePath("run.journal");
    // The run's encoder has enciphered the earlier report lines at the earlier saves.
    RunJournalEncoder encoder;
    encoder.encode(fixture().journal);
    for (auto _ : state) {
        if (!encoder.save(path, fixture().journal)) {
            state.SkipWithError("the journal was not saved");
        }
    }
    state.counters["bytes"] = static_cast<double>(fixture().sameSize.size());
}

// A question shown adds its arrangement to the draw, which is then enciphered again: the save
// the window makes as each question of the large test is shown.
void BM_SaveRunJournalAsAQuestionIsShown(benchmark::State& state) {
    const QString path = fixture().folder.filePath("shown.journal");
    RunJournalEncoder encoder;
    bool before = false;
    for (auto _ : state) {
        before = !before;
        if (!encoder.save(path, before ? fixture().journalBefore : fixture().journal)) {
            state.SkipWithError("the journal was not saved");
        }
    }
}

void BM_WriteSameBytesAtomically(benchmark::State& state) {
    const QString path = fixture().folder.filePath("plain.bin");
    for (auto _ : state) {
        if (!WriteFileAtomically(path, fixture().sameSize)) {
            state.SkipWithError("the file was not written");
        }
    }
}

BENCHMARK(BM_SaveRunJournal)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveRunJournalAsAQuestionIsShown)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WriteSameBytesAtomically)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    return quilmar::bench::RunWithRatios(
        argc, argv,
        {{"run journal of 1 000 questions: save time per atomic write time (goal <= 1.5)",
          {"BM_SaveRunJournal", ""},
          {"BM_WriteSameBytesAtomically", ""}}});
}
