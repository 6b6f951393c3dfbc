/*
 * Tests how settings are split between a shared registry file and a per-user one. The helpers
 * build settings that differ from FallbackSettings in both shared and personal fields, and turn
 * them into key values through StoredSettingValues and StoredPasswordValue. A start is replayed by
 * running LoadSettings on the shared key and then ApplyPersonalValues on the personal key. Before
 * each test, the SaveUsedSettingsTest fixture seeds a shared file in a temporary folder with the
 * password marker and the fallback settings. SaveUsedSettings and SaveChosenSettings are then
 * tried against a writable shared file, a shared path blocked by a plain file, and a shared folder
 * whose permission bits forbid writing.
 */
#include "base/Cp1251.h"
#include "content/StringCipher.h"
#include "settings/SettingsStore.h"
#include "support/RecordingPromptService.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <unistd.h>

namespace quilmar {
namespace {

using test::RecordingPromptService;

// The six values written during use, each unlike its fallback.
AppSettings withUsedValues(AppSettings settings) {
    // The name is passed through Cp1251 so that it matches the byte string the field holds,
    // because later checks compare bytes.
    settings.UserName = Cp1251(u"Петров П.");
    settings.ListIndex = 4;
    settings.TestType = "verification";
    settings.WordWrap = true;
    settings.FontSizeTextEditor = 14;
    settings.FontSizeAttach = 16;
    return settings;
}

// Shared values differ from the fallbacks too, so that any value taken from a file shows.
AppSettings changedSettings() {
    // Starting from the fallbacks means only the fields listed here differ. The withUsedValues
    // call at the end then adds the personal fields, so every value read from a file is
    // distinguishable from its default.
    AppSettings settings = FallbackSettings();
    settings.Skin = Cp1251(u"Тёмная");
    settings.Mark5 = 95;
    settings.MarkPass = 50;
    settings.Log = false;
    settings.UseNetMon = true;
    settings.NetMonServer = "10.0.0.9";
    return withUsedValues(settings);
}

// Builds an in-memory key from the settings in the form StoredSettingValues gives them. An empty
// password adds no password value, so a default call yields a key with settings only.
RegistryKeyValues keyOf(const AppSettings& settings, const QByteArray& password = {}) {
    RegistryKeyValues key;
    for (const RegistryString& value : StoredSettingValues(settings)) {
        key.setString(value.name, value.data);
    }
    if (!password.isEmpty()) {
        const RegistryString stored = StoredPasswordValue(password);
        key.setString(stored.name, stored.data);
    }
    return key;
}

// The settings a start reads: the shared file, then the user's own over it.
AppSettings loadLikeAStart(const RegistryFile& shared, const RegistryFile& personal) {
    // Prompts are recorded rather than shown. If the start aborts, the failure message lists every
    // shown text joined by '|' so the reason is visible.
    RecordingPromptService prompts;
    SettingsLoadResult loaded = LoadSettings(shared.readKey(), prompts);
    EXPECT_FALSE(loaded.startupAborted) << prompts.shownTexts().join(u'|').toStdString();
    // The settings are returned even after a failed expectation, so the caller's own checks still
    // run and report.
    ApplyPersonalValues(personal.readKey(), loaded.settings);
    return loaded.settings;
}

// Walks the settings table in its own order and keeps each name that has a string value in the
// file, so the result can be compared directly with kPersonalNames. The file is reread for every
// descriptor.
QByteArrayList storedNames(const RegistryFile& registry) {
    QByteArrayList names;
    for (const SettingDescriptor& descriptor : SettingDescriptors()) {
        if (registry.readKey().stringValue(descriptor.name)) {
            names.append(descriptor.name);
        }
    }
    return names;
}

// In the order of the settings table.
const QByteArrayList kPersonalNames = {"UserName",           "ListIndex",      "WordWrap",
                                       "FontSizeTextEditor", "FontSizeAttach", "TestType"};

// A personal file holding every value, the password too, as a hand-made or tampered file
// might: only the values written during use are taken from it.
TEST(PersonalSettingsTest, OnlyTheValuesWrittenDuringUseAreTakenFromTheUsersFile) {
    AppSettings shared = FallbackSettings();
    shared.Password = "shared password";
    // DisableVerification is set to false so that it does not override the personal TestType;
    // otherwise the expected value could not be exactly withUsedValues(shared).
    shared.DisableVerification = false;
    AppSettings settings = shared;
    // The personal key holds every changed value plus its own password. Only the six used values
    // are expected to arrive.
    ApplyPersonalValues(keyOf(changedSettings(), "personal password"), settings);

    EXPECT_EQ(settings, withUsedValues(shared))
        << "password, theme, marks and testing options stay shared";
}

// The personal key always carries SaveName true, so only the target's SaveName and
// DisableVerification decide. With SaveName false, the stored name is dropped and the fallback
// name stays. With DisableVerification true, the stored "verification" gives way to "exam".
TEST(PersonalSettingsTest, APersonalValueYieldsToTheOptionsThatRuleIt) {
    struct Case {
        const char* description;
        bool saveName;
        bool disableVerification;
        QByteArray userName;
        QByteArray testType;
    };
    const Case cases[] = {
        {"both allowed", true, false, Cp1251(u"Петров П."), "verification"},
        {"names are not kept", false, false, Cp1251(u"<без имени>"), "verification"},
        {"only exams are offered", true, true, Cp1251(u"Петров П."), "exam"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.description);
        AppSettings settings = FallbackSettings();
        settings.SaveName = test.saveName;
        settings.DisableVerification = test.disableVerification;
        AppSettings personal = changedSettings();
        // Setting SaveName in the personal file shows that a personal SaveName cannot itself allow
        // the name to be taken.
        personal.SaveName = true;
        ApplyPersonalValues(keyOf(personal), settings);
        EXPECT_EQ(settings.UserName, test.userName);
        EXPECT_EQ(settings.TestType, test.testType);
    }
}

// Four personal values are damaged in four ways: one removed, one enciphered non-numeric text, one
// stored as another registry type, and one enciphered text where a number belongs. Each damaged
// value must leave the existing value in place.
TEST(PersonalSettingsTest, MissingOrMalformedPersonalValuesLeaveTheSharedOnes) {
    RegistryKeyValues key = keyOf(changedSettings());
    key.remove("UserName");
    key.setString("ListIndex", EncipherString("abcdefgh"));
    key.setOtherType("WordWrap");
    key.setString("FontSizeAttach", EncipherString("tooshort"));
    AppSettings settings = FallbackSettings();
    ApplyPersonalValues(key, settings);
    EXPECT_EQ(settings.UserName, FallbackSettings().UserName);
    EXPECT_EQ(settings.ListIndex, 0);
    EXPECT_FALSE(settings.WordWrap);
    EXPECT_EQ(settings.FontSizeAttach, FallbackSettings().FontSizeAttach);
    EXPECT_EQ(settings.FontSizeTextEditor, 14) << "the well-formed values are still taken";
}

// The shared file and the user's own in a folder of the test's, with the shared settings as an
// installation writes them.
class SaveUsedSettingsTest : public ::testing::Test {
protected:
    // The password marker is written first and the fallback settings after it. An ASSERT failure
    // here stops the test before it runs against a missing shared file.
    void SetUp() override {
        ASSERT_TRUE(shared_.writeStrings({StoredPasswordValue(kPasswordOffMarker)}));
        ASSERT_TRUE(SaveSettings(FallbackSettings(), shared_));
    }

