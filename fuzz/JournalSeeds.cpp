// Writes the run journal fuzzer's seeds into the folder given: the pieces, one a line, of a
// verification run stopped after a wrong attempt and of an exam run stopped at its start. The
// sample's report lines hold no line feed.

#include "support/SampleJournal.h"

#include <QDir>
#include <QFile>

#include <cstdio>

int main(int argc, char* argv[]) {
    using namespace quilmar;
    if (argc != 2) {
        std::fprintf(stderr, "Usage: %s FOLDER\n", argv[0]);
        return 2;
    }
    const RunJournal stopped = test::SampleJournal();
    RunJournal starting = stopped;
    starting.Mode = TestMode::Exam;
    starting.FinishedQuestions = 0;
    starting.Checking = {};
    const struct {
        const char* name;
        RunJournal journal;
    } seeds[] = {{"stopped.pieces", stopped}, {"starting.pieces", starting}};
    for (const auto& seed : seeds) {
        QFile file(QDir(QString::fromLocal8Bit(argv[1])).filePath(QString::fromLatin1(seed.name)));
        if (!file.open(QIODevice::WriteOnly) ||
            file.write(RunJournalPieces(seed.journal).join('\n')) < 0) {
            std::fprintf(stderr, "Cannot write %s\n", seed.name);
            return 1;
        }
    }
    return 0;
}
