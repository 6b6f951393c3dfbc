/*
 * Runs InstallSettings against a registry file in a temporary folder and checks what it left by
 * loading it back through LoadSettings with a prompt service that records every message. The tests
 * cover a fresh install whose password is chosen on first use, and the off marker written when the
 * password is off. They also cover refusing to replace an existing key unless the policy is
 * Overwrite, keeping unrelated keys when it does, and reporting a path that cannot be written.
 */
#include "settings/SettingsInstaller.h"

#include "content/StringCipher.h"
#include "settings/SettingsStore.h"
#include "support/RecordingPromptService.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

namespace quilmar {
namespace {

class SettingsInstallerTest : public ::testing::Test {
protected:
    // A new RegistryFile is built on each call over the same path, so every step of a test reads
    // and writes one registry.reg inside that test's own folder.
    RegistryFile registry() const { return RegistryFile(folder_.path("registry.reg")); }

    test::TempFolder folder_;
};

TEST_F(SettingsInstallerTest, FreshInstallLoadsWithoutAMessage) {
    const InstallOutcome outcome = InstallSettings(registry(), InitialPassword::ChooseOnFirstUse,
                                                   OverwritePolicy::KeepExisting);
    ASSERT_TRUE(outcome.installed) << outcome.error.toStdString();

    test::RecordingPromptService prompts;
    const SettingsLoadResult loaded = LoadSettings(registry().readKey(), prompts);
    EXPECT_FALSE(loaded.startupAborted);
    EXPECT_TRUE(prompts.shown().isEmpty());
    AppSettings expected = FallbackSettings();
    // A fresh install stores the first-run marker as the password, so Password is the only field
    // that differs from the fallback settings.
    expected.Password = kFirstRunMarker;
    EXPECT_EQ(loaded.settings, expected);
}

TEST_F(SettingsInstallerTest, PasswordOffWritesTheOffMarker) {
    ASSERT_TRUE(
        InstallSettings(registry(), InitialPassword::Off, OverwritePolicy::KeepExisting).installed);
    EXPECT_EQ(DecipherString(*registry().readKey().stringValue(kPasswordValueName)),
              QByteArray(kPasswordOffMarker));
    // The two markers differ in length, 12 against 11 bytes, and these checks pin both lengths.
    EXPECT_EQ(QByteArray(kPasswordOffMarker).size(), 12);
    EXPECT_EQ(QByteArray(kFirstRunMarker).size(), 11);
}

TEST_F(SettingsInstallerTest, RefusesToOverwriteExistingSettingsUnlessForced) {
    // The file holds the program's key and an unrelated key. A forced install must replace the
    // first and keep the Kept value of the second.
    const QByteArray existing =
        "REGEDIT4\r\n\r\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\Quilmar 2]\r\n\"Skin\"=\"x\"\r\n"
        "\r\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\Other]\r\n\"Kept\"=\"yes\"\r\n";
    folder_.write("registry.reg", existing);

    const InstallOutcome refused =
        InstallSettings(registry(), InitialPassword::Off, OverwritePolicy::KeepExisting);
    EXPECT_FALSE(refused.installed);
    EXPECT_TRUE(refused.error.contains(QStringLiteral("--force")));
    EXPECT_EQ(folder_.read("registry.reg"), existing);

    ASSERT_TRUE(
        InstallSettings(registry(), InitialPassword::Off, OverwritePolicy::Overwrite).installed);
    test::RecordingPromptService prompts;
    EXPECT_FALSE(LoadSettings(registry().readKey(), prompts).startupAborted);
    EXPECT_TRUE(folder_.read("registry.reg").contains("\"Kept\"=\"yes\""));
}

TEST_F(SettingsInstallerTest, UnwritableLocationIsReported) {
    // A plain file named file stands where a folder is needed, so file/registry.reg cannot be
    // created and the install has to fail.
    folder_.write("file", "x");
    const InstallOutcome outcome =
        InstallSettings(RegistryFile(folder_.path("file/registry.reg")), InitialPassword::Off,
                        OverwritePolicy::KeepExisting);
    EXPECT_FALSE(outcome.installed);
    EXPECT_FALSE(outcome.error.isEmpty());
}

}  // namespace
}  // namespace quilmar
