/*
 * Reads and writes decimal numbers that use a comma as the separator. ParseDecimalComma checks the
 * text's shape, rewrites it with a point and requires from_chars to consume all of it.
 * FormatDecimalComma rounds to 15 significant digits through scientific to_chars, then chooses
 * fixed or E notation from the exponent of the first digit.
 */
#include "testing/DecimalNumber.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

namespace quilmar {
namespace {

constexpr int kSignificantDigits = 15;
constexpr int kSmallestFixedExponent = -5;

bool isDigit(char byte) { return byte >= '0' && byte <= '9'; }

// Digits with at most one comma among them and at least one digit.
bool isDecimalBody(const QByteArray& body) {
    int commas = 0;
    int digits = 0;
    for (const char byte : body) {
        if (byte == ',') {
            ++commas;
        } else if (isDigit(byte)) {
            ++digits;
        } else {
            return false;
        }
    }
    // Empty texts, a lone comma and more than one comma fail: ",5" and "5," pass, while "" and
    // "1,2,3" do not.
    return commas <= 1 && digits > 0;
}

struct DecimalDigits {
    bool negative = false;
    QByteArray digits;  // significant digits without trailing zeros, at least one
    int exponent = 0;   // of the first digit
};

// Rounds to 15 significant digits; the decimal point is placed by the caller.
DecimalDigits significantDigits(double value) {
    char buffer[64];
    // Precision 14 after the point gives 15 significant digits: 1234.5 becomes
    // "1.23450000000000e+03", which yields the digits "12345" after trimming and the exponent 3.
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value,
                                            std::chars_format::scientific, kSignificantDigits - 1);
    const QByteArray text(buffer, error == std::errc() ? end - buffer : 0);
    DecimalDigits result;
    result.negative = text.startsWith('-');
    const QByteArray unsignedText = result.negative ? text.mid(1) : text;
    const qsizetype exponentMark = unsignedText.indexOf('e');
    result.digits = unsignedText.left(exponentMark).replace(".", "");
    result.exponent = std::atoi(unsignedText.constData() + exponentMark + 1);
    // At least one digit is kept, which both notations rely on.
    while (result.digits.size() > 1 && result.digits.endsWith('0')) {
        result.digits.chop(1);
    }
    return result;
}

QByteArray fixedNotation(const DecimalDigits& number) {
    QByteArray text;
    if (number.exponent < 0) {
        // Negative exponents get leading zeros: digits "15" with exponent -3 give "0,0015".
        text = "0," + QByteArray(-number.exponent - 1, '0') + number.digits;
    } else if (number.digits.size() <= number.exponent + 1) {
        // Whole numbers are padded with zeros: "15" with exponent 3 gives "1500". Otherwise the
        // comma is placed inside the digits: "12345" with exponent 3 gives "1234,5".
        text = number.digits + QByteArray(number.exponent + 1 - number.digits.size(), '0');
    } else {
        text =
            number.digits.left(number.exponent + 1) + ',' + number.digits.mid(number.exponent + 1);
    }
    return number.negative ? '-' + text : text;
}

QByteArray scientificNotation(const DecimalDigits& number) {
    // Digits "15" with exponent 20 give "1,5E20".
    QByteArray mantissa = number.digits.left(1);
    if (number.digits.size() > 1) {
        mantissa += ',' + number.digits.mid(1);
    }
    const QByteArray text = mantissa + 'E' + QByteArray::number(number.exponent);
    return number.negative ? '-' + text : text;
}

}  // namespace

std::optional<double> ParseDecimalComma(const QByteArray& text) {
    const QByteArray body = text.startsWith('-') ? text.mid(1) : text;
    if (!isDecimalBody(body)) {
        return std::nullopt;
    }
    QByteArray pointed = text;
    pointed.replace(',', '.');
    // A trailing comma is dropped and a leading one gets a zero before it, so "5," reads as 5 and
    // "-,5" as -0.5.
    if (pointed.endsWith('.')) {
        pointed.chop(1);
    }
    if (pointed.startsWith('.') || pointed.startsWith("-.")) {
        pointed.insert(pointed.indexOf('.'), '0');
    }
    double value = 0;
    const auto [end, error] =
        std::from_chars(pointed.constData(), pointed.constData() + pointed.size(), value);
    // The whole text must be read, so trailing bytes from_chars does not take make the text no
    // number.
    if (error != std::errc() || end != pointed.constData() + pointed.size()) {
        return std::nullopt;
    }
    return value;
}

QByteArray FormatDecimalComma(double value) {
    // Zero and non-finite values give "0".
    if (value == 0 || !std::isfinite(value)) {
        return "0";
    }
    const DecimalDigits number = significantDigits(value);
    // Fixed notation covers exponents from -5 to 14: 1e-5 gives "0,00001", while 1e15 gives
    // "1E15".
    const bool fixed =
        number.exponent < kSignificantDigits && number.exponent >= kSmallestFixedExponent;
    return fixed ? fixedNotation(number) : scientificNotation(number);
}

}  // namespace quilmar
