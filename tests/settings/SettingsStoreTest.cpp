/*
 * Tests how the program loads, saves and describes the enciphered setting values it keeps in one
 * registry key. Each stored value is a descriptor's lead-in followed by the value's text,
 * enciphered as a whole. completeKey builds a full, valid key from StoredSettingValues, and
 * storeText replaces a single value the way a writer would. The LoadSettings tests check which
 * messages are shown and in what order, the fallbacks for absent values, stopping at the first
 * malformed value, and the boolean forms accepted. The SaveSettings tests check lead-ins, the
 * SaveName rule, that the password is left alone, and that write failures are returned.
 */
#include "settings/SettingsStore.h"

#include "base/Cp1251.h"
#include "content/StringCipher.h"
#include "support/RecordingPromptService.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <QSet>

namespace quilmar {
namespace {

using test::RecordingPromptService;

// Looks up a descriptor by its name. An unknown name fails the test but still returns the first
// descriptor, so the caller always receives a valid reference.
const SettingDescriptor& descriptorNamed(const char* name) {
    for (const SettingDescriptor& descriptor : SettingDescriptors()) {
        if (qstrcmp(descriptor.name, name) == 0) {
            return descriptor;
        }
    }
    ADD_FAILURE() << "no setting " << name;
    return SettingDescriptors().first();
}

// A key as a set-up would leave it: every value present and well-formed.
RegistryKeyValues completeKey(const AppSettings& settings = FallbackSettings()) {
    RegistryKeyValues key;
    for (const RegistryString& value : StoredSettingValues(settings)) {
        key.setString(value.name, value.data);
    }
    // The password is not among the descriptors, so it is added separately, holding the first-run
    // marker as a fresh install would.
    const RegistryString password = StoredPasswordValue(kFirstRunMarker);
    key.setString(password.name, password.data);
    return key;
}

// Stores the text behind the value's lead-in, as a writer would.
void storeText(RegistryKeyValues& key, const char* name, const QByteArray& text) {
    // The lead-in comes from the descriptor, so only the text after it varies. An empty text still
    // yields a value exactly as long as its lead-in.
    key.setString(name, EncipherString(SettingLeadIn(descriptorNamed(name)) + text));
}

class LoadSettingsTest : public ::testing::Test {
protected:
    SettingsLoadResult load(const RegistryKeyValues& key) { return LoadSettings(key, prompts_); }

