/*
 * Keeps the access password in the Password setting as one of three things: a marker, a salted
 * PBKDF2-HMAC-SHA256 record, or a plain password from earlier versions. It also answers which
 * windows must ask for the password. Setting a password derives a hash from a fresh random salt
 * and writes the text record. Checking parses the record with bounds on every field, derives again
 * with the stored salt and count, and compares in constant time. Every write goes to the in-memory
 * settings first and then to the registry file. enterOptions and turnOff raise noPasswordInUse_,
 * and setPassword clears it.
 */
#include "settings/PasswordStore.h"

#include "base/Cp1251.h"
#include "settings/AppSettings.h"
#include "settings/RegistryFile.h"
#include "settings/SettingsStore.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <algorithm>
#include <optional>

namespace quilmar {
namespace {

constexpr char kScheme[] = "pbkdf2-sha256";
constexpr char kSeparator = '$';
// Only new records use this count; checking uses the count stored in the record, so older records
// keep working after it changes.
constexpr int kIterations = 200000;
// Leaves room for a stronger count later; a stored count beyond it would stall the prompt
// for minutes, so such a record is refused instead of being worked through.
constexpr int kMaxIterations = 1000000;
// Seven digits reach at most 9999999, which fits an int, so toInt cannot overflow; the 1000000
// ceiling is checked after conversion.
constexpr int kMaxIterationDigits = 7;
constexpr int kSaltBytes = 16;
// New salts are 16 bytes, but a stored salt of up to 64 bytes is accepted.
constexpr int kMaxSaltBytes = 64;
constexpr int kHashBytes = 32;

// The three decoded fields of a stored record after every bound has been checked.
struct PasswordHash {
    int iterations = 0;
    QByteArray salt;
    QByteArray hash;
};

const unsigned char* bytes(const QByteArray& data) {
    return reinterpret_cast<const unsigned char*>(data.constData());
}

unsigned char* bytes(QByteArray& data) { return reinterpret_cast<unsigned char*>(data.data()); }

// UTF-8, unlike the program's single-byte texts, keeps every character that can be typed.
QByteArray derive(const QString& password, const QByteArray& salt, int iterations) {
    const QByteArray text = password.toUtf8();
    // Left uninitialised because PBKDF2 writes all kHashBytes bytes, and any failure ends the
    // program below.
    QByteArray hash(kHashBytes, Qt::Uninitialized);
    const bool derived = PKCS5_PBKDF2_HMAC(text.constData(), static_cast<int>(text.size()),
                                           bytes(salt), static_cast<int>(salt.size()), iterations,
                                           EVP_sha256(), kHashBytes, bytes(hash)) == 1;
    // qFatal ends the program, so no caller ever receives an unfilled hash.
    if (!derived) {
        qFatal("PBKDF2 with SHA-256 is not available from the crypto library.");
    }
    return hash;
}

QByteArray freshSalt() {
    QByteArray salt(kSaltBytes, Qt::Uninitialized);
    if (RAND_bytes(bytes(salt), kSaltBytes) != 1) {
        qFatal("The crypto library has no random source for a password salt.");
    }
    return salt;
}

// For example "pbkdf2-sha256$200000$" followed by 24 Base64 characters for the 16-byte salt, a
// '$', and 44 for the 32-byte hash.
QByteArray passwordRecord(const QString& password) {
    const QByteArray salt = freshSalt();
    return QByteArray(kScheme) + kSeparator + QByteArray::number(kIterations) + kSeparator +
           salt.toBase64() + kSeparator + derive(password, salt, kIterations).toBase64();
}

// The prefix alone decides whether matches() checks a record or a plain password.
bool isPasswordRecord(const QByteArray& storedText) {
    return storedText.startsWith(QByteArray(kScheme) + kSeparator);
}

// Digits only, and few of them, so that no conversion can overflow.
std::optional<int> iterationCount(const QByteArray& text) {
    const bool digitsOnly =
        std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
    // The empty test is needed because all_of is true on an empty range. "0200000" passes as
    // 200000, while "0" fails the range check below.
    if (text.isEmpty() || text.size() > kMaxIterationDigits || !digitsOnly) {
        return std::nullopt;
    }
    const int count = text.toInt();
    if (count < 1 || count > kMaxIterations) {
        return std::nullopt;
    }
    return count;
}

std::optional<QByteArray> base64Field(const QByteArray& text) {
    QByteArray::FromBase64Result decoded =
        QByteArray::fromBase64Encoding(text, QByteArray::AbortOnBase64DecodingErrors);
    // With AbortOnBase64DecodingErrors any character outside Base64 makes the result false instead
    // of being skipped.
    if (!decoded) {
        return std::nullopt;
    }
    return std::move(decoded.decoded);
}

std::optional<PasswordHash> parsePasswordRecord(const QByteArray& storedText) {
    // Base64 never contains '$', so a well-formed record splits into exactly four fields; any
    // extra '$' gives more fields and is refused.
    const QList<QByteArray> fields = storedText.split(kSeparator);
    if (fields.size() != 4 || fields[0] != kScheme) {
        return std::nullopt;
    }
    const std::optional<int> iterations = iterationCount(fields[1]);
    const std::optional<QByteArray> salt = base64Field(fields[2]);
    const std::optional<QByteArray> hash = base64Field(fields[3]);
    // An empty salt, one over 64 bytes, or a hash of any length but 32 makes the record unusable.
    if (!iterations || !salt || !hash || salt->isEmpty() || salt->size() > kMaxSaltBytes ||
        hash->size() != kHashBytes) {
        return std::nullopt;
    }
    return PasswordHash{*iterations, *salt, *hash};
}

// The time taken must not tell how much of a guess was right.
bool equalInConstantTime(const QByteArray& left, const QByteArray& right) {
    // A length difference returns at once; otherwise CRYPTO_memcmp reads every byte whatever their
    // content.
    return left.size() == right.size() &&
           CRYPTO_memcmp(left.constData(), right.constData(), left.size()) == 0;
}

bool recordMatches(const QByteArray& storedText, const QString& typed) {
    const std::optional<PasswordHash> record = parsePasswordRecord(storedText);
    // A record that fails to parse matches nothing typed.
    return record &&
           equalInConstantTime(derive(typed, record->salt, record->iterations), record->hash);
}

// Earlier versions stored the password itself, as Windows-1251 text.
bool plainPasswordMatches(const QByteArray& storedText, const QString& typed) {
    // When ToCp1251Exact gives no text, the typed password cannot equal the stored bytes and the
    // check fails.
    const std::optional<QByteArray> text = ToCp1251Exact(typed);
    return text && equalInConstantTime(*text, storedText);
}

}  // namespace

PasswordStore::PasswordStore(AppSettings& settings, const RegistryFile& registry)
    : settings_(settings), registry_(registry) {}

PasswordState PasswordStore::state() const {
    // Only the two markers are recognised; any other stored text, record or plain, counts as Set.
    if (settings_.Password == kFirstRunMarker) {
        return PasswordState::NotChosen;
    }
    if (settings_.Password == kPasswordOffMarker) {
        return PasswordState::Off;
    }
    return PasswordState::Set;
}

bool PasswordStore::matches(const QString& typed) const {
    // This keeps marker text from ever being compared as a plain password.
    if (state() != PasswordState::Set) {
        return false;
    }
    return isPasswordRecord(settings_.Password) ? recordMatches(settings_.Password, typed)
                                                : plainPasswordMatches(settings_.Password, typed);
}

OptionsEntry PasswordStore::enterOptions() {
    switch (state()) {
        case PasswordState::Off:
            // The options open directly, and the "no password" boxes start checked.
            noPasswordInUse_ = true;
            return OptionsEntry::OptionsWindow;
        case PasswordState::NotChosen:
            return OptionsEntry::SetupPassword;
        case PasswordState::Set:
            break;
    }
    // Reached only from Set, through the break above.
    return OptionsEntry::AccessPrompt;
}

bool PasswordStore::editorMustAsk(bool editorAccessGranted) const {
    // A granted editor access skips the prompt even when a password is set.
    return !editorAccessGranted && state() == PasswordState::Set;
}

void PasswordStore::setPassword(const QString& password) {
    noPasswordInUse_ = false;
    // Always writes a fresh record with a new salt, so a plain password from an earlier version is
    // replaced here.
    store(passwordRecord(password));
}

void PasswordStore::turnOff() {
    noPasswordInUse_ = true;
    store(kPasswordOffMarker);
}

// The settings change before the registry write, so the new value holds for the run whatever the
// write does.
void PasswordStore::store(const QByteArray& storedText) {
    settings_.Password = storedText;
    registry_.writeStrings({StoredPasswordValue(storedText)});
}

}  // namespace quilmar
