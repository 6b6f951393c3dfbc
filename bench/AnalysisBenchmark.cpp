// Results analysis of a school's worth of logs (10 000 runs of a 40-question test) against
// listing and reading the same files' bytes alone, and the memory the analysis holds.

#include "RatioReporter.h"
#include "analysis/ItemAnalysis.h"
#include "analysis/LogCollection.h"
#include "analysis/WrittenLogs.h"
#include "base/FileIo.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <random>

namespace quilmar {
namespace {

constexpr int kRuns = 10000;
constexpr int kQuestions = 40;

// Ten questions of each of four kinds; a stronger student more often answers right.
test::Answered question(int number, bool right) {
    using test::MakeQuestion;
    switch (number % 4) {
        case 0:
            return {MakeQuestion(u"{Q}Какой город - столица Франции?",
                                 {u"{A}Париж", u"Лион", u"Марсель", u"Ницца"}),
                    number, [right](TAnswerChecker& c) { c.chooseOption(right ? 1 : 3); }};
        case 1:
            return {MakeQuestion(u"{Q=multiple}Какие из чисел простые?",
                                 {u"{A}2", u"4", u"{A}5", u"9", u"{A}11"}),
                    number, [right](TAnswerChecker& c) {
                        c.toggleOption(1);
                        c.toggleOption(right ? 3 : 2);
                        c.toggleOption(5);
                    }};
        case 2:
            return {MakeQuestion(u"{Q=input}Столица России?", {u"Москва; Moscow"}, u"some=yes"),
                    number, [right](TAnswerChecker& c) {
                        c.setTypedText(right ? Cp1251(u"москва") : Cp1251(u"питер"));
                    }};
        default:
            return {
                MakeQuestion(u"{Q=fact}Земля вращается вокруг Солнца.", {u"истина"}), number,
                [right](TAnswerChecker& c) { c.chooseStatement(Cp1251(right ? u"Да" : u"Нет")); }};
    }
}

struct LogFolder {
    QTemporaryDir folder;
    qint64 totalBytes = 0;
};

// Writes the logs from a child process, so that the memory spent writing them is not in the
// heap of the process that measures the analysis.
void writeLogs(const QString& folder) {
    std::mt19937 generator(20260302);
    std::uniform_real_distribution<double> chance(0, 1);
    for (int run = 0; run < kRuns; ++run) {
        const double ability = chance(generator);
        test::LoggedRun logged{u"Большой тест", u"Ученик", TestMode::Exam, kQuestions, {}};
        for (int number = 1; number <= kQuestions; ++number) {
            logged.answers.append(question(number, chance(generator) < ability));
        }
        const QByteArray log = test::WrittenLog(logged);
        // A plain write: the atomic one looks over the folder for leftovers each time.
        QFile file(QDir(folder).filePath(
            QStringLiteral("2026-03-02_09-00-00_%1.txt").arg(run, 5, 10, QLatin1Char('0'))));
        if (!file.open(QIODevice::WriteOnly) || file.write(log) != log.size()) {
            std::abort();
        }
    }
}

const LogFolder& logFolder() {
    static LogFolder* const instance = [] {
        auto* logs = new LogFolder;
        const pid_t writer = fork();
        if (writer == 0) {
            writeLogs(logs->folder.path());
            _exit(0);
        }
        int status = 0;
        if (writer < 0 || waitpid(writer, &status, 0) != writer || status != 0) {
            std::abort();
        }
        const QDir dir(logs->folder.path());
        for (const QFileInfo& file : dir.entryInfoList(QDir::Files)) {
            logs->totalBytes += file.size();
        }
        return logs;
    }();
    return *instance;
}

qint64 statusKilobytes(const char* field) {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) {
        return 0;
    }
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith(field)) {
            return line.mid(qstrlen(field)).trimmed().split(' ').first().toLongLong();
        }
    }
    return 0;
}

// Lets the next peak be measured from now (Linux keeps the peak resident size per process).
void resetPeakMemory() {
    QFile clearRefs(QStringLiteral("/proc/self/clear_refs"));
    if (clearRefs.open(QIODevice::WriteOnly)) {
        clearRefs.write("5");
    }
}

void BM_ReadLogBytes(benchmark::State& state) {
    const QString folder = logFolder().folder.path();
    for (auto _ : state) {
        qint64 bytes = 0;
        const QDir dir(folder);
        for (const QString& name : dir.entryList({QStringLiteral("*.txt")}, QDir::Files)) {
            bytes += ReadWholeFile(dir.filePath(name), kMaxLogFileBytes).bytes->size();
        }
        benchmark::DoNotOptimize(bytes);
    }
    state.SetBytesProcessed(state.iterations() * logFolder().totalBytes);
}

QList<TestAnalysis> analysedLogs(const QString& folder) {
    return AnalyseLogs(CollectLogs({folder}).logs);
}

// The peak of memory the analysis adds, measured once on the process's first analysis: later
// ones reuse the heap the first one left and would show less than a teacher's session does.
double peakMemoryPerLogByte() {
    static const double peak = [] {
        const qint64 before = statusKilobytes("VmRSS:");
        resetPeakMemory();
        const QList<TestAnalysis> tests = analysedLogs(logFolder().folder.path());
        const qint64 highest = statusKilobytes("VmHWM:");
        return static_cast<double>(highest - before) * 1024 /
               static_cast<double>(logFolder().totalBytes);
    }();
    return peak;
}

void BM_AnalyseLogs(benchmark::State& state) {
    const double peak = peakMemoryPerLogByte();
    for (auto _ : state) {
        const QList<TestAnalysis> tests = analysedLogs(logFolder().folder.path());
        if (tests.size() != 1 || tests.first().summary.runs != kRuns ||
            tests.first().questions.size() != kQuestions) {
            state.SkipWithError("the logs were not all analysed");
        }
    }
    state.SetBytesProcessed(state.iterations() * logFolder().totalBytes);
    state.counters["logs_MiB"] = static_cast<double>(logFolder().totalBytes) / (1024.0 * 1024.0);
    state.counters["peak_memory_per_log_byte"] = peak;
}

// Reading and parsing alone, to see the share of the figures in the full analysis.
void BM_CollectLogs(benchmark::State& state) {
    for (auto _ : state) {
        const LogCollection collection = CollectLogs({logFolder().folder.path()});
        if (collection.logs.size() != kRuns) {
            state.SkipWithError("the logs were not all read");
        }
    }
    state.SetBytesProcessed(state.iterations() * logFolder().totalBytes);
}

BENCHMARK(BM_ReadLogBytes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CollectLogs)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AnalyseLogs)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace quilmar

int main(int argc, char** argv) {
    // Before any benchmark has used the heap.
    quilmar::peakMemoryPerLogByte();
    return quilmar::bench::RunWithRatios(argc, argv,
                                         {{"full analysis per reading the bytes alone (goal <= 2)",
                                           {"BM_ReadLogBytes", "bytes_per_second"},
                                           {"BM_AnalyseLogs", "bytes_per_second"}}});
}