    RecordingPromptService prompts_;
};

TEST_F(LoadSettingsTest, CompleteKeyLoadsWithoutAMessage) {
    const SettingsLoadResult result = load(completeKey());
    EXPECT_FALSE(result.startupAborted);
    EXPECT_TRUE(prompts_.shown().isEmpty());
    AppSettings expected = FallbackSettings();
    expected.Password = kFirstRunMarker;
    EXPECT_EQ(result.settings, expected);
    EXPECT_EQ(result.settings.Skin, QByteArray("Default"));
    EXPECT_EQ(result.settings.UserName, Cp1251(u"<без имени>"));
    EXPECT_EQ(result.settings.MarkHeaderText, Cp1251(u"Оценка:"));
    EXPECT_EQ(result.settings.NetMonPort, 32980);
}

TEST_F(LoadSettingsTest, SaveThenLoadGivesTheSameSettings) {
    AppSettings changed = FallbackSettings();
    changed.Skin = Cp1251(u"Синяя");
    changed.Result = false;
    changed.FontSizeQuestion = -7;
    // These values cover the extremes: a negative font size, the largest 32-bit integer, quotes
    // and a backslash in a Cp1251 name, and an empty header.
    changed.Mark12 = 2147483647;
    changed.UserName = Cp1251(u"Иванов И. \"Ваня\" \\ 7Б");
    changed.TestType = "verification";
    changed.MarkHeaderText = "";
    changed.Password = "secret";

    test::TempFolder folder;
    const RegistryFile registry(folder.path("registry.reg"));
    // SaveSettings never writes the password, so it is stored first. Without this step the
    // reloaded Password would not equal the one in changed.
    ASSERT_TRUE(registry.writeStrings({StoredPasswordValue(changed.Password)}));
    ASSERT_TRUE(SaveSettings(changed, registry));

    const SettingsLoadResult result = load(registry.readKey());
    EXPECT_FALSE(result.startupAborted);
    EXPECT_EQ(result.settings, changed);
}

// Describes one way to damage a complete key, together with the exact message texts, in order,
// that the prompt service must record.
struct MessageCase {
    const char* description;
    std::function<void(RegistryKeyValues&)> damage;
    QStringList expectedMessages;
};

TEST_F(LoadSettingsTest, MissingOrMalformedValuesAreReportedInOrder) {
    const QString missingPassword = MissingPasswordMessage();
    const QString missingValues = MissingSettingsMessage();
    const QString malformed = MalformedSettingMessage();
    // The cases fix the order of messages. The missing-password message comes before the
    // missing-values one. A malformed value is reported at once and ends reading, and missing
    // values found before it are reported after it. An empty ProxyServer text, or a value shorter
    // than its lead-in, counts as missing. 2147483648 is one past the largest 32-bit integer.
    const MessageCase cases[] = {
        {"whole key missing",
         [](RegistryKeyValues& key) { key.clear(); },
         {missingPassword, missingValues}},
        {"password missing",
         [](RegistryKeyValues& key) { key.remove("Password"); },
         {missingPassword}},
        {"password of another type",
         [](RegistryKeyValues& key) { key.setOtherType("Password"); },
         {missingPassword}},
        {"one value missing",
         [](RegistryKeyValues& key) { key.remove("NetMonPort"); },
         {missingValues}},
        {"value of another type",
         [](RegistryKeyValues& key) { key.setOtherType("Skin"); },
         {missingValues}},
        {"string saved empty",
         [](RegistryKeyValues& key) { storeText(key, "ProxyServer", ""); },
         {missingValues}},
        {"shorter than its lead-in",
         [](RegistryKeyValues& key) { key.setString("Log", EncipherString("abc")); },
         {missingValues}},
        {"header absent",
         [](RegistryKeyValues& key) { key.remove("MarkHeaderText"); },
         {missingValues}},
        {"boolean 'yes'",
         [](RegistryKeyValues& key) { storeText(key, "Time", "yes"); },
         {malformed}},
        {"integer not decimal",
         [](RegistryKeyValues& key) { storeText(key, "Mark5", "1e2"); },
         {malformed}},
        {"integer beyond 32 bits",
         [](RegistryKeyValues& key) { storeText(key, "ListIndex", "2147483648"); },
         {malformed}},
        {"integer in hexadecimal",
         [](RegistryKeyValues& key) { storeText(key, "Mark4", "$10"); },
         {malformed}},
        {"missing before malformed",
         [](RegistryKeyValues& key) {
             // Skin is the first descriptor, so its absence is noticed before Mark3 is reached.
             // Even so, the malformed message is shown first and the missing-values message after
             // it.
             key.remove("Skin");
             storeText(key, "Mark3", "sixty");
         },
         {malformed, missingValues}},
        {"malformed hides later missing",
         [](RegistryKeyValues& key) {
             // Reading stops at Result, so the later NetMonPort is never checked and no
             // missing-values message follows.
             storeText(key, "Result", "x");
             key.remove("NetMonPort");
         },
         {malformed}},
    };
    // Each case starts from a complete key and a fresh recorder, so messages from one case cannot
    // leak into the next.
    for (const MessageCase& testCase : cases) {
        RecordingPromptService prompts;
        RegistryKeyValues key = completeKey();
        testCase.damage(key);
        const SettingsLoadResult result = LoadSettings(key, prompts);
        EXPECT_TRUE(result.startupAborted) << testCase.description;
        EXPECT_EQ(prompts.shownTexts(), testCase.expectedMessages) << testCase.description;
        for (const test::RecordedPrompt& prompt : prompts.shown()) {
            EXPECT_EQ(prompt.icon, PromptIcon::Error) << testCase.description;
            EXPECT_EQ(prompt.buttons, PromptButtons::Ok) << testCase.description;
        }
    }
}

// The code follows a lone carriage return, not a line feed, so these texts must match character
// for character.
TEST_F(LoadSettingsTest, MessagesCarryTheirCodeAfterACarriageReturn) {
    EXPECT_EQ(MissingPasswordMessage(),
              QStringLiteral("Обнаружено отсутствие одного из параметров. Выполните переустановку "
                             "программы.\rError#001"));
    EXPECT_EQ(MissingSettingsMessage(),
              QStringLiteral("Обнаружено отсутствие одного или нескольких параметров. Выполните "
                             "переустановку программы.\rError#002"));
    EXPECT_EQ(MalformedSettingMessage(),
              QStringLiteral("Обнаружена ошибка защиты. Выполните переустановку программы."
                             "\rError#003"));
}

// FontSizeAnswer is 20 in the settings the key was built from. Removing the value therefore shows
// that a load takes the fallback of 12, not the value the key was built from.
TEST_F(LoadSettingsTest, MissingValueTakesItsFallback) {
    AppSettings changed = FallbackSettings();
    changed.FontSizeAnswer = 20;
    RegistryKeyValues key = completeKey(changed);
    key.remove("FontSizeAnswer");
    key.remove("MarkHeaderText");
    const SettingsLoadResult result = load(key);
    EXPECT_EQ(result.settings.FontSizeAnswer, 12);
    EXPECT_EQ(result.settings.MarkHeaderText, Cp1251(u"Оценка:"));
}

// Unlike a missing value, a malformed Mark stops reading. Values read before it keep what was
// stored, while every field after it keeps a zero or empty value rather than its fallback.
TEST_F(LoadSettingsTest, ValuesAfterAMalformedOneStayUnread) {
    RegistryKeyValues key = completeKey();
    storeText(key, "Mark", "maybe");
    const AppSettings settings = load(key).settings;
    EXPECT_EQ(settings.Skin, QByteArray("Default"));  // before
    EXPECT_TRUE(settings.RandomAnswer == false);      // before, read as False
    EXPECT_EQ(settings.Mark5, 0);                     // after: zero state
    EXPECT_EQ(settings.UserName, QByteArray());
    EXPECT_EQ(settings.NetMonPort, 0);
}

TEST_F(LoadSettingsTest, BooleansAcceptWordsInAnyCaseAndNumbers) {
    struct Case {
        QByteArray text;
        bool expected;
    };
    // The words true and false match in any case. Any other text is read as a number, where zero
    // is false and any other value is true, including negative numbers and the fifteen-digit one
    // wider than 32 bits.
    const Case cases[] = {{"true", true},   {"FALSE", false}, {"True", true},
                          {"fAlSe", false}, {"0", false},     {"1", true},
                          {"-3", true},     {"000", false},   {"123456789012345", true}};
    for (const Case& testCase : cases) {
        RecordingPromptService prompts;
        RegistryKeyValues key = completeKey();
        storeText(key, "Report", testCase.text);
        const SettingsLoadResult result = LoadSettings(key, prompts);
        EXPECT_FALSE(result.startupAborted) << testCase.text.constData();
        EXPECT_EQ(result.settings.Report, testCase.expected) << testCase.text.constData();
    }
}

TEST_F(LoadSettingsTest, EmptyHeaderIsAcceptedWhenStoredWithItsLeadIn) {
    RegistryKeyValues key = completeKey();
    // An empty ProxyServer text counts as missing, yet an empty header stored behind its lead-in
    // is accepted, so the rule for empty text differs between values.
    storeText(key, "MarkHeaderText", "");
    const SettingsLoadResult result = load(key);
    EXPECT_FALSE(result.startupAborted);
    EXPECT_EQ(result.settings.MarkHeaderText, QByteArray());
    EXPECT_TRUE(prompts_.shown().isEmpty());
}

TEST(SaveSettingsTest, StoresEachValueBehindItsLeadIn) {
    AppSettings settings = FallbackSettings();
    settings.Skin = "Green";
    const QList<RegistryString> stored = StoredSettingValues(settings);
    // StoredSettingValues yields one value per descriptor, in table order, so one index pairs each
    // stored value with its descriptor.
    ASSERT_EQ(stored.size(), SettingDescriptors().size());
    for (qsizetype index = 0; index < stored.size(); ++index) {
        const SettingDescriptor& descriptor = SettingDescriptors().at(index);
        EXPECT_EQ(stored[index].name, QByteArray(descriptor.name));
        const QByteArray plain = DecipherString(stored[index].data);
        EXPECT_EQ(plain.left(descriptor.leadInLength), SettingLeadIn(descriptor));
        EXPECT_EQ(plain.mid(descriptor.leadInLength), SettingText(settings, descriptor));
    }
    EXPECT_EQ(DecipherString(stored.first().data),
              SettingLeadIn(descriptorNamed("Skin")) + "Green");
    // Lead-in lengths vary from value to value: 8 for Skin and 12 for Result.
    EXPECT_EQ(SettingLeadIn(descriptorNamed("Skin")).size(), 8);
    EXPECT_EQ(SettingLeadIn(descriptorNamed("Result")).size(), 12);
}

TEST(SaveSettingsTest, NameIsKeptOnlyWithSaveName) {
    AppSettings settings = FallbackSettings();
    settings.UserName = Cp1251(u"Петров");
    for (const bool saveName : {true, false}) {
        settings.SaveName = saveName;
        QByteArray storedName;
        for (const RegistryString& value : StoredSettingValues(settings)) {
            if (value.name == "UserName") {
                // mid(7) skips the seven-character lead-in of UserName and keeps only the stored
                // name.
                storedName = DecipherString(value.data).mid(7);
            }
        }
        // Without SaveName the stored name is the fallback name, not the one held in memory.
        EXPECT_EQ(storedName, saveName ? Cp1251(u"Петров") : Cp1251(u"<без имени>"));
    }
}

TEST(SaveSettingsTest, NeverTouchesThePassword) {
    test::TempFolder folder;
    const RegistryFile registry(folder.path("registry.reg"));
    ASSERT_TRUE(registry.writeStrings({StoredPasswordValue("secret")}));
    AppSettings settings = FallbackSettings();
    settings.Password = "changed in memory";
    ASSERT_TRUE(SaveSettings(settings, registry));
    // The password changed in memory must not reach the file, which still deciphers to the value
    // written before.
    EXPECT_EQ(DecipherString(*registry.readKey().stringValue("Password")), QByteArray("secret"));
}

TEST(SaveSettingsTest, FailureIsReportedOnlyToTheCaller) {
    test::TempFolder folder;
    folder.write("file", "x");
    // A plain file stands where a folder is needed, so the write cannot happen and SaveSettings
    // returns false.
    EXPECT_FALSE(SaveSettings(FallbackSettings(), RegistryFile(folder.path("file/registry.reg"))));
}

// The 53 values every installation has, then those added later, which older settings lack.
TEST(SettingDescriptorsTest, TableHoldsFiftyThreeRequiredValuesBeforeTheLaterOnes) {
    const QList<SettingDescriptor>& descriptors = SettingDescriptors();
    // There are 54 descriptors. The 53 required ones end with NetMonPort at index 52, and
    // ResumeRun is the single optional value after them.
    ASSERT_EQ(descriptors.size(), 54);
    EXPECT_STREQ(descriptors.first().name, "Skin");
    EXPECT_STREQ(descriptors.at(52).name, "NetMonPort");
    EXPECT_STREQ(descriptors.last().name, "ResumeRun");
    QSet<QByteArray> names;
    for (const SettingDescriptor& descriptor : descriptors) {
        names.insert(descriptor.name);
        EXPECT_GE(descriptor.leadInLength, 3) << descriptor.name;
        EXPECT_LE(descriptor.leadInLength, 16) << descriptor.name;
        // names grows by one for each distinct name, so its size is the one-based position.
        // Positions 1 to 53 must be required, and position 54 must not be.
        EXPECT_EQ(descriptor.required, names.size() <= 53) << descriptor.name;
    }
    EXPECT_EQ(names.size(), 54);
    // The password is kept outside the descriptor table, which is why completeKey adds it by hand.
    EXPECT_FALSE(names.contains(kPasswordValueName));
}

// Settings written before resuming interrupted runs existed still start the program, with
// resuming allowed; a stored value is read as any other.
TEST_F(LoadSettingsTest, SettingsWithoutALaterValueLoadWithItsFallback) {
    RegistryKeyValues key = completeKey();
    key.remove("ResumeRun");
    SettingsLoadResult result = load(key);
    EXPECT_FALSE(result.startupAborted);
    EXPECT_TRUE(prompts_.shown().isEmpty());
    EXPECT_TRUE(result.settings.ResumeRun);

    storeText(key, "ResumeRun", "False");
    result = load(key);
    EXPECT_FALSE(result.startupAborted);
    EXPECT_FALSE(result.settings.ResumeRun);
    // Once present, the optional value is checked like any other, so maybe aborts the load.
    storeText(key, "ResumeRun", "maybe");
    EXPECT_TRUE(load(key).startupAborted);
}

}  // namespace
}  // namespace quilmar
