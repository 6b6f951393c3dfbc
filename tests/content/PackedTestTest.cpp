/*
 * Checks the packed test format end to end: WritePackedTest lays out records after the "PQM\0"
 * signature, ReadPackedMarkup reads them back into markup lines, and SplitPackedMarkup breaks
 * stored text into lines. Each item is four length-prefixed records, text, image, attached text
 * and file, with marker strings for missing parts; item 1 holds the question count, item 2 the
 * enciphered title, item 3 the joined header, and each later item one question. Bad inputs are
 * made by cutting or patching a real file and must fail with one of two exact messages.
 */
#include "content/PackedTest.h"

#include "base/Cp1251.h"
#include "content/StringCipher.h"
#include "support/TempFolder.h"

#include <QFileInfo>
#include <QtEndian>

#include <gtest/gtest.h>

#include <string_view>
#include <utility>

namespace quilmar {
namespace {

using namespace std::string_view_literals;

// A read past the data or a bad length gives the first message; a count that is not plain digits
// gives the second.
const QString kOutOfBounds = QStringLiteral("Index Out Of Bounds");
const QString kBadCount = QStringLiteral("Неверное число вопросов в упакованном тесте");

// Builds bytes from a string_view so NULs inside the "..."sv literals are kept, where a const
// char* would stop at the first one.
QByteArray bytes(std::string_view text) {
    return QByteArray(text.data(), static_cast<qsizetype>(text.size()));
}

// Writes a packed file and fails the calling test if writing reports an error, returning empty
// bytes in that case.
QByteArray packed(const QByteArray& title, const QByteArrayList& header,
                  const QList<PackedQuestion>& questions) {
    QString error;
    const std::optional<QByteArray> file = WritePackedTest(title, header, questions, &error);
    EXPECT_TRUE(file.has_value()) << error.toStdString();
    return file.value_or(QByteArray());
}

struct MarkupRead {
    std::optional<QByteArrayList> lines;
    QString error;
};

// Opens the bytes and reads the markup, keeping both the optional lines and the error text for the
// caller to check.
MarkupRead readMarkup(const QByteArray& file) {
    RecordContainer container;
    EXPECT_TRUE(container.openBytes(file));
    MarkupRead read;
    read.lines = ReadPackedMarkup(container, &read.error);
    return read;
}

TEST(PackedTestTest, WritesTheExactLayout) {
    // The count in item 1 is stored as plain text while title, header and question text go through
    // EncipherString; a marker such as "<//noimage\\>" is 13 bytes, hence 0x0d. The question's
    // missing attached text is the notext marker, but its empty file is a zero length with no
    // bytes, not the nofile marker.
    const QByteArray expected =
        bytes("PQM\0"sv) +
        // item 1: the number of questions in plain digits
        bytes("\x01\0\0\0"sv) + "1" + bytes("\x0d\0\0\0"sv) + "<//noimage\\\\>" +
        bytes("\x0c\0\0\0"sv) + "<//notext\\\\>" + bytes("\x0c\0\0\0"sv) + "<//nofile\\\\>" +
        // item 2: the title
        bytes("\x04\0\0\0"sv) + EncipherString("T") + bytes("\x0d\0\0\0"sv) + "<//noimage\\\\>" +
        bytes("\x0c\0\0\0"sv) + "<//notext\\\\>" + bytes("\x0c\0\0\0"sv) + "<//nofile\\\\>" +
        // item 3: the header lines, joined
        bytes("\x10\0\0\0"sv) + EncipherString("H1<//br\\\\>H2") + bytes("\x0d\0\0\0"sv) +
        "<//noimage\\\\>" + bytes("\x0c\0\0\0"sv) + "<//notext\\\\>" + bytes("\x0c\0\0\0"sv) +
        "<//nofile\\\\>" +
        // item 4: the question, with a picture and an empty file
        bytes("\x04\0\0\0"sv) + EncipherString("Q") + bytes("\x03\0\0\0"sv) + "IMG" +
        bytes("\x0c\0\0\0"sv) + "<//notext\\\\>" + bytes("\0\0\0\0"sv);

    // The question's fields in order: markup lines, image bytes, attached text (nullopt for none)
    // and file bytes, present but empty.
    EXPECT_EQ(packed("T", {"H1", "H2"}, {{{"Q"}, QByteArray("IMG"), std::nullopt, QByteArray()}}),
              expected);
}

TEST(PackedTestTest, CountIsWrittenInDecimal) {
    RecordContainer container;
    // Twelve default questions must give the count text "12", not a single byte of value 12.
    ASSERT_TRUE(container.openBytes(packed("T", {}, QList<PackedQuestion>(12))));
    EXPECT_EQ(ReadItemText(container, 1).bytes, QByteArray("12"));
}

struct RoundTripCase {
    const char* name;
    QByteArray title;
    QByteArrayList header;
    QList<PackedQuestion> questions;
    QByteArrayList markup;
};

class PackedTestRoundTrip : public ::testing::TestWithParam<RoundTripCase> {};

TEST_P(PackedTestRoundTrip, ReadsBackTheMarkupLines) {
    const RoundTripCase& roundTrip = GetParam();
    const MarkupRead read =
        readMarkup(packed(roundTrip.title, roundTrip.header, roundTrip.questions));
    ASSERT_TRUE(read.lines.has_value()) << read.error.toStdString();
    EXPECT_EQ(*read.lines, roundTrip.markup);
}

// The title comes first, then the header lines, then each question's lines; leading spaces and
// empty lines are dropped, and CR, LF, VT and FF inside a stored line split it.
INSTANTIATE_TEST_SUITE_P(
    PackedTest, PackedTestRoundTrip,
    ::testing::Values(
        RoundTripCase{
            "NoQuestions", Cp1251(u"[Тест]"), {"#1", "#2"}, {}, {Cp1251(u"[Тест]"), "#1", "#2"}},
        RoundTripCase{"EmptyHeader", "[T]", {}, {{{"?q"}}}, {"[T]", "?q"}},
        RoundTripCase{"Questions",
                      "[T]",
                      {"#h"},
                      {{{Cp1251(u"?Вопрос 1"), "+yes", "-no"}, QByteArray("png")},
                       {{"?q2", "+a"}, std::nullopt, QByteArray("txt"), QByteArray("bin")}},
                      {"[T]", "#h", Cp1251(u"?Вопрос 1"), "+yes", "-no", "?q2", "+a"}},
        RoundTripCase{"IndentsAndEmptyLinesGo",
                      "  [T]",
                      {"", "   #h  x"},
                      {{{"?q", "", "    +a", "  ", "\t-b"}}},
                      {"[T]", "#h  x", "?q", "+a", "\t-b"}},
        RoundTripCase{"LineBreaksInsideLines",
                      "[T]\r\n  second",
                      {"a\vb\fc"},
                      {},
                      {"[T]", "second", "a", "b", "c"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PackedTestTest, AttachmentsReadBackWithTheirItem) {
    const QByteArray file = packed("[T]", {},
                                   {{{"?q1"}, QByteArray("PNG"), std::nullopt, QByteArray("BIN")},
                                    {{"?q2"}, std::nullopt, QByteArray("TXT")}});
    RecordContainer container;
    ASSERT_TRUE(container.openBytes(file));
    test::TempFolder folder;
    const struct {
        qsizetype item;
        AttachmentPart part;
        std::optional<QByteArray> content;  // empty when absent
    } cases[] = {
        {4, AttachmentPart::Image, "PNG"},        {4, AttachmentPart::Text, std::nullopt},
        {4, AttachmentPart::File, "BIN"},         {5, AttachmentPart::Image, std::nullopt},
        {5, AttachmentPart::Text, "TXT"},         {5, AttachmentPart::File, std::nullopt},
        {1, AttachmentPart::Image, std::nullopt},
    };
    // Items 4 and 5 are the two questions; each part is extracted to its own file named item-part,
    // and a missing part, or an image asked of the count item, reports Absent.
    for (const auto& [item, part, content] : cases) {
        const QString target = folder.path(QStringLiteral("%1-%2").arg(item).arg(int(part)));
        const ExtractResult result = ExtractAttachment(container, item, part, target);
        if (content) {
            EXPECT_EQ(result.outcome, ExtractResult::Outcome::Extracted) << item;
            EXPECT_EQ(folder.read(QFileInfo(target).fileName()), *content);
        } else {
            EXPECT_EQ(result.outcome, ExtractResult::Outcome::Absent) << item;
        }
    }
}

TEST(PackedTestTest, ReportsProgressAfterEachItem) {
    RecordContainer container;
    ASSERT_TRUE(container.openBytes(packed("[T]", {}, {{{"?a"}}, {{"?b"}}})));
    QList<std::pair<qsizetype, qsizetype>> calls;
    ASSERT_TRUE(ReadPackedMarkup(container, nullptr, [&](qsizetype done, qsizetype total) {
        calls.append({done, total});
    }));
    // For this file with two questions the total is 4, and the callback runs once per step with
    // done counting up to it; a null error pointer is accepted.
    EXPECT_EQ(calls, (QList<std::pair<qsizetype, qsizetype>>{{1, 4}, {2, 4}, {3, 4}, {4, 4}}));
}

// A raw 4-byte little-endian length, used to forge values such as -1 or 0x7FFFFFFF.
QByteArray lengthField(qint32 length) {
    char field[4];
    qToLittleEndian(length, field);
    return QByteArray(field, 4);
}

// Cuts the real file's signature, 4-byte length and 1-byte count "0" (4 + 4 + 1 bytes) and puts
// the new length and count in their place, so everything after is a valid file with zero
// questions.
QByteArray withCount(const QByteArray& count) {
    return bytes("PQM\0"sv) + lengthField(static_cast<qint32>(count.size())) + count +
           packed("[T]", {"#h"}, {}).mid(4 + 4 + 1);
}

struct BadInputCase {
    const char* name;
    QByteArray data;
    QString error;
};

class PackedTestBadInput : public ::testing::TestWithParam<BadInputCase> {};

TEST_P(PackedTestBadInput, GivesAClearError) {
    const BadInputCase& bad = GetParam();
    const MarkupRead read = readMarkup(bad.data);
    EXPECT_FALSE(read.lines.has_value());
    EXPECT_EQ(read.error, bad.error);
}

QByteArray oneQuestion() { return packed("[T]", {"#h"}, {{{"?q", "+a"}}}); }

// Where the length field of the question's text record starts.
qsizetype questionTextStart() {
    // The question lines are stored joined by the break marker, which is why the search uses that
    // joined text.
    return oneQuestion().indexOf(EncipherString("?q<//br\\\\>+a")) - 4;
}

// Keeps the file up to offset bytes into that record, so 2 cuts inside the length field and 6
// inside the text.
QByteArray questionTextCutAt(qsizetype offset) {
    return oneQuestion().left(questionTextStart() + offset);
}

// Counts must be unsigned plain decimal: empty, signed, fractional or spaced values give the count
// error, while a well-formed count larger than the items present, even one too big for any
// integer, runs out of records and gives the out-of-bounds error.
INSTANTIATE_TEST_SUITE_P(
    PackedTest, PackedTestBadInput,
    ::testing::Values(
        BadInputCase{"Empty", QByteArray(), kOutOfBounds},
        BadInputCase{"ShorterThanSignature", bytes("PQ"sv), kOutOfBounds},
        BadInputCase{"SignatureOnly", bytes("PQM\0"sv), kOutOfBounds},
        BadInputCase{"CutInLengthField", questionTextCutAt(2), kOutOfBounds},
        BadInputCase{"CutInRecord", questionTextCutAt(6), kOutOfBounds},
        BadInputCase{"NegativeLength", bytes("PQM\0"sv) + lengthField(-1) + "1", kOutOfBounds},
        BadInputCase{"HugeLength", bytes("PQM\0"sv) + lengthField(0x7FFFFFFF) + "1", kOutOfBounds},
        BadInputCase{
            "NegativeLengthOfQuestion",
            questionTextCutAt(0) + lengthField(-5) + oneQuestion().mid(questionTextStart() + 4),
            kOutOfBounds},
        BadInputCase{"EmptyCount", withCount(""), kBadCount},
        BadInputCase{"CountNotANumber", withCount("abc"), kBadCount},
        BadInputCase{"CountNegative", withCount("-1"), kBadCount},
        BadInputCase{"CountSigned", withCount("+0"), kBadCount},
        BadInputCase{"CountFraction", withCount("0.0"), kBadCount},
        BadInputCase{"CountInnerSpace", withCount("1 0"), kBadCount},
        BadInputCase{"CountOneTooMany", withCount("1"), kOutOfBounds},
        BadInputCase{"CountFarTooMany", withCount("5000"), kOutOfBounds},
        BadInputCase{"CountBeyondAnyNumber", withCount("99999999999999999999999"), kOutOfBounds}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PackedTestTest, CountIsTrimmedBeforeItIsRead) {
    // Whitespace around the count is trimmed, so " \t0\r\n" reads as zero questions.
    const MarkupRead read = readMarkup(withCount(" \t0\r\n"));
    ASSERT_TRUE(read.lines.has_value()) << read.error.toStdString();
    EXPECT_EQ(*read.lines, QByteArrayList({"[T]", "#h"}));
}

TEST(PackedTestTest, SplitBreaksAtEveryLineEndAndDropsLeadingSpacesOnly) {
    const struct {
        QByteArray text;
        QByteArrayList lines;
    } cases[] = {
        {"", {}},
        {"a\rb\nc\vd\fe\r\nf", {"a", "b", "c", "d", "e", "f"}},
        {"\r\n\r\n\n\n", {}},
        {"   \r\n \n", {}},
        {"  x  y  ", {"x  y  "}},
        {" \t x", {"\t x"}},
        {bytes("\0 a"sv), {bytes("\0 a"sv)}},
        {"a<//br\\\\>  b<//br\\\\><//br\\\\>c", {"a", "b", "c"}},
        {"<//br\\\\<//br\\\\>>", {"<//br\\\\", ">"}},
        {"<//br\\> <//br>", {"<//br\\> <//br>"}},
    };
    for (const auto& [text, lines] : cases) {
        EXPECT_EQ(SplitPackedMarkup(text), lines) << text.toStdString();
    }
}

}  // namespace
}  // namespace quilmar
