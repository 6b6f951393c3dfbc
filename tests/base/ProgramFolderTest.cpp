/*
 * Tests how FindProgramFolder picks the program's folder. A QUILMAR_HOME variable that is set and
 * non-empty wins, then the executable's folder when it holds themes (here a Skins folder), then
 * the system folder. A set variable naming no folder gives an empty path and an error.
 * HomeVariable sets the variable for one case and restores it, and the fixture builds the folders
 * under a temporary root.
 */
#include "base/ProgramFolder.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <optional>

namespace quilmar {
namespace {

// Sets QUILMAR_HOME (or clears it) for one case and puts the old value back afterwards.
class HomeVariable {
public:
    // The old value is captured before set runs, so the destructor can put back an unset variable
    // as unset rather than as an empty one.
    explicit HomeVariable(const std::optional<QString>& value)
        : saved_(qEnvironmentVariableIsSet(kProgramHomeVariable)
                     ? std::optional(qEnvironmentVariable(kProgramHomeVariable))
                     : std::nullopt) {
        set(value);
    }
    ~HomeVariable() { set(saved_); }
    // A copy would restore the saved value a second time when it is destroyed.
    HomeVariable(const HomeVariable&) = delete;
    HomeVariable& operator=(const HomeVariable&) = delete;

private:
    static void set(const std::optional<QString>& value) {
        if (value) {
            qputenv(kProgramHomeVariable, value->toLocal8Bit());
        } else {
            qunsetenv(kProgramHomeVariable);
        }
    }

    std::optional<QString> saved_;
};

class ProgramFolderTest : public ::testing::Test {
protected:
    // No folder named system is made; FindProgramFolder is expected to return it as given when
    // nothing else fits.
    void SetUp() override {
        ASSERT_TRUE(QDir(path("with-themes")).mkpath("Skins"));
        ASSERT_TRUE(QDir().mkpath(path("bare")));
        ASSERT_TRUE(QDir().mkpath(path("home")));
    }

    QString path(const QString& name) const { return QDir(root_.path()).filePath(name); }

    ProgramFolder find(const QString& executableFolder) const {
        return FindProgramFolder(path(executableFolder), path("system"));
    }

    QTemporaryDir root_;
};

TEST_F(ProgramFolderTest, TheVariableThenAFolderWithThemesThenTheSystemFolder) {
    struct Case {
        const char* what;
        std::optional<QString> home;
        QString executableFolder;
        QString expected;
    };
    // QString() sets the variable to an empty value, unlike std::nullopt, which unsets it.
    const Case cases[] = {
        {"the variable wins over themes", path("home"), "with-themes", path("home")},
        {"an empty variable counts as unset", QString(), "with-themes", path("with-themes")},
        {"the executable's folder holds the themes", std::nullopt, "with-themes",
         path("with-themes")},
        {"an installed executable has none beside it", std::nullopt, "bare", path("system")},
    };
    for (const Case& given : cases) {
        // It is declared inside the loop, so each case restores the variable before the next case
        // sets it.
        const HomeVariable home(given.home);
        const ProgramFolder found = find(given.executableFolder);
        EXPECT_EQ(found.path, given.expected) << given.what;
        EXPECT_TRUE(found.error.isEmpty()) << given.what;
    }
}

TEST_F(ProgramFolderTest, ARelativeVariableIsTakenFromTheWorkingFolder) {
    const HomeVariable home(QDir::current().relativeFilePath(path("home")));
    EXPECT_EQ(find("with-themes").path, path("home"));
}

TEST_F(ProgramFolderTest, AVariableNamingNoFolderIsAnErrorThatNamesIt) {
    ASSERT_TRUE(QFile(path("a-file")).open(QIODevice::WriteOnly));
    for (const QString& named : {path("missing"), path("a-file")}) {
        const HomeVariable home(named);
        const ProgramFolder found = find("with-themes");
        EXPECT_TRUE(found.path.isEmpty());
        // The error must name the path in native separators as well as the variable.
        EXPECT_TRUE(found.error.contains(QDir::toNativeSeparators(named)))
            << found.error.toStdString();
        EXPECT_TRUE(found.error.contains(QStringLiteral("QUILMAR_HOME")));
    }
}

}  // namespace
}  // namespace quilmar
