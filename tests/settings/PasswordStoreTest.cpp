/*
 * Tests PasswordStore over an AppSettings and a RegistryFile in a temporary folder. The cases
 * cover how the stored Password value maps to a state and an options entry, exact matching of
 * typed passwords, and salted hash records written to the registry enciphered. They also cover old
 * plain passwords, records checked with their own count and salt, malformed records, and a refused
 * registry write. The fixture's storedValue reads back what setPassword or turnOff wrote.
 */
#include "settings/PasswordStore.h"

#include "base/Cp1251.h"
#include "content/StringCipher.h"
#include "settings/AppSettings.h"
#include "settings/RegistryFile.h"
#include "settings/SettingsStore.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

namespace quilmar {
namespace {

// PBKDF2-HMAC-SHA256 of "password" under the salt "salt" with 4096 iterations, a published
// test vector, so a record made elsewhere proves the stored fields are honoured.
constexpr char kKnownSalt[] = "c2FsdA==";
constexpr char kKnownHash[] = "xeR41ZKIyEGqUw22hFxMjZYok6ABzk4RpJY4c6qYE0o=";

// A record is four '$'-separated fields: scheme, iteration count, base64 salt and base64 hash; the
// defaults make the known good record, and each test swaps one field.
QByteArray knownRecord(const QByteArray& iterations = "4096", const QByteArray& salt = kKnownSalt,
                       const QByteArray& hash = kKnownHash) {
    return "pbkdf2-sha256$" + iterations + "$" + salt + "$" + hash;
}

class PasswordStoreTest : public ::testing::Test {
protected:
    // The value as the registry holds it, deciphered.
    QByteArray storedValue() const {
        // When the registry has no password value, an empty string is deciphered.
        return DecipherString(registry_.readKey().stringValue(kPasswordValueName).value_or(""));
    }

