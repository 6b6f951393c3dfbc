#include "base/Lines.h"

#include <gtest/gtest.h>

namespace quilmar {
namespace {

TEST(SplitLinesTest, AcceptsEveryLineEnding) {
    struct Case {
        QByteArray text;
        QByteArrayList expected;
    };
    const Case cases[] = {
        {"", {}},
        {"a", {"a"}},
        {"a\r\nb\r\n", {"a", "b"}},
        {"a\r\nb", {"a", "b"}},
        {"a\nb\rc\r\nd", {"a", "b", "c", "d"}},
        {"\r\n\r\n", {"", ""}},
        {"a\r\n\r\nb", {"a", "", "b"}},
        {"a\n\rb", {"a", "", "b"}},  // LF then a lone CR: two breaks
        {"a\r", {"a"}},
        {"a\nb\nc\rd\re", {"a", "b", "c", "d", "e"}},  // several of each kind in turn
        {"\r\r\n\n", {"", "", ""}},
    };
    for (const Case& testCase : cases) {
        EXPECT_EQ(SplitLines(testCase.text), testCase.expected)
            << testCase.text.toHex().constData();
    }
}

// Breaks are looked for a block at a time; each kind of break, a CR LF split over two blocks
// among them, must be found wherever it falls.
TEST(SplitLinesTest, FindsBreaksWhereverTheyFallInALongText) {
    for (const char* ending : {"\r\n", "\n", "\r"}) {
        for (int length = 0; length < 40; ++length) {
            const QByteArray first(length, 'x');
            const QByteArray second(33 - length % 3, 'y');
            const QByteArray third(17, 'z');
            const QByteArray text = first + ending + second + ending + "\r\n" + third;
            EXPECT_EQ(SplitLines(text), QByteArrayList({first, second, "", third}))
                << text.toHex().constData();
        }
    }
}

TEST(JoinLinesCrLfTest, EndsEveryLineWithCrLf) {
    EXPECT_EQ(JoinLinesCrLf({}), QByteArray());
    EXPECT_EQ(JoinLinesCrLf({"a", "", "b"}), QByteArray("a\r\n\r\nb\r\n"));
    EXPECT_EQ(SplitLines(JoinLinesCrLf({"x", "", "y"})), QByteArrayList({"x", "", "y"}));
}

}  // namespace
}  // namespace quilmar
