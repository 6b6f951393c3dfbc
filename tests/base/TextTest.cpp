#include "base/Text.h"

#include <gtest/gtest.h>

namespace quilmar {
namespace {

TEST(TrimTest, RemovesEveryByteUpToSpaceAtBothEndsOnly) {
    struct Case {
        QByteArray input;
        QByteArray expected;
    };
    const Case cases[] = {
        {"", ""},
        {" \t\r\n\x01\x1F ", ""},
        {"  a b  ", "a b"},
        {QByteArray("\0x\0", 3), "x"},
        // Bytes above 0x7F are letters in Windows-1251 (0xA0 is a no-break space) and stay.
        {"\xC0\xE0", "\xC0\xE0"},
        {"\xA0 x \xA0", "\xA0 x \xA0"},
        {"\x7Fx", "\x7Fx"},
    };
    for (const Case& testCase : cases) {
        EXPECT_EQ(Trim(testCase.input), testCase.expected) << testCase.input.toHex().constData();
    }
}

TEST(FoldCaseTest, LowersLatinAndCyrillicLetters) {
    struct Case {
        QByteArray input;
        QByteArray expected;
    };
    const Case cases[] = {
        {"ABC xyz 09_[", "abc xyz 09_["},
        {"\xC0\xC1\xDF", "\xE0\xE1\xFF"},                  // АБЯ -> абя
        {"\xE0\xFF", "\xE0\xFF"},                          // already lower
        {"\xA8\xB8", "\xB8\xB8"},                          // Ё ё -> ё ё
        {"\xB2\xAF\xAA\xA5\xA1", "\xB3\xBF\xBA\xB4\xA2"},  // І Ї Є Ґ Ў
        {"\x80\x81\x8A\x8C\x8D\x8E\x8F\xA3\xBD", "\x90\x83\x9A\x9C\x9D\x9E\x9F\xBC\xBE"},
        {"\xD7\xF7\xAB\xB9", "\xF7\xF7\xAB\xB9"},  // Ч -> ч; « and № are no letters
    };
    for (const Case& testCase : cases) {
        EXPECT_EQ(FoldCase(testCase.input), testCase.expected)
            << testCase.input.toHex().constData();
    }
}

TEST(FoldCaseTest, EqualFoldedIgnoresLetterCaseOnly) {
    EXPECT_TRUE(EqualFolded("Skin", "SKIN"));
    EXPECT_TRUE(EqualFolded("\xC5\xEB\xEA\xE0", "\xE5\xCB\xCA\xC0"));  // Елка / еЛКА
    EXPECT_TRUE(EqualFolded("\xA8", "\xB8"));
    EXPECT_FALSE(EqualFolded("Skin", "Skins"));
    EXPECT_FALSE(EqualFolded("\xC5", "\xA8"));  // Е is not Ё
}

TEST(HtmlEscapeTest, EscapesTheFourMarkupCharactersOnly) {
    EXPECT_EQ(HtmlEscape("<b>\"A & B\"</b> 5<>10 '\xC0'"),
              QByteArray("&lt;b&gt;&quot;A &amp; B&quot;&lt;/b&gt; 5&lt;&gt;10 '\xC0'"));
    EXPECT_EQ(HtmlEscape(""), QByteArray());
}

}  // namespace
}  // namespace quilmar
