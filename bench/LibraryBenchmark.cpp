// Building the test library from scratch against building it from a valid cache, and the
// cached build against the least any build must do: list the folder and read the two cache
// files. The cache should make a rebuild cost little more than that floor.

#include "RatioReporter.h"
#include "base/FileIo.h"
#include "content/PackedTest.h"
#include "content/TextTestFile.h"
#include "shell/TestLibrary.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <memory>

#include <benchmark/benchmark.h>

namespace {

using namespace quilmar;

// Tests are spread by test % 20 over 20 folders, 50 tests each. Every test with test % 10 == 0 is
// packed, so 100 are packed and 900 are text.
constexpr int kTestCount = 1000;
constexpr int kPackedEvery = 10;  // every tenth test is packed
constexpr int kFolderCount = 20;
constexpr int kQuestionCount = 30;

// The group cycles with test % 17, so the library holds 17 groups.
QByteArrayList headerLines(int test) {
    return {"Version=2.35",       "Group=Group " + QByteArray::number(test % 17),
            "Time=00:20",         "Select=10",
            "//Author=Benchmark", ""};
}

// Each question is one question line and five answers, and only the first answer is marked {A}.
QList<QByteArrayList> questionBlocks(int test) {
    QList<QByteArrayList> blocks;
    for (int question = 0; question < kQuestionCount; ++question) {
        QByteArrayList block = {"{Q}Question " + QByteArray::number(question) + " of test " +
                                QByteArray::number(test) + "?"};
        for (int answer = 1; answer <= 5; ++answer) {
            block.append((answer == 1 ? "{A}" : "") + QByteArray("Answer ") +
                         QByteArray::number(answer));
        }
        blocks.append(block);
    }
    return blocks;
}

QByteArray textTest(int test) {
    // The title uses test % 400, so text tests repeat titles: tests 5 and 405 are both "[Test 5]".
    QByteArrayList lines = {"[Test " + QByteArray::number(test % 400) + "]"};
    lines.append(headerLines(test));
    for (const QByteArrayList& block : questionBlocks(test)) {
        lines.append(block);
        lines.append("");
    }
    return EncipherTextTest(lines);
}

QByteArray packedTest(int test) {
    QList<PackedQuestion> questions;
    for (const QByteArrayList& block : questionBlocks(test)) {
        questions.append({block});
    }
    return WritePackedTest("[Packed " + QByteArray::number(test) + "]", headerLines(test),
                           questions)
        .value();
}

struct Fixture {
    QTemporaryDir programFolder;

    // The cache files sit in the program folder itself, beside the tests folder rather than inside
    // it.
    QString cachePath(const char* name) const { return QDir(programFolder.path()).filePath(name); }
};

const Fixture& fixture() {
    // Destroyed at exit, which removes the temporary files.
    static const std::unique_ptr<Fixture> instance = [] {
        auto result = std::make_unique<Fixture>();
        // The tests go under kLibraryFolderName in the program folder. mkpath creates subfolders
        // "0" to "19" first.
        const QDir tests(QDir(result->programFolder.path()).filePath(kLibraryFolderName));
        for (int folder = 0; folder < kFolderCount; ++folder) {
            tests.mkpath(QString::number(folder));
        }
        for (int test = 0; test < kTestCount; ++test) {
            const bool packed = test % kPackedEvery == 0;
            // For example, test 23 becomes "3/test23.qlm" and test 30 becomes "10/test30.pqm".
            const QString name = QStringLiteral("%1/test%2.%3")
                                     .arg(test % kFolderCount)
                                     .arg(test)
                                     .arg(packed ? "pqm" : "qlm");
            WriteFileAtomically(tests.filePath(name), packed ? packedTest(test) : textTest(test));
        }
        return result;
    }();
    return *instance;
}

void scan(benchmark::State& state) {
    // A build counts as whole only when it names all 1000 tests and reports no cache error.
    const LibraryScan scan = ScanLibrary(fixture().programFolder.path(), 0);
    if (scan.library.names.size() != kTestCount || !scan.cacheError.isEmpty()) {
        state.SkipWithError("the library was not built whole");
    }
}

void BM_ColdBuild(benchmark::State& state) {
    // Calling the fixture first keeps its one-time writing of 1000 files out of the first timed
    // iteration.
    fixture();  // writing the tests is no part of the measure
    for (auto _ : state) {
        // Removing the paths cache before every scan makes each iteration a build without a valid
        // cache.
        QFile::remove(fixture().cachePath(kCachePathsFileName));
        scan(state);
    }
}

void BM_WarmBuild(benchmark::State& state) {
    // One untimed scan first, so the cache files exist before any timed scan uses them.
    scan(state);
    for (auto _ : state) {
        scan(state);
    }
}

void BM_CacheFloor(benchmark::State& state) {
    // This untimed scan creates the cache files that the loop then reads.
    scan(state);
    const QString tests = QDir(fixture().programFolder.path()).filePath(kLibraryFolderName);
    for (auto _ : state) {
        QList<FoundTest> found;
        // Both masks are listed recursively into one list, so the count covers the 900 text tests
        // and the 100 packed ones.
        ScanTests(tests, kTextTestMask, true, found);
        ScanTests(tests, kPackedTestMask, true, found);
        for (const char* name : {kCachePathsFileName, kCacheNamesFileName}) {
            benchmark::DoNotOptimize(
                ReadWholeFile(fixture().cachePath(name), kMaxLibraryCacheBytes));
        }
        if (found.size() != kTestCount) {
            state.SkipWithError("the folder was not listed whole");
        }
    }
}

BENCHMARK(BM_ColdBuild)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WarmBuild)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CacheFloor)->Unit(benchmark::kMillisecond);

}  // namespace

// The first ratio shows what the cache saves. The second shows how close a cached build comes to
// only listing the folder and reading the cache.
int main(int argc, char** argv) {
    return quilmar::bench::RunWithRatios(
        argc, argv,
        {{"library: warm build time per cold build time",
          {"BM_WarmBuild", ""},
          {"BM_ColdBuild", ""}},
         {"library: warm build time per floor time", {"BM_WarmBuild", ""}, {"BM_CacheFloor", ""}}});
}