    // Declared in this order because members are built in declaration order and each initializer
    // here uses the members above it.
    test::TempFolder folder_;
    RegistryFile registry_{folder_.path("registry.reg")};
    AppSettings settings_;
    PasswordStore store_{settings_, registry_};
};

struct StateCase {
    QByteArray stored;
    PasswordState state;
    OptionsEntry entry;
    bool noPasswordInUse;
    bool editorMustAsk;
};

// Each case builds its own settings and store; editorMustAsk(true) is false for every stored form.
TEST_F(PasswordStoreTest, EachStoredFormLeadsWhereItShould) {
    const StateCase cases[] = {
        {kFirstRunMarker, PasswordState::NotChosen, OptionsEntry::SetupPassword, false, false},
        {kPasswordOffMarker, PasswordState::Off, OptionsEntry::OptionsWindow, true, false},
        {knownRecord(), PasswordState::Set, OptionsEntry::AccessPrompt, false, true},
        {"plain", PasswordState::Set, OptionsEntry::AccessPrompt, false, true},
        // Compared whole: a marker with anything around it is a password.
        {QByteArray(kPasswordOffMarker) + " ", PasswordState::Set, OptionsEntry::AccessPrompt,
         false, true},
    };
    for (const StateCase& c : cases) {
        SCOPED_TRACE(c.stored.toStdString());
        AppSettings settings;
        settings.Password = c.stored;
        PasswordStore store(settings, registry_);
        EXPECT_EQ(store.state(), c.state);
        EXPECT_EQ(store.enterOptions(), c.entry);
        EXPECT_EQ(store.noPasswordInUse(), c.noPasswordInUse);
        EXPECT_EQ(store.editorMustAsk(false), c.editorMustAsk);
        EXPECT_FALSE(store.editorMustAsk(true));
    }
}

// A marker typed literally, or an empty entry, never counts as the password.
TEST_F(PasswordStoreTest, MarkersAreNoPasswordsToType) {
    for (const char* marker : {kFirstRunMarker, kPasswordOffMarker}) {
        settings_.Password = marker;
        EXPECT_FALSE(store_.matches(QString::fromLatin1(marker))) << marker;
        EXPECT_FALSE(store_.matches(QString())) << marker;
    }
}

// Case, a trailing space, a missing character and an empty entry all fail.
TEST_F(PasswordStoreTest, OnlyTheExactPasswordMatches) {
    store_.setPassword(QStringLiteral("Тайна 42"));
    EXPECT_TRUE(store_.matches(QStringLiteral("Тайна 42")));
    for (const QString& typed : {QStringLiteral("тайна 42"), QStringLiteral("Тайна 42 "),
                                 QStringLiteral("Тайна 4"), QString()}) {
        EXPECT_FALSE(store_.matches(typed)) << typed.toStdString();
    }
}

// Once decoded from base64, the salt is 16 bytes and the hash 32, with a count of 200000; the
// settings copy must equal what the registry holds.
TEST_F(PasswordStoreTest, StoresASaltedHashNeverThePassword) {
    store_.setPassword(QStringLiteral("Secret"));
    const QByteArray stored = storedValue();
    EXPECT_EQ(stored, settings_.Password);
    const QList<QByteArray> fields = stored.split('$');
    ASSERT_EQ(fields.size(), 4);
    EXPECT_EQ(fields[0], "pbkdf2-sha256");
    EXPECT_EQ(fields[1], "200000");
    EXPECT_EQ(QByteArray::fromBase64(fields[2]).size(), 16);
    EXPECT_EQ(QByteArray::fromBase64(fields[3]).size(), 32);
    EXPECT_FALSE(stored.contains("Secret"));

    // As the next start reads it.
    AppSettings restarted;
    restarted.Password = stored;
    EXPECT_TRUE(PasswordStore(restarted, registry_).matches(QStringLiteral("Secret")));
}

// A fresh salt at each write also changes the hash, yet the store still matches the same password.
TEST_F(PasswordStoreTest, TheSamePasswordIsSaltedAfreshAtEveryWrite) {
    store_.setPassword(QStringLiteral("Secret"));
    const QList<QByteArray> first = storedValue().split('$');
    store_.setPassword(QStringLiteral("Secret"));
    const QList<QByteArray> second = storedValue().split('$');
    ASSERT_EQ(first.size(), 4);
    ASSERT_EQ(second.size(), 4);
    EXPECT_NE(first[2], second[2]);
    EXPECT_NE(first[3], second[3]);
    EXPECT_TRUE(store_.matches(QStringLiteral("Secret")));
}

// The marker is stored exactly as written, not hashed, and setting a password afterwards leaves
// the Off state.
TEST_F(PasswordStoreTest, TurningOffWritesTheMarkerAsItIs) {
    store_.turnOff();
    EXPECT_TRUE(store_.noPasswordInUse());
    EXPECT_EQ(storedValue(), QByteArray("<//vexril\\\\>"));
    EXPECT_EQ(store_.state(), PasswordState::Off);

    store_.setPassword(QStringLiteral("Secret"));
    EXPECT_FALSE(store_.noPasswordInUse());
    EXPECT_EQ(store_.state(), PasswordState::Set);
}

// A raw CP1251 password in the settings is compared exactly; setPassword then replaces it with a
// hash record.
TEST_F(PasswordStoreTest, PasswordStoredByAnEarlierVersionIsAcceptedThenReplacedByAHash) {
    settings_.Password = Cp1251(u"Пароль");
    EXPECT_TRUE(store_.matches(QStringLiteral("Пароль")));
    EXPECT_FALSE(store_.matches(QStringLiteral("пароль")));
    EXPECT_FALSE(store_.matches(QStringLiteral("Пароль!")));

    store_.setPassword(QStringLiteral("Пароль"));
    EXPECT_TRUE(storedValue().startsWith("pbkdf2-sha256$"));
    EXPECT_FALSE(storedValue().contains(Cp1251(u"Пароль")));
    EXPECT_TRUE(store_.matches(QStringLiteral("Пароль")));
}

TEST_F(PasswordStoreTest, RecordMadeElsewhereIsVerifiedWithItsOwnSaltAndCount) {
    settings_.Password = knownRecord();
    EXPECT_TRUE(store_.matches(QStringLiteral("password")));
    EXPECT_FALSE(store_.matches(QStringLiteral("Password")));
    // Same salt and hash with one more iteration must fail, which shows the stored count is used.
    settings_.Password = knownRecord("4097");
    EXPECT_FALSE(store_.matches(QStringLiteral("password")));
}

// A damaged record, or one that would keep the prompt busy for hours, is a wrong password.
TEST_F(PasswordStoreTest, MalformedOrAbsurdRecordsMatchNothing) {
    // Zero, oversized, overflowing, signed or padded counts, an empty count, an empty or
    // non-base64 salt, a cut-off hash, an extra field and a missing hash; typing the record itself
    // must not match either.
    const QByteArray records[] = {
        knownRecord("0"),
        // The right hash for this count: only the bound refuses it.
        knownRecord("1000001", kKnownSalt, "LTtoDeAA/5AZnMMORy+TVqSAsVh7+EBoPCrsOdtoZuI="),
        knownRecord("2147483647"),
        knownRecord("99999999999999999999"),
        knownRecord("-4096"),
        knownRecord("+4096"),
        knownRecord(" 4096"),
        knownRecord(""),
        knownRecord("4096", ""),
        knownRecord("4096", "!!!!"),
        knownRecord("4096", kKnownSalt, "xeR41ZKIyEGqUw22hFxMjZYok6ABzk4RpJY4c6qY"),
        knownRecord() + "$",
        "pbkdf2-sha256$4096$" + QByteArray(kKnownSalt),
    };
    for (const QByteArray& record : records) {
        settings_.Password = record;
        EXPECT_FALSE(store_.matches(QStringLiteral("password"))) << record.toStdString();
        EXPECT_FALSE(store_.matches(QString::fromLatin1(record))) << record.toStdString();
    }
}

TEST_F(PasswordStoreTest, RefusedWriteLeavesTheNewPasswordInEffectForTheRun) {
    // The folder does not exist, so the write fails; the store still matches the new password, and
    // the registry stays empty.
    const RegistryFile unwritable(folder_.path("missing/folder/registry.reg"));
    settings_.Password = kPasswordOffMarker;
    PasswordStore store(settings_, unwritable);
    store.setPassword(QStringLiteral("Secret"));
    EXPECT_TRUE(store.matches(QStringLiteral("Secret")));
    EXPECT_TRUE(unwritable.readKey().isEmpty());
}

}  // namespace
}  // namespace quilmar
