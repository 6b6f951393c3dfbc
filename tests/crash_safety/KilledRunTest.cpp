#include "RunTaker.h"

#include "analysis/ResultLog.h"
#include "base/Cp1251.h"
#include "base/FileIo.h"
#include "content/TextTestFile.h"
#include "settings/RegistryFile.h"
#include "settings/SettingsInstaller.h"
#include "settings/SettingsStore.h"
#include "support/EightKinds.h"
#include "support/TempFolder.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>
#include <map>
#include <optional>

namespace quilmar {
namespace {

// Each kind once more after the eight, some with their parameters, so that a run of the test
// takes long enough for kills to land on every stage of it.
constexpr std::initializer_list<const char16_t*> kEveryKindAgain = {
    u"{Q}Ещё выбор",
    u"{A}x",
    u"y",
    u"{Q=multiple}Ещё несколько",
    u"a",
    u"{A}b",
    u"{A}c",
    u"d",
    u"{Q=input}Столица",
    u"{S}register=yes;some=yes",
    u"Москва; Moscow",
    u"{Q=range}Ещё диапазон",
    u"1<>2",
    u"{Q=belong}Ещё интервал",
    u"-1,5<>2",
    u"{Q=order}Ещё порядок",
    u"1",
    u"2",
    u"{Q=match}Ещё пары",
    u"x=1",
    u"y=2",
    u"{Q=fact}Ещё утверждение",
    u"{S}true=Верно;false=Неверно",
    u"ложь",
};

// The program folder, settings, user data and temporary folder of the child, all private.
class KilledRunTest : public ::testing::Test {
protected:
    void SetUp() override {
        const QDir program(programDir_.path());
        ASSERT_TRUE(QFile::link(QDir(QString::fromUtf8(QUILMAR_PROGRAM_DIR)).filePath("Skins"),
                                program.filePath("Skins")));
        ASSERT_TRUE(program.mkpath(QStringLiteral("Tests")));
        QByteArrayList markup;
        for (const auto& lines : {test::kEightKinds, kEveryKindAgain}) {
            for (const char16_t* line : lines) {
                markup.append(Cp1251(line));
            }
        }
        testPath_ = program.filePath(QStringLiteral("Tests/test.qlm"));
        ASSERT_TRUE(WriteFileAtomically(testPath_, EncipherTextTest(markup)));
        const RegistryFile registry(program.filePath(QString::fromLatin1(kRegistryFileName)));
        ASSERT_TRUE(
            InstallSettings(registry, InitialPassword::Off, OverwritePolicy::Overwrite).installed);
    }

    void useMode(const char* mode) {
        AppSettings settings = FallbackSettings();
        settings.Password = kPasswordOffMarker;
        settings.TestType = mode;
        settings.DisableVerification = false;
        settings.RandomQuestion = true;
        // Order and match questions shuffle their rows all the same; shuffled options would
        // make the report list ticked options in another order from run to run.
        settings.RandomAnswer = false;
        settings.Report = false;
        settings.UserName = Cp1251(u"Петров");
        const RegistryFile registry(
            QDir(programDir_.path()).filePath(QString::fromLatin1(kRegistryFileName)));
        ASSERT_TRUE(SaveSettings(settings, registry));
    }

    void startTaker(QProcess& taker) {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("QUILMAR_HOME"), programDir_.path());
        // The user's own folders, so that no run reads or writes the real user's files.
        environment.insert(QStringLiteral("XDG_DATA_HOME"), dataDir_.path());
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), dataDir_.filePath("config"));
        environment.insert(QStringLiteral("XDG_CACHE_HOME"), dataDir_.filePath("cache"));
        environment.insert(QStringLiteral("TMPDIR"), tempDir_.path());
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        taker.setProcessEnvironment(environment);
        taker.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        taker.start(QStringLiteral(QUILMAR_RUN_TAKER), {testPath_});
        ASSERT_TRUE(taker.waitForStarted());
    }

    // The lines the child wrote until it said it is ready (or ended).
    static QStringList linesUntilReady(QProcess& taker) {
        QStringList lines;
        while (!lines.contains(QString::fromLatin1(test::kTakerReady))) {
            if (!taker.canReadLine() && !taker.waitForReadyRead(60000)) {
                break;
            }
            while (taker.canReadLine()) {
                lines.append(QString::fromLocal8Bit(taker.readLine()).trimmed());
            }
        }
        return lines;
    }

    bool journalExists() const {
        QStringList journals;
        for (const QFileInfo& folder :
             QDir(dataDir_.path()).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot)) {
            journals += QDir(folder.filePath()).entryList({QStringLiteral("*.journal")});
        }
        return !journals.isEmpty();
    }

    qsizetype logCount() const {
        return QDir(QDir(programDir_.path()).filePath(QStringLiteral("Logs")))
            .entryList({QStringLiteral("*.txt")}, QDir::Files)
            .size();
    }

    // The logs the finished run left, oldest first, which are then cleared away for the next
    // run.
    QList<ResultLog> takeLogs() {
        QDir logs(QDir(programDir_.path()).filePath(QStringLiteral("Logs")));
        QList<ResultLog> read;
        for (const QString& name :
             logs.entryList({QStringLiteral("*.txt")}, QDir::Files, QDir::Name)) {
            const FileReadResult file = ReadWholeFile(logs.filePath(name), 1 << 20);
            const auto parsed = ParseResultLog(file.bytes.value_or(QByteArray()));
            if (const auto* refusal = std::get_if<LogRefusal>(&parsed)) {
                ADD_FAILURE() << name.toStdString() << ": " << refusal->reason.toStdString();
            } else {
                read.append(std::get<ResultLog>(parsed));
            }
        }
        for (const QString& name : logs.entryList(QDir::Files)) {
            logs.remove(name);
        }
        return read;
    }

    QTemporaryDir programDir_;
    QTemporaryDir dataDir_;
    QTemporaryDir tempDir_;
    QString testPath_;
};

