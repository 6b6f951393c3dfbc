#include "content/StringCipher.h"

#include "content/CipherPassphrase.h"

#include <openssl/blowfish.h>
#include <openssl/crypto.h>
#include <openssl/evp.h>

#include <array>
#include <cstdint>
#include <cstring>

namespace quilmar {
namespace {

constexpr char kBase64Alphabet[] =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr char kPadding = '=';

// Blowfish keyed with the SHA-1 digest of the pass phrase, and the initial vector (the
// encryption of a zero block). Built once: the key schedule costs 521 block encryptions,
// far more than a typical line.
class KeyedBlowfish {
public:
    KeyedBlowfish() {
        std::array<unsigned char, EVP_MAX_MD_SIZE> digest{};
        unsigned int digestLength = 0;
        const bool hashed = EVP_Digest(kCipherPassphrase, std::strlen(kCipherPassphrase),
                                       digest.data(), &digestLength, EVP_sha1(), nullptr) == 1;
        if (!hashed) {
            qFatal("SHA-1 is not available from the crypto library.");
        }
        BF_set_key(&key_, static_cast<int>(digestLength), digest.data());
        OPENSSL_cleanse(digest.data(), digest.size());
        initialVector_ = encryptBlock(0);
    }

    // The register is kept as a 64-bit number whose most significant byte is the first
    // byte of the block: Blowfish reads a block as two big-endian 32-bit words.
    std::uint64_t encryptBlock(std::uint64_t block) const {
        BF_LONG words[2] = {static_cast<BF_LONG>(block >> 32),
                            static_cast<BF_LONG>(block & 0xFFFFFFFFu)};
        BF_encrypt(words, &key_);
        return (static_cast<std::uint64_t>(words[0]) << 32) | words[1];
    }

    std::uint64_t initialVector() const { return initialVector_; }

private:
    BF_KEY key_{};
    std::uint64_t initialVector_ = 0;
};

const KeyedBlowfish& cipher() {
    static const KeyedBlowfish instance;
    return instance;
}

// CFB with 8-bit feedback: each byte is XORed with the first byte of the encrypted
// register, then the cipher byte is shifted into the register.
enum class Direction { Encipher, Decipher };

template <Direction direction>
void applyCfb8(char* bytes, qsizetype count) {
    const KeyedBlowfish& blowfish = cipher();
    std::uint64_t feedback = blowfish.initialVector();
    for (qsizetype index = 0; index < count; ++index) {
        const auto keystream = static_cast<unsigned char>(blowfish.encryptBlock(feedback) >> 56);
        const auto input = static_cast<unsigned char>(bytes[index]);
        const auto output = static_cast<unsigned char>(input ^ keystream);
        const unsigned char cipherByte = direction == Direction::Encipher ? output : input;
        feedback = (feedback << 8) | cipherByte;
        bytes[index] = static_cast<char>(output);
    }
}

QByteArray encodeBase64(const QByteArray& bytes) {
    QByteArray text;
    text.reserve((bytes.size() + 2) / 3 * 4);
    const auto byteAt = [&bytes](qsizetype index) -> std::uint32_t {
        return index < bytes.size() ? static_cast<unsigned char>(bytes[index]) : 0;
    };
    for (qsizetype index = 0; index < bytes.size(); index += 3) {
        const std::uint32_t group =
            (byteAt(index) << 16) | (byteAt(index + 1) << 8) | byteAt(index + 2);
        const qsizetype present = std::min<qsizetype>(3, bytes.size() - index);
        text.append(kBase64Alphabet[(group >> 18) & 0x3F]);
        text.append(kBase64Alphabet[(group >> 12) & 0x3F]);
        text.append(present > 1 ? kBase64Alphabet[(group >> 6) & 0x3F] : kPadding);
        text.append(present > 2 ? kBase64Alphabet[group & 0x3F] : kPadding);
    }
    return text;
}

using DecodeTable = std::array<std::uint8_t, 256>;

// Characters outside the alphabet decode as zero bits: the result is meaningless, as it
// would be for any text that is not cipher text, and no error is raised.
constexpr DecodeTable makeDecodeTable() {
    DecodeTable table{};
    for (std::uint8_t value = 0; value < 64; ++value) {
        table[static_cast<unsigned char>(kBase64Alphabet[value])] = value;
    }
    return table;
}

constexpr DecodeTable kDecodeTable = makeDecodeTable();

// Only whole groups of four characters count; a group ending in "=" gives two bytes and
// one ending in "==" gives one.
QByteArray decodeBase64(QByteArrayView text) {
    const qsizetype groups = text.size() / 4;
    QByteArray bytes(groups * 3, Qt::Uninitialized);
    char* out = bytes.data();
    const char* group = text.data();
    for (qsizetype index = 0; index < groups; ++index, group += 4) {
        std::uint32_t bits = 0;
        for (int position = 0; position < 4; ++position) {
            bits = (bits << 6) | kDecodeTable[static_cast<unsigned char>(group[position])];
        }
        const int byteCount = group[3] != kPadding ? 3 : group[2] != kPadding ? 2 : 1;
        const char decoded[3] = {static_cast<char>(bits >> 16), static_cast<char>(bits >> 8),
                                 static_cast<char>(bits)};
        std::memcpy(out, decoded, byteCount);
        out += byteCount;
    }
    bytes.truncate(out - bytes.constData());
    return bytes;
}

}  // namespace

QByteArray EncipherString(const QByteArray& plainText) {
    QByteArray bytes(plainText);
    applyCfb8<Direction::Encipher>(bytes.data(), bytes.size());
    return encodeBase64(bytes);
}

QByteArray DecipherString(QByteArrayView cipherText) {
    QByteArray bytes = decodeBase64(cipherText);
    applyCfb8<Direction::Decipher>(bytes.data(), bytes.size());
    return bytes;
}

}  // namespace quilmar
