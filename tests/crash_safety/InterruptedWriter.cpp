// A child process for the crash-safety test: it rewrites one file through the program's own
// save routines, alternating two contents, until it is killed.

#include "InterruptedWriter.h"

#include "base/FileIo.h"
#include "settings/RegistryFile.h"
#include "settings/SettingsStore.h"

#include <QCoreApplication>
#include <QString>

#include <cstdio>
#include <cstring>

using namespace quilmar;

namespace {

[[noreturn]] void rewriteForever(const QString& target, bool settings) {
    const RegistryFile registry(target);
    for (int generation = 1;; generation = 3 - generation) {
        const bool written = settings ? SaveSettings(test::SettingsGeneration(generation), registry)
                                      : WriteFileAtomically(target, test::LargeContent(generation));
        if (!written) {
            std::fprintf(stderr, "write failed\n");
            std::exit(3);
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: interrupted_writer file|settings TARGET\n");
        return 2;
    }
    const bool settings = std::strcmp(argv[1], test::kWriteSettingsMode) == 0;
    std::fputs(test::kWriterReady, stdout);
    std::fflush(stdout);
    rewriteForever(QString::fromLocal8Bit(argv[2]), settings);
}
