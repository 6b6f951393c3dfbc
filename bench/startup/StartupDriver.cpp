// Times Quilmar from its start until its start window is on the screen, against a bare Qt
// Widgets program started the same way under the same display. The two are started in turn,
// so whatever else slows the machine slows both alike; the figure that counts is the ratio of
// the two medians.

#include "settings/RegistryFile.h"
#include "settings/SettingsInstaller.h"
#include "widgets/FirstPaintReport.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <optional>
#include <span>

namespace {

using namespace quilmar;

constexpr int kDefaultRuns = 15;
constexpr int kMaxRuns = 1000;
constexpr int kFirstPaintTimeoutMs = 30000;

struct Program {
    const char* label;
    QString path;
    QList<double> millisecondsToFirstPaint;
};

// Starts the program, waits for its first-paint line and stops it again. Empty when the
// program ends or stays silent before painting.
std::optional<double> timeToFirstPaint(const QString& path,
                                       const QProcessEnvironment& environment) {
    QProcess process;
    process.setProcessEnvironment(environment);
    process.setStandardErrorFile(QProcess::nullDevice());
    QElapsedTimer clock;
    clock.start();
    process.start(path, {});
    QByteArray output;
    std::optional<double> elapsed;
    while (process.waitForReadyRead(kFirstPaintTimeoutMs)) {
        output += process.readAllStandardOutput();
        if (output.contains(kFirstPaintLine)) {
            elapsed = static_cast<double>(clock.nsecsElapsed()) / 1e6;
            break;
        }
    }
    process.kill();
    process.waitForFinished();
    return elapsed;
}

double median(QList<double> values) {
    std::sort(values.begin(), values.end());
    const qsizetype middle = values.size() / 2;
    return values.size() % 2 == 1 ? values.at(middle)
                                  : (values.at(middle - 1) + values.at(middle)) / 2;
}

void printFigures(const Program& program) {
    const auto [fastest, slowest] = std::minmax_element(program.millisecondsToFirstPaint.cbegin(),
                                                        program.millisecondsToFirstPaint.cend());
    std::printf("%-18s median %7.1f ms   fastest %7.1f ms   slowest %7.1f ms\n", program.label,
                median(program.millisecondsToFirstPaint), *fastest, *slowest);
}

struct Options {
    int runs = kDefaultRuns;
    QString program;
};

std::optional<Options> parseOptions(const QCoreApplication& application) {
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Times Quilmar's start window against a bare Qt window; run it under a display, for "
        "example xvfb-run -a -s '-screen 0 1280x1024x24' startup_benchmark"));
    parser.addHelpOption();
    const QCommandLineOption runs(
        QStringLiteral("runs"),
        QStringLiteral("Timed starts of each program (default %1).").arg(kDefaultRuns),
        QStringLiteral("count"), QString::number(kDefaultRuns));
    const QString builtProgram = QDir(QString::fromUtf8(QUILMAR_PROGRAM_DIR)).filePath("Quilmar");
    const QCommandLineOption program(
        QStringLiteral("program"),
        QStringLiteral("The Quilmar executable to time, in a complete program folder (default "
                       "%1).")
            .arg(builtProgram),
        QStringLiteral("path"), builtProgram);
    parser.addOption(runs);
    parser.addOption(program);
    parser.process(application);
    Options options;
    bool isNumber = false;
    options.runs = parser.value(runs).toInt(&isNumber);
    if (!isNumber || options.runs < 1 || options.runs > kMaxRuns) {
        std::fprintf(stderr, "--runs takes a whole number from 1 to %d\n", kMaxRuns);
        return std::nullopt;
    }
    options.program = parser.value(program);
    return options;
}

// A settings file of the benchmark's own, so that the program folder's settings stay as they
// are and the program always starts with the same ones.
std::optional<QProcessEnvironment> benchmarkEnvironment(const QTemporaryDir& folder) {
    const QString registryPath = QDir(folder.path()).filePath(QStringLiteral("registry.reg"));
    const InstallOutcome installed = InstallSettings(
        RegistryFile(registryPath), InitialPassword::Off, OverwritePolicy::KeepExisting);
    if (!installed.installed) {
        std::fprintf(stderr, "Cannot write the benchmark's settings: %s\n",
                     qPrintable(installed.error));
        return std::nullopt;
    }
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QString::fromLatin1(kRegistryPathVariable), registryPath);
    environment.insert(QString::fromLatin1(kReportFirstPaintVariable), QStringLiteral("1"));
    return environment;
}

// Starts the programs in turn, run after run, after one untimed start each that fills the file
// cache and Quilmar's library cache. False when a program painted no window.
bool timeInTurn(std::span<Program> programs, int runs, const QProcessEnvironment& environment) {
    for (int run = -1; run < runs; ++run) {
        for (Program& program : programs) {
            const std::optional<double> elapsed = timeToFirstPaint(program.path, environment);
            if (!elapsed) {
                std::fprintf(stderr, "%s painted no window: %s\n", program.label,
                             qPrintable(program.path));
                return false;
            }
            if (run >= 0) {
                program.millisecondsToFirstPaint.append(*elapsed);
            }
        }
    }
    return true;
}

}  // namespace

int main(int argc, char* argv[]) {
    QCoreApplication application(argc, argv);
    const std::optional<Options> options = parseOptions(application);
    if (!options) {
        return 2;
    }
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")) {
        std::fprintf(stderr,
                     "No display: run under a virtual one, for example\n"
                     "    xvfb-run -a -s '-screen 0 1280x1024x24' %s\n",
                     argv[0]);
        return 2;
    }
    const QTemporaryDir settingsFolder;
    if (!settingsFolder.isValid()) {
        std::fprintf(stderr, "Cannot make a temporary folder for the settings\n");
        return 1;
    }
    const std::optional<QProcessEnvironment> environment = benchmarkEnvironment(settingsFolder);
    if (!environment) {
        return 1;
    }
    Program programs[] = {
        {"bare Qt window", QString::fromUtf8(QUILMAR_BARE_WINDOW), {}},
        {"Quilmar", options->program, {}},
    };
    if (!timeInTurn(programs, options->runs, *environment)) {
        return 1;
    }
    std::printf("Time from process start to the first painted window, %d starts each:\n",
                options->runs);
    for (const Program& program : programs) {
        printFigures(program);
    }
    std::printf("Quilmar / bare Qt window (medians): %.2f\n",
                median(programs[1].millisecondsToFirstPaint) /
                    median(programs[0].millisecondsToFirstPaint));
    return 0;
}