    // The shared file cannot be written, even by the superuser: its folder is a file.
    RegistryFile closedShared() const {
        // Writing the same plain file again on a later call is harmless, so each test may call
        // this as often as it needs.
        folder_.write("plain-file", "x");
        return RegistryFile(folder_.path("plain-file/registry.reg"));
    }

    test::TempFolder folder_;
    const RegistryFile shared_{folder_.path("registry.reg")};
    // The personal file sits in folders that do not exist yet, so a save that creates it must also
    // create the folders.
    const RegistryFile personal_{folder_.path("config/Quilmar 2/registry.reg")};
};

TEST_F(SaveUsedSettingsTest, AWritableSharedFileTakesEverythingAndNoPersonalFileAppears) {
    // With a writable shared file, nothing under config is created, not even the folder. The next
    // start then reads Mark5 from the shared file.
    EXPECT_TRUE(SaveUsedSettings(changedSettings(), shared_, personal_));
    EXPECT_FALSE(QFileInfo::exists(personal_.filePath()));
    EXPECT_FALSE(QFileInfo::exists(folder_.path("config")));
    EXPECT_EQ(loadLikeAStart(shared_, personal_).Mark5, 95);
}

TEST_F(SaveUsedSettingsTest, ASharedFileThatCannotBeWrittenKeepsThePersonalValuesInTheUsersFile) {
    const RegistryFile closed = closedShared();
    AppSettings used = FallbackSettings();
    used.UserName = Cp1251(u"Петров П.");
    used.FontSizeTextEditor = 14;
    EXPECT_TRUE(SaveUsedSettings(used, closed, personal_));
    // The used settings hold every field, yet only the six personal names reach the user's file,
    // in the settings table's order.
    EXPECT_EQ(storedNames(personal_), kPersonalNames)
        << "the folder is made, shared values stay out";
    const AppSettings next = loadLikeAStart(shared_, personal_);
    EXPECT_EQ(next.UserName, Cp1251(u"Петров П."));
    EXPECT_EQ(next.FontSizeTextEditor, 14);
}

// A user who once had no write access and now has (an account added to the teachers' group)
// must not get the older personal values back at the next start.
TEST_F(SaveUsedSettingsTest, AnExistingPersonalFileFollowsEvenWhenTheSharedFileIsWritten) {
    // The first save goes to the personal file because the shared file is closed. The second save,
    // into the writable shared file, must also update the existing personal file; otherwise that
    // file's older name would override the shared one at the next start.
    AppSettings used = FallbackSettings();
    used.UserName = Cp1251(u"Старое имя");
    ASSERT_TRUE(SaveUsedSettings(used, closedShared(), personal_));
    used.UserName = Cp1251(u"Новое имя");
    EXPECT_TRUE(SaveUsedSettings(used, shared_, personal_));
    EXPECT_EQ(loadLikeAStart(shared_, personal_).UserName, Cp1251(u"Новое имя"));
    // An empty path stands for no personal file, so this shows the shared file alone now holds the
    // new name.
    EXPECT_EQ(loadLikeAStart(shared_, RegistryFile(QString())).UserName, Cp1251(u"Новое имя"));
}

// Both refusals here fail together: a personal path below a plain file, and an empty personal
// path.
TEST_F(SaveUsedSettingsTest, FalseOnlyWhenNeitherFileTakesTheValues) {
    folder_.write("second-file", "x");
    const RegistryFile closedPersonal(folder_.path("second-file/registry.reg"));
    EXPECT_FALSE(SaveUsedSettings(changedSettings(), closedShared(), closedPersonal));
    EXPECT_FALSE(SaveUsedSettings(changedSettings(), closedShared(), RegistryFile(QString())));
}

// A successful save of the chosen options shows no prompt. A refused save shows exactly one error
// prompt, whose text begins with the fixed message and names the file with native separators.
TEST_F(SaveUsedSettingsTest, OptionsThatCannotBeSavedAreToldWithTheFileAndTheReason) {
    RecordingPromptService prompts;
    EXPECT_TRUE(SaveChosenSettings(changedSettings(), shared_, prompts));
    EXPECT_TRUE(prompts.shown().isEmpty());

    const RegistryFile closed = closedShared();
    EXPECT_FALSE(SaveChosenSettings(changedSettings(), closed, prompts));
    ASSERT_EQ(prompts.shown().size(), 1);
    EXPECT_EQ(prompts.shown().first().icon, PromptIcon::Error);
    const QString text = prompts.shown().first().text;
    EXPECT_TRUE(
        text.startsWith(QStringLiteral("Настройки не сохранены: файл настроек недоступен "
                                       "для записи. Изменения действуют только до "
                                       "закрытия программы;")))
        << text.toStdString();
    EXPECT_TRUE(text.contains(QDir::toNativeSeparators(closed.filePath()))) << text.toStdString();
    // Even after the refusal, chosen options never fall back to a personal file.
    EXPECT_FALSE(QFileInfo::exists(personal_.filePath())) << "options are never kept per user";
}

// The workstation as a student meets it: the shared folder is closed to the account, which
// only the permission check of a user without the superuser's rights shows.
TEST_F(SaveUsedSettingsTest, AStudentsNameOutlivesASharedFolderClosedToTheAccount) {
    // The superuser ignores permission bits, so the closed folder would not be closed for it.
    if (::geteuid() == 0) {
        GTEST_SKIP() << "the superuser writes into every folder";
    }
    const QString sharedFolder = folder_.path("shared");
    ASSERT_TRUE(QDir().mkpath(sharedFolder));
    const RegistryFile shared(QDir(sharedFolder).filePath("registry.reg"));
    ASSERT_TRUE(shared.writeStrings({StoredPasswordValue(kPasswordOffMarker)}));
    ASSERT_TRUE(SaveSettings(FallbackSettings(), shared));
    const QByteArray sharedBytes = folder_.read("shared/registry.reg");
    // The folder keeps read and execute and the file keeps read only, so a start can still read
    // the shared file but cannot replace or rewrite it.
    ASSERT_TRUE(QFile::setPermissions(sharedFolder, QFile::ReadOwner | QFile::ExeOwner));
    ASSERT_TRUE(QFile::setPermissions(shared.filePath(), QFile::ReadOwner));

    AppSettings used = loadLikeAStart(shared, personal_);
    used.UserName = Cp1251(u"Петров П.");
    // The used values are saved by falling back to the personal file. The chosen options have no
    // such fallback and fail with one prompt.
    EXPECT_TRUE(SaveUsedSettings(used, shared, personal_));
    RecordingPromptService prompts;
    EXPECT_FALSE(SaveChosenSettings(used, shared, prompts));
    EXPECT_EQ(prompts.shown().size(), 1);

    EXPECT_EQ(loadLikeAStart(shared, personal_).UserName, Cp1251(u"Петров П."));
    // The shared file's bytes are unchanged by either save.
    EXPECT_EQ(folder_.read("shared/registry.reg"), sharedBytes);
    // The folder's write bit is given back only when the test reaches its end, since an ASSERT
    // failure above returns early.
    QFile::setPermissions(sharedFolder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

}  // namespace
}  // namespace quilmar
