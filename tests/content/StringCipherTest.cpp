/*
 * Checks EncipherString and DecipherString, which turn bytes into base64 cipher text and back. The
 * cipher text has exactly as many bytes as the plain text before base64, every call starts from
 * the same state, and deciphering accepts any input, using only complete groups of four
 * characters. Known answers are checked only when the build uses the default pass phrase.
 */
#include "content/StringCipher.h"

#include "base/Cp1251.h"
#include "content/CipherPassphrase.h"

#include <gtest/gtest.h>
#include <openssl/blowfish.h>
#include <openssl/evp.h>

#include <cstring>
#include <random>

namespace quilmar {
namespace {

constexpr char kDefaultPassphrase[] = "Tq8Vn3Lx6Rw1Hz9Pk4Md7Gc2Js5Fb0Ye";

// Files written by any installation with the default phrase must stay readable here, so the
// known answers (from an independent implementation) hold for that phrase only.
class StringCipherKnownAnswers : public ::testing::Test {
protected:
    // The known answers hold for the default phrase alone, so a build with another phrase skips
    // these tests.
    void SetUp() override {
        if (std::strcmp(kCipherPassphrase, kDefaultPassphrase) != 0) {
            GTEST_SKIP() << "built with a pass phrase of its own";
        }
    }
};

TEST_F(StringCipherKnownAnswers, InitialVectorIsTheEncryptedZeroBlock) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int digestLength = 0;
    // Derives the initial vector independently: the SHA-1 digest of the phrase (20 bytes) keys
    // Blowfish, which enciphers one all-zero eight-byte block.
    ASSERT_EQ(EVP_Digest(kDefaultPassphrase, std::strlen(kDefaultPassphrase), digest, &digestLength,
                         EVP_sha1(), nullptr),
              1);
    ASSERT_EQ(digestLength, 20u);
    BF_KEY key;
    BF_set_key(&key, static_cast<int>(digestLength), digest);
    unsigned char zeroBlock[8] = {};
    unsigned char initialVector[8];
    BF_ecb_encrypt(zeroBlock, initialVector, &key, BF_ENCRYPT);
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(initialVector), 8).toHex(),
              QByteArray("d82f9b0ec92f9560"));
}

TEST_F(StringCipherKnownAnswers, EnciphersLikeTheIndependentImplementation) {
    EXPECT_EQ(EncipherString("a"), QByteArray("+w=="));
    EXPECT_EQ(EncipherString(Cp1251(u"[Простой тест]")), QByteArray("wZZ6P80Etl6kJmG+H0E="));
    EXPECT_EQ(DecipherString("wZZ6P80Etl6kJmG+H0E="), Cp1251(u"[Простой тест]"));
}

TEST(StringCipherTest, EmptyTextStaysEmpty) {
    EXPECT_EQ(EncipherString(""), QByteArray());
    EXPECT_EQ(DecipherString(""), QByteArray());
}

TEST(StringCipherTest, EveryByteValueRoundTrips) {
    QByteArray allBytes;
    for (int value = 0; value < 256; ++value) {
        const QByteArray single(1, static_cast<char>(value));
        EXPECT_EQ(DecipherString(EncipherString(single)), single) << value;
        allBytes.append(single);
    }
    EXPECT_EQ(DecipherString(EncipherString(allBytes)), allBytes);
}

TEST(StringCipherTest, CipherTextIsPaddedBase64OfTheStatedLength) {
    for (int length = 1; length <= 12; ++length) {
        const QByteArray cipherText = EncipherString(QByteArray(length, '\x7F'));
        // For length 4 the cipher text is 4 * 2 = 8 characters and (3 - 1) % 3 = 2 padding
        // characters, so it ends with "==".
        EXPECT_EQ(cipherText.size(), 4 * ((length + 2) / 3)) << length;
        const int padding = (3 - length % 3) % 3;
        EXPECT_EQ(cipherText.endsWith("=="), padding == 2) << length;
        EXPECT_EQ(cipherText.endsWith("="), padding >= 1) << length;
        for (const char character : cipherText) {
            EXPECT_TRUE(std::isalnum(static_cast<unsigned char>(character)) || character == '+' ||
                        character == '/' || character == '=');
        }
    }
}

TEST(StringCipherTest, EachCallStartsAfresh) {
    const QByteArray line = Cp1251(u"{single}Столица Франции?");
    const QByteArray first = EncipherString(line);
    // A call between the two encipherings must not change the second result, since no state is
    // carried from call to call.
    EncipherString("something else in between");
    EXPECT_EQ(EncipherString(line), first);
    // A prefix enciphers to a prefix of the bytes: the feedback restarts with every call.
    EXPECT_EQ(DecipherString(EncipherString("ab")), QByteArray("ab"));
}

TEST(StringCipherTest, OnlyCompleteGroupsOfFourAreDeciphered) {
    const QByteArray cipherText = EncipherString("abcdef");  // 8 characters, no padding
    ASSERT_EQ(cipherText.size(), 8);
    // "abcdef" is six bytes, eight characters; the trailing "xyz" is an incomplete group and is
    // ignored, and the first seven characters keep only one full group, the first three bytes.
    EXPECT_EQ(DecipherString(cipherText + "xyz"), QByteArray("abcdef"));
    EXPECT_EQ(DecipherString(cipherText.left(7)), QByteArray("abc"));
    EXPECT_EQ(DecipherString("abc"), QByteArray());
}

TEST(StringCipherTest, AnyBytesDecipherWithoutFailing) {
    std::mt19937 generator(7);
    std::uniform_int_distribution<int> byteValue(0, 255);
    for (int length = 0; length < 300; ++length) {
        QByteArray garbage(length, '\0');
        for (char& byte : garbage) {
            byte = static_cast<char>(byteValue(generator));
        }
        const QByteArray plain = DecipherString(garbage);
        // Each complete group yields between one and three bytes, so the output length stays
        // between length / 4 and length / 4 * 3.
        EXPECT_LE(plain.size(), length / 4 * 3) << length;
        EXPECT_GE(plain.size(), length / 4) << length;
    }
    EXPECT_EQ(DecipherString("====").size(), 1);
    EXPECT_EQ(DecipherString(QByteArray("\0\0\0\0", 4)).size(), 3);
}

}  // namespace
}  // namespace quilmar