struct Entry {
    int attempt;
    QByteArray question;
    bool right;
    QByteArray given;
    QByteArray rightAnswer;

    bool operator==(const Entry&) const = default;
};

// The entries of each question, by its number in the test: a random order differs from run to
// run, what each question was given may not.
std::map<int, QList<Entry>> entriesByQuestion(const ResultLog& log) {
    std::map<int, QList<Entry>> entries;
    for (const auto& answer : log.answers) {
        entries[answer->number].append(
            {answer->attempt, answer->question, answer->right, answer->given, answer->rightAnswer});
    }
    return entries;
}

void expectSameRun(const ResultLog& resumed, const ResultLog& uninterrupted, int run) {
    EXPECT_EQ(resumed.rightCount, uninterrupted.rightCount) << "run " << run;
    EXPECT_EQ(resumed.wrongCount, uninterrupted.wrongCount) << "run " << run;
    EXPECT_EQ(resumed.percent, uninterrupted.percent) << "run " << run;
    EXPECT_EQ(resumed.markText, uninterrupted.markText) << "run " << run;
    EXPECT_EQ(resumed.answers.size(), uninterrupted.answers.size()) << "run " << run;
    const std::map<int, QList<Entry>> entries = entriesByQuestion(resumed);
    for (const auto& [number, expected] : entriesByQuestion(uninterrupted)) {
        EXPECT_TRUE(entries.contains(number) && entries.at(number) == expected)
            << "run " << run << ", question " << number << ": "
            << FromCp1251(entries.contains(number) ? entries.at(number).value(0).given : "")
                   .toStdString()
            << " instead of " << FromCp1251(expected.value(0).given).toStdString();
    }
    EXPECT_EQ(entries.size(), entriesByQuestion(uninterrupted).size()) << "run " << run;
}

// The program is killed without warning at random moments of runs of a random-order test with
// every kind, in both modes, and started again each time; it offers the stopped run whenever
// a journal was left, goes on with it, and the log of every run has the entries and figures of
// an uninterrupted run with the same answers, and says how often the run was interrupted.
TEST_F(KilledRunTest, ARunKilledAtRandomMomentsEndsAsIfNeverStopped) {
    constexpr const char* kModes[] = {"exam", "verification"};
    std::map<QByteArray, ResultLog> uninterrupted;
    for (const char* mode : kModes) {
        useMode(mode);
        QProcess taker;
        startTaker(taker);
        ASSERT_TRUE(taker.waitForFinished(120000));
        ASSERT_EQ(taker.exitCode(), 0);
        const QList<ResultLog> logs = takeLogs();
        ASSERT_EQ(logs.size(), 1);
        uninterrupted[mode] = logs.first();
        ASSERT_EQ(uninterrupted[mode].interruptions, 0);
        ASSERT_FALSE(journalExists()) << "a finished run leaves no journal";
    }

    QRandomGenerator random(20261214);
    int kills = 0;
    for (int run = 0; kills < QUILMAR_RUN_KILLS; ++run) {
        const char* mode = kModes[run % 2];
        useMode(mode);
        int resumed = 0;
        bool journalLeft = false;
        for (bool finished = false; !finished;) {
            QProcess taker;
            startTaker(taker);
            const QStringList lines = linesUntilReady(taker);
            const bool offered =
                lines.filter(QStringLiteral("было прервано на вопросе")).size() == 1;
            ASSERT_EQ(offered, journalLeft)
                << "run " << run << ": " << lines.join('|').toStdString();
            resumed += offered ? 1 : 0;
            ASSERT_TRUE(lines.contains(QString::fromLatin1(test::kTakerReady)))
                << lines.join('|').toStdString();
            // A run takes about two seconds, its last one waiting for the result.
            finished = taker.waitForFinished(random.bounded(1500));
            if (finished) {
                ASSERT_EQ(taker.exitStatus(), QProcess::NormalExit) << "run " << run;
                ASSERT_EQ(taker.exitCode(), 0) << "run " << run;
            } else {
                ASSERT_EQ(::kill(pid_t(taker.processId()), SIGKILL), 0);
                ASSERT_TRUE(taker.waitForFinished(30000));
                ++kills;
            }
            journalLeft = journalExists();
            // Killed after the result window took the run over, the run is over as well.
            finished = finished || (!journalLeft && logCount() > 0);
        }
        EXPECT_FALSE(journalLeft) << "run " << run;
        // Killed in the moment between writing the log and removing the journal, the program
        // goes on with the finished run and logs it again; it never loses it.
        const QList<ResultLog> logs = takeLogs();
        ASSERT_TRUE(logs.size() == 1 || logs.size() == 2) << "run " << run << ": " << logs.size();
        for (qsizetype log = 0; log < logs.size(); ++log) {
            expectSameRun(logs[log], uninterrupted[mode], run);
            EXPECT_EQ(logs[log].interruptions, resumed - (logs.size() - 1 - log)) << "run " << run;
        }
        ASSERT_FALSE(HasFailure());
    }
}

}  // namespace
}  // namespace quilmar
