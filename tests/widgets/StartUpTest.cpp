/*
 * Tests program start-up in two parts: loading the settings and theme from the registry, and
 * choosing what to open from the command line. The start-up fixture points the registry path
 * variable at a file in a temporary folder. Each startUp call builds a fresh context, theme folder
 * and theme, and keeps only the prompts and the resulting active theme. The dispatch tests pass
 * argument lists to DispatchCommandLine and check the chosen target, the test path and the result
 * folders.
 */
#include "shell/StartUp.h"

#include "settings/AppContext.h"
#include "settings/SettingsInstaller.h"
#include "settings/SettingsStore.h"
#include "support/RecordingPromptService.h"
#include "widgets/Theme.h"
#include "widgets/ThemeFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <utility>

namespace quilmar {
namespace {

// The program folder of the build, with a registry file of the test's own.
class StartUpTest : public ::testing::Test {
protected:
    // The variable is set before any start-up, so settings are read from this test's own file. It
    // is unset afterwards so later tests do not inherit it.
    void SetUp() override { qputenv(kRegistryPathVariable, registryPath().toLocal8Bit()); }
    void TearDown() override { qunsetenv(kRegistryPathVariable); }

    QString registryPath() const { return QDir(registryDir_.path()).filePath("registry.reg"); }

    // The context and theme live only for the duration of the call, so the active theme name is
    // copied out before they are destroyed.
    bool startUp() {
        AppContext context(QString::fromUtf8(QUILMAR_PROGRAM_DIR));
        ThemeFolder folder(context.ExeDir);
        TTheme theme(folder, prompts_);
        const bool started = LoadSettingsAndTheme(context, folder, theme, prompts_);
        activeTheme_ = folder.activeTheme();
        return started;
    }

    QTemporaryDir registryDir_;
    test::RecordingPromptService prompts_;
    QString activeTheme_;
};

TEST_F(StartUpTest, InstalledSettingsStartWithoutAMessage) {
    // Writes the installed settings, with the initial password off, into this test's registry
    // file.
    ASSERT_TRUE(InstallSettings(RegistryFile(registryPath()), InitialPassword::Off,
                                OverwritePolicy::KeepExisting)
                    .installed);
    EXPECT_TRUE(startUp());
    EXPECT_TRUE(prompts_.shown().isEmpty());
    EXPECT_EQ(activeTheme_, QString("Default"));
}

TEST_F(StartUpTest, MissingRegistryShowsItsMessagesAppliesTheFallbackThemeAndStops) {
    // With no registry file, start-up fails, shows the password message and then the settings
    // message in that order, and still applies the Default theme.
    EXPECT_FALSE(startUp());
    EXPECT_EQ(prompts_.shownTexts(),
              QStringList({MissingPasswordMessage(), MissingSettingsMessage()}));
    EXPECT_EQ(activeTheme_, QString("Default"));
}

TEST_F(StartUpTest, MissingThemeStopsTheProgramWithItsMessages) {
    ASSERT_TRUE(InstallSettings(RegistryFile(registryPath()), InitialPassword::Off,
                                OverwritePolicy::KeepExisting)
                    .installed);
    AppSettings settings = FallbackSettings();
    // Only the theme name is changed, so the failure comes from the missing theme and not from any
    // other setting.
    settings.Skin = "NoSuchTheme";
    ASSERT_TRUE(SaveSettings(settings, RegistryFile(registryPath())));
    EXPECT_FALSE(startUp());
    EXPECT_FALSE(prompts_.shown().isEmpty());
    // The first prompt must carry the error code; further prompts are allowed.
    EXPECT_TRUE(prompts_.shown().first().text.contains("Error#004"));
}

}  // namespace
}  // namespace quilmar

