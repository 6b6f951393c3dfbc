/*
 * Tests the code page 1251 conversions: all 256 bytes must round-trip through FromCp1251 and both
 * encoders, sample bytes must map to fixed characters both ways, and a character the page lacks
 * becomes '?' in ToCp1251 while ToCp1251Exact returns no value.
 */
#include "base/Cp1251.h"

#include <gtest/gtest.h>

namespace quilmar {
namespace {

TEST(Cp1251Test, EveryByteSurvivesTheRoundTrip) {
    QByteArray allBytes;
    for (int value = 0; value < 256; ++value) {
        allBytes.append(static_cast<char>(value));
    }
    // A byte whose decoded character encodes back to a different byte would break this equality,
    // so the mapping must be one-to-one over the whole page.
    EXPECT_EQ(ToCp1251(FromCp1251(allBytes)), allBytes);
    EXPECT_EQ(ToCp1251Exact(FromCp1251(allBytes)), allBytes);
}

TEST(Cp1251Test, LettersMapToTheirCodePoints) {
    struct Case {
        unsigned char byte;
        char16_t character;
    };
    const Case cases[] = {
        {'A', u'A'},  {0xC0, u'А'}, {0xDF, u'Я'}, {0xE0, u'а'}, {0xFF, u'я'},
        {0xA8, u'Ё'}, {0xB8, u'ё'}, {0x88, u'€'}, {0xB9, u'№'}, {0xAB, u'«'},
    };
    for (const Case& testCase : cases) {
        const QByteArray byte(1, static_cast<char>(testCase.byte));
        EXPECT_EQ(FromCp1251(byte), QString(QChar(testCase.character))) << int(testCase.byte);
        EXPECT_EQ(ToCp1251(QString(QChar(testCase.character))), byte) << int(testCase.byte);
    }
}

TEST(Cp1251Test, CharactersOutsideTheCodePageBecomeQuestionMarksOrAreRefused) {
    const QString text = QStringLiteral(u"ж中x😀");
    // The emoji is two UTF-16 units yet gives a single '?', unlike the lone halves below, which
    // give one each.
    EXPECT_EQ(ToCp1251(text), QByteArray("\xE6?x?"));
    EXPECT_FALSE(ToCp1251Exact(text).has_value());
    // Halves of a pair that stand alone are each one character the code page lacks.
    const char16_t loneHalves[] = {0xD83D, u'x', 0xDE00, 0};
    EXPECT_EQ(ToCp1251(QStringView(loneHalves)), QByteArray("?x?"));
}

TEST(Cp1251Test, ProgramLiteralsConvert) {
    EXPECT_EQ(Cp1251(u"<без имени>"), QByteArray("<\xE1\xE5\xE7 \xE8\xEC\xE5\xED\xE8>"));
}

}  // namespace
}  // namespace quilmar
