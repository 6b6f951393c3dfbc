#include "InterruptedWriter.h"

#include "base/FileIo.h"
#include "settings/RegistryFile.h"
#include "settings/SettingsInstaller.h"
#include "settings/SettingsStore.h"
#include "support/TempFolder.h"

#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QThread>

#include <gtest/gtest.h>

#include <csignal>
#include <functional>

namespace quilmar {
namespace {

using test::TempFolder;

constexpr int kKills = 200;

// Starts the writer child on the target and kills it without warning at a random moment of
// its work, most often in the middle of a write.
void killWriterAtRandom(const char* mode, const QString& target, QRandomGenerator& random) {
    QProcess writer;
    writer.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    writer.start(QStringLiteral(QUILMAR_INTERRUPTED_WRITER), {QLatin1String(mode), target});
    ASSERT_TRUE(writer.waitForStarted());
    ASSERT_TRUE(writer.waitForReadyRead(30000));
    QThread::usleep(random.bounded(60000));
    ASSERT_EQ(::kill(pid_t(writer.processId()), SIGKILL), 0);
    ASSERT_TRUE(writer.waitForFinished(30000));
    ASSERT_EQ(writer.exitStatus(), QProcess::CrashExit) << "the writer stopped by itself";
}

// After every kill the target holds one of the complete contents, and the next ordinary
// save leaves nothing but the target in the folder.
void expectKillsLeaveCompleteFiles(const char* mode, const TempFolder& folder,
                                   const QString& fileName, const QList<QByteArray>& complete,
                                   const std::function<bool()>& save) {
    QRandomGenerator random(20261214);
    const QString target = folder.path(fileName);
    for (int kill = 0; kill < kKills; ++kill) {
        killWriterAtRandom(mode, target, random);
        ASSERT_FALSE(::testing::Test::HasFatalFailure());
        const QByteArray content = folder.read(fileName);
        ASSERT_TRUE(complete.contains(content))
            << "kill " << kill << " left " << content.size() << " bytes that are no whole version";
        ASSERT_TRUE(save());
        ASSERT_EQ(folder.entries().join(u'|').toStdString(), fileName.toStdString())
            << "kill " << kill;
    }
}

TEST(KilledWriteTest, ALargeFileIsAlwaysTheWholeOldOrTheWholeNewContent) {
    TempFolder folder;
    const QString target = folder.write(QStringLiteral("test.qlm"), test::LargeContent(0));
    expectKillsLeaveCompleteFiles(
        test::kWriteFileMode, folder, QStringLiteral("test.qlm"),
        {test::LargeContent(0), test::LargeContent(1), test::LargeContent(2)},
        [&target] { return WriteFileAtomically(target, test::LargeContent(0)); });
}

// The settings file as each set of settings leaves it, made in a folder of its own.
QByteArray SettingsFileAfter(const QByteArray& installed, int generation) {
    TempFolder scratch;
    const RegistryFile registry(scratch.write(QString::fromLatin1(kRegistryFileName), installed));
    EXPECT_TRUE(SaveSettings(test::SettingsGeneration(generation), registry));
    return scratch.read(QString::fromLatin1(kRegistryFileName));
}

TEST(KilledWriteTest, TheSettingsFileAlwaysHoldsAllItsValuesFromOneSave) {
    TempFolder folder;
    const QString fileName = QString::fromLatin1(kRegistryFileName);
    const RegistryFile registry(folder.path(fileName));
    ASSERT_TRUE(
        InstallSettings(registry, InitialPassword::Off, OverwritePolicy::Overwrite).installed);
    const QByteArray installed = folder.read(fileName);
    const QByteArray first = SettingsFileAfter(installed, 1);
    const QByteArray second = SettingsFileAfter(installed, 2);
    ASSERT_NE(first, second);
    expectKillsLeaveCompleteFiles(
        test::kWriteSettingsMode, folder, fileName, {installed, first, second},
        [&registry] { return SaveSettings(test::SettingsGeneration(2), registry); });
}

}  // namespace
}  // namespace quilmar