namespace quilmar {
namespace {

struct DispatchCase {
    const char* argument;  // nullptr: no argument; "@file": an existing file
    StartTarget target;
};

class DispatchTest : public ::testing::TestWithParam<DispatchCase> {};

TEST_P(DispatchTest, OnlyTheFirstArgumentDecidesAndSwitchesAreExact) {
    QTemporaryDir folder;
    // The file name holds spaces, brackets and non-Latin letters, so the dispatcher must take the
    // argument whole as one path.
    const QString testPath = QDir(folder.path()).filePath(QStringLiteral("тест [1].qlm"));
    QFile file(testPath);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    QStringList arguments{QStringLiteral("Quilmar")};
    // Only nullptr means no argument. The empty-string case still appends an empty argument.
    const QString argument = QString::fromUtf8(GetParam().argument ? GetParam().argument : "");
    if (argument == QStringLiteral("@file")) {
        arguments << testPath;
    } else if (GetParam().argument != nullptr) {
        arguments << argument;
    }
    // Because this switch follows every first argument, a target other than Editor shows that a
    // second-place switch was ignored.
    arguments << QStringLiteral("/editor");  // never examined
    const StartDispatch dispatch = DispatchCommandLine(arguments);
    EXPECT_EQ(dispatch.target, GetParam().target);
    if (dispatch.target == StartTarget::TestFile) {
        EXPECT_EQ(dispatch.testPath, QFileInfo(testPath).absoluteFilePath());
        // The test folder is expected to end with a slash.
        EXPECT_EQ(dispatch.testDir, QFileInfo(testPath).absolutePath() + u'/');
    }
}

// Switches match only in lower case. The upper-case forms and a missing file both fall back to the
// start window.
INSTANTIATE_TEST_SUITE_P(Arguments, DispatchTest,
                         ::testing::Values(DispatchCase{"/texteditor", StartTarget::TextEditor},
                                           DispatchCase{"/editor", StartTarget::Editor},
                                           DispatchCase{"/results", StartTarget::Results},
                                           DispatchCase{"/RESULTS", StartTarget::StartWindow},
                                           DispatchCase{"/TEXTEDITOR", StartTarget::StartWindow},
                                           DispatchCase{"@file", StartTarget::TestFile},
                                           DispatchCase{"/no/such/test.qlm",
                                                        StartTarget::StartWindow},
                                           DispatchCase{"", StartTarget::StartWindow}));

TEST(DispatchEditorTest, TakesAnExistingTestAsTheSecondArgument) {
    QTemporaryDir folder;
    const QString testPath = QDir(folder.path()).filePath(QStringLiteral("тест.qlm"));
    QFile file(testPath);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    // A path relative to the working directory, which the dispatcher is expected to make absolute.
    const QString relative = QDir::current().relativeFilePath(testPath);
    for (const auto& [switchText, editor] :
         {std::pair{QStringLiteral("/texteditor"), StartTarget::TextEditor},
          std::pair{QStringLiteral("/editor"), StartTarget::Editor}}) {
        const StartDispatch withTest =
            DispatchCommandLine({QStringLiteral("Quilmar"), switchText, relative});
        EXPECT_EQ(withTest.target, editor);
        EXPECT_EQ(withTest.testPath, QFileInfo(testPath).absoluteFilePath());
        // A folder, or a file that does not exist, given as the second argument still opens the
        // editor, only without a test.
        for (const QString& second :
             {folder.path(), QDir(folder.path()).filePath(QStringLiteral("нет.qlm"))}) {
            const StartDispatch without =
                DispatchCommandLine({QStringLiteral("Quilmar"), switchText, second});
            EXPECT_EQ(without.target, editor);
            EXPECT_TRUE(without.testPath.isEmpty()) << second.toStdString();
        }
    }
}

TEST(DispatchResultsTest, TakesEveryFollowingArgumentAsAFolderMadeAbsolute) {
    const StartDispatch dispatch =
        DispatchCommandLine({QStringLiteral("Quilmar"), QStringLiteral("/results"),
                             QStringLiteral("класс 5"), QStringLiteral("/srv/share/logs")});
    EXPECT_EQ(dispatch.target, StartTarget::Results);
    EXPECT_EQ(dispatch.resultFolders,
              (QStringList{QDir::current().absoluteFilePath(QStringLiteral("класс 5")),
                           QStringLiteral("/srv/share/logs")}));
    // With no folders after the switch, the list stays empty.
    EXPECT_TRUE(DispatchCommandLine({QStringLiteral("Quilmar"), QStringLiteral("/results")})
                    .resultFolders.isEmpty())
        << "the program's own logs";
}

TEST(DispatchWithoutArgumentsTest, OpensTheStartWindow) {
    // A list holding only the program name opens the start window.
    EXPECT_EQ(DispatchCommandLine({QStringLiteral("Quilmar")}).target, StartTarget::StartWindow);
}

}  // namespace
}  // namespace quilmar
