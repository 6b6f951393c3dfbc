/*
 * Checks the two comma-decimal helpers against fixed tables. One table feeds text to the parser
 * and expects a value or nullopt; the other feeds doubles to the formatter and expects exact
 * bytes. Each row's input is streamed with its failure, so a mismatch names the row.
 */
#include "testing/DecimalNumber.h"

#include <gtest/gtest.h>

namespace quilmar {
namespace {

TEST(DecimalNumberTest, ReadsCommaDecimalsOnly) {
    struct Case {
        QByteArray text;
        std::optional<double> expected;
    };
    // The parser takes an optional leading minus, digits and at most one comma, with digits on at
    // least one side. Dots, exponents, plus signs, spaces and misplaced minus signs all give
    // nullopt.
    const Case cases[] = {
        {"7", 7.0},
        {"007", 7.0},
        {"1,50", 1.5},
        {"-2,25", -2.25},
        {",5", 0.5},
        {"5,", 5.0},
        {"-,5", -0.5},
        {"0", 0.0},
        {"", std::nullopt},
        {",", std::nullopt},
        {"-", std::nullopt},
        {"1,2,3", std::nullopt},
        {"5-3", std::nullopt},
        {"--5", std::nullopt},
        {"7.5", std::nullopt},
        {" 5", std::nullopt},
        {"1e5", std::nullopt},
        {"+5", std::nullopt},
    };
    for (const Case& testCase : cases) {
        EXPECT_EQ(ParseDecimalComma(testCase.text), testCase.expected) << testCase.text.constData();
    }
}

TEST(DecimalNumberTest, WritesTheShortestGeneralForm) {
    struct Case {
        double value;
        QByteArray expected;
    };
    // The formatter keeps fifteen significant digits: 1/3 stops at the fifteenth digit and
    // 999999999999999.9 rounds up to 1E15. Negative zero prints as 0. The exponent form starts at
    // 1E-6 going down and at 1E15 going up.
    const Case cases[] = {
        {7, "7"},
        {1.5, "1,5"},
        {7.5, "7,5"},
        {-2.25, "-2,25"},
        {0, "0"},
        {-0.0, "0"},
        {100, "100"},
        {0.1, "0,1"},
        {0.00001, "0,00001"},
        {0.000001, "1E-6"},
        {0.0000015, "1,5E-6"},
        {123456789012345, "123456789012345"},
        {1e15, "1E15"},
        {1.5e20, "1,5E20"},
        {1.0 / 3, "0,333333333333333"},
        {2.0 / 3, "0,666666666666667"},
        {999999999999999.9, "1E15"},
        {10.01, "10,01"},
    };
    for (const Case& testCase : cases) {
        EXPECT_EQ(FormatDecimalComma(testCase.value), testCase.expected) << testCase.value;
    }
}

}  // namespace
}  // namespace quilmar
