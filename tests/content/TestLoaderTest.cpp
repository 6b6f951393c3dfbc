/*
 * Checks LoadTest, which fills a TestSlot from a test file: either an enciphered text test, one
 * markup line per line, or a packed test kept open in a RecordContainer. From the raw lines it
 * builds a header and a table of question rows, each with up to a fixed number of answers,
 * parameters, a picture and notes. It reports progress through LoadProgress, bytes or items first
 * and lines second, and shows a panel only for large files. A failed load leaves the slot empty
 * and the container closed.
 */
#include "content/TestLoader.h"

#include "base/Cp1251.h"
#include "base/Lines.h"
#include "content/PackedTest.h"
#include "content/TextTestFile.h"
#include "support/TempFolder.h"

#include <QList>

#include <gtest/gtest.h>

#include <utility>

namespace quilmar {
namespace {

// Turns UTF-16 literals into Cp1251 bytes, the encoding the markup lines are compared in.
QByteArrayList markup(std::initializer_list<const char16_t*> lines) {
    QByteArrayList result;
    for (const char16_t* line : lines) {
        result.append(Cp1251(line));
    }
    return result;
}

PackedQuestion packedQuestion(const QByteArrayList& blockLines,
                              std::optional<QByteArray> image = std::nullopt) {
    PackedQuestion question;
    question.blockLines = blockLines;
    question.image = std::move(image);
    return question;
}

// Keeps every progress call in order, so tests can compare the exact sequence of bar widths and
// labels.
class RecordingProgress final : public LoadProgress {
public:
    void showPanel(const QString& caption) override { captions.append(caption); }
    void setBar(int width, const QString& label) override { bars.append({width, label}); }

    QStringList captions;
    QList<std::pair<int, QString>> bars;
};

class TestLoaderTest : public ::testing::Test {
protected:
    QString writeTextTest(const QString& name, const QByteArrayList& lines) const {
        return folder_.write(name, EncipherTextTest(lines));
    }

    QString writePackedTest(const QString& name, const QByteArray& title,
                            const QByteArrayList& header,
                            const QList<PackedQuestion>& questions) const {
        const std::optional<QByteArray> bytes = WritePackedTest(title, header, questions);
        EXPECT_TRUE(bytes.has_value());
        return folder_.write(name, bytes.value_or(QByteArray()));
    }

    // The fixture's slot and container are reused by each load, which is why tests with several
    // cases call ClearSlot between them.
    TestLoadResult load(const QString& path, LoadProgress* progress = nullptr) {
        return LoadTest(path, slot_, container_, progress);
    }

    test::TempFolder folder_;
    TestSlot slot_;
    RecordContainer container_;
};

TEST_F(TestLoaderTest, TextTestFillsHeaderAndQuestionTable) {
    const QByteArrayList lines = markup({
        u"[Пример]",
        u"//Time=00:10",
        u"Group=Физика // раздел",
        u"Select=2",
        u"",
        u"{Q}Первый?",
        u"Один",
        u"{A}Два",
        u"{S}text=a.txt",
        u"   ",
        u"Три",
        u"Четыре",
        u"Пять",
        u"Шесть",
        u"{P}after-fifth.jpg",
        u"{Q=input}Второй? Group=ignored",
        u"{P}pic.jpg",
        u"{P}later.jpg",
        u"{N}note // comment",
        u"Ответ",
        u"{Q=fact}Третий",
    });
    const TestLoadResult result = load(writeTextTest("test.qlm", lines));
    ASSERT_TRUE(result.loaded) << result.error.toStdString();
    EXPECT_EQ(result.fileKind, LoadedFileKind::Text);
    EXPECT_EQ(result.questionCount, 3);
    // SlotLines keeps the markup exactly as written, comment lines included; only the header and
    // question table are parsed.
    EXPECT_EQ(slot_.SlotLines, lines);
    EXPECT_EQ(slot_.Header.Group, Cp1251(u"Физика"));
    EXPECT_EQ(slot_.Header.Select, 2);
    // The Time line starts with "//", so it is a comment and the limit stays 0; on the Group line
    // the trailing comment is cut off.
    EXPECT_EQ(slot_.Header.TimeLimit, 0);
    ASSERT_EQ(slot_.Questions.size(), 3);

    const QuestionRow& first = slot_.Questions[0];
    EXPECT_EQ(first.QuestionLine, Cp1251(u"{Q}Первый?"));
    // The {S} line goes to Params instead of the answers, and a line of spaces still counts as an
    // answer; "Пять", "Шесть" and the {P} line after them are not taken into this row.
    const std::array<QByteArray, kMaxAnswers> firstAnswers = {
        Cp1251(u"Один"), Cp1251(u"{A}Два"), "   ", Cp1251(u"Три"), Cp1251(u"Четыре")};
    EXPECT_EQ(first.Answers, firstAnswers);
    EXPECT_EQ(first.Params, QByteArray("text=a.txt"));
    EXPECT_EQ(first.Picture, QByteArray());

    const QuestionRow& second = slot_.Questions[1];
    // "Group=ignored" on a question line does not touch the header, and of two {P} lines the later
    // one wins.
    EXPECT_EQ(second.Picture, QByteArray("later.jpg"));
    EXPECT_EQ(second.Notes, QByteArray("note"));
    EXPECT_EQ(second.Answers[0], Cp1251(u"Ответ"));
    EXPECT_EQ(second.Answers[1], QByteArray());
    EXPECT_EQ(slot_.Questions[2].Answers, (std::array<QByteArray, kMaxAnswers>{}));
}

TEST_F(TestLoaderTest, FilesWithoutQuestionsLoadEmpty) {
    struct Case {
        const char* description;
        QString name;
        QByteArray content;
    };
    const Case cases[] = {
        {"title only", "title.qlm", EncipherTextTest({"[T]"})},
        {"empty file", "empty.qlm", ""},
        {"random bytes", "noise.qlm", QByteArray("\x00\xFF\x13\r\n\x80\x7F==//\n\r", 13)},
        {"upper-case extension", "upper.QLM", EncipherTextTest(markup({u"[T]", u"{Q}x", u"{A}y"}))},
        {"other extension", "test.txt", EncipherTextTest(markup({u"[T]", u"{Q}x"}))},
    };
    for (const Case& testCase : cases) {
        slot_.ClearSlot();
        const TestLoadResult result = load(folder_.write(testCase.name, testCase.content));
        EXPECT_TRUE(result.loaded) << testCase.description;
        EXPECT_EQ(result.questionCount, 0) << testCase.description;
        EXPECT_TRUE(slot_.Questions.isEmpty()) << testCase.description;
    }
    EXPECT_TRUE(slot_.SlotLines.isEmpty());  // the last case read nothing
}

TEST_F(TestLoaderTest, AnyLineEndingGivesTheSameTest) {
    const QByteArrayList lines = markup({u"[T]", u"{Q}x", u"{A}y", u"z"});
    QByteArrayList cipherLines;
    // The cipher lines are split off once and rejoined with each kind of line ending, so only the
    // ending differs between loads.
    for (const QByteArray& line : SplitLines(EncipherTextTest(lines))) {
        cipherLines.append(line);
    }
    for (const QByteArray& ending : {QByteArray("\n"), QByteArray("\r"), QByteArray("\r\n")}) {
        slot_.ClearSlot();
        const TestLoadResult result = load(folder_.write("ends.qlm", cipherLines.join(ending)));
        EXPECT_EQ(result.questionCount, 1);
        EXPECT_EQ(slot_.SlotLines, lines);
    }
}

TEST_F(TestLoaderTest, SameFileInTwoSlotsGivesEqualSlots) {
    const QString path =
        writeTextTest("a.qlm", markup({u"[T]", u"Select=2", u"{Q}1", u"{Q}2", u"{Q}3"}));
    TestSlot left;
    TestSlot right;
    // Both loads go through the same container, so the result must not depend on what the previous
    // load left in it.
    EXPECT_EQ(LoadTest(path, left, container_).questionCount, 3);
    EXPECT_EQ(LoadTest(path, right, container_).questionCount, 3);
    EXPECT_EQ(left, right);
    EXPECT_EQ(left.Header.Select, 2);
}

TEST_F(TestLoaderTest, UnreadableFileLeavesTheSlotEmptyWithTheReason) {
    const TestLoadResult result = load(folder_.path("missing.qlm"));
    EXPECT_FALSE(result.loaded);
    EXPECT_FALSE(result.error.isEmpty());
    EXPECT_TRUE(slot_.isEmpty());
}

TEST_F(TestLoaderTest, PackedTestLoadsItsMarkupAndStaysOpen) {
    const PackedQuestion question = packedQuestion(
        markup({u"  {Q}Вопрос", u"", u"   {A}Верно", u"Неверно"}), QByteArray("picture bytes"));
    const QString path = writePackedTest("test.pqm", Cp1251(u"[Упакованный]"),
                                         markup({u"Group=Г", u""}), {question});
    const TestLoadResult result = load(path);
    ASSERT_TRUE(result.loaded) << result.error.toStdString();
    EXPECT_EQ(result.fileKind, LoadedFileKind::Packed);
    EXPECT_EQ(result.questionCount, 1);
    // In a packed test, leading spaces are trimmed from block lines and empty lines are dropped,
    // both in the question block and in the header.
    EXPECT_EQ(slot_.SlotLines,
              markup({u"[Упакованный]", u"Group=Г", u"{Q}Вопрос", u"{A}Верно", u"Неверно"}));
    EXPECT_EQ(slot_.Header.Group, Cp1251(u"Г"));
    EXPECT_EQ(slot_.Questions[0].Answers[0], Cp1251(u"{A}Верно"));
    // The container stays open after a packed load, so attachments can still be read from it.
    EXPECT_TRUE(container_.isOpen());
}

TEST_F(TestLoaderTest, MalformedPackedTestFailsWithIndexOutOfBounds) {
    writePackedTest("whole.pqm", "[T]", {}, {packedQuestion({"{Q}x"})});
    // Item 1 (at offset 8, after the signature and its length) claims a second question.
    QByteArray claimsTwo = folder_.read("whole.pqm");
    // Offset 8 is the first byte of record 0, after the signature and that record's length field.
    ASSERT_EQ(claimsTwo.at(8), '1');
    claimsTwo[8] = '2';
    // Claiming a second question makes the loader read records that do not exist, so the whole
    // load fails: the slot is emptied and the container closed.
    const TestLoadResult result = load(folder_.write("claims-two.pqm", claimsTwo));
    EXPECT_FALSE(result.loaded);
    EXPECT_EQ(result.error, QStringLiteral("Index Out Of Bounds"));
    EXPECT_TRUE(slot_.isEmpty());
    EXPECT_FALSE(container_.isOpen());
}

TEST_F(TestLoaderTest, TextProgressFollowsBytesThenLines) {
    // 4 + 2 + 8 + 2 = 16 bytes: reading ends at 318 * 6/32 and 318 * 16/32, parsing the one
    // line after the title at (8 + 16) / 32 * 318 = 238.5, which rounds to the even 238.
    const QString path = writeTextTest("small.qlm", {"[T]", "{Q}x"});
    ASSERT_EQ(folder_.read("small.qlm").size(), 16);
    RecordingProgress progress;
    load(path, &progress);
    // Sixteen bytes are far below the panel threshold, so no caption is shown, only bar updates.
    EXPECT_TRUE(progress.captions.isEmpty());
    const QList<std::pair<int, QString>> expected = {
        {0, "0 %"}, {60, "19 %"}, {159, "50 %"}, {238, "75 %"}};
    EXPECT_EQ(progress.bars, expected);
}

TEST_F(TestLoaderTest, PackedProgressFollowsItemsThenLines) {
    // Three items (N + 2) fill 53, 106 and 159 pixels; three lines then give
    // (1 + 3) / 6 and (2 + 3) / 6 of the bar.
    const QString path = writePackedTest("small.pqm", "[T]", {}, {packedQuestion({"{Q}x", "a"})});
    RecordingProgress progress;
    load(path, &progress);
    const QList<std::pair<int, QString>> expected = {{0, "0 %"},    {53, "17 %"},  {106, "33 %"},
                                                     {159, "50 %"}, {212, "67 %"}, {265, "83 %"}};
    EXPECT_EQ(progress.bars, expected);
}

TEST_F(TestLoaderTest, LoadingPanelAppearsOnlyAboveTheThresholds) {
    // Filler lines of six bytes with CR LF; a few extra bytes reach the exact size.
    const auto textOfSize = [](qint64 size) {
        QByteArray content = QByteArray("AAAA\r\n").repeated(size / 6);
        content.append(QByteArray(size % 6, 'A'));
        return content;
    };
    const QByteArray packedBase =
        WritePackedTest("[T]", {}, {packedQuestion({"{Q}x"}, QByteArray())}).value_or(QByteArray());
    const auto packedOfSize = [&packedBase](qint64 size) {
        const QByteArray picture(size - packedBase.size(), 'p');
        return WritePackedTest("[T]", {}, {packedQuestion({"{Q}x"}, picture)})
            .value_or(QByteArray());
    };
    struct Case {
        QString name;
        QByteArray content;
        bool panelShown;
    };
    const Case cases[] = {
        {"edge.qlm", textOfSize(kTextPanelThreshold), false},
        {"above.qlm", textOfSize(kTextPanelThreshold + 1), true},
        {"edge.pqm", packedOfSize(kPackedPanelThreshold), false},
        {"above.pqm", packedOfSize(kPackedPanelThreshold + 1), true},
    };
    for (const Case& testCase : cases) {
        RecordingProgress progress;
        slot_.ClearSlot();
        load(folder_.write(testCase.name, testCase.content), &progress);
        // A file exactly at its threshold shows no panel and one byte more shows it, so the
        // comparison is strictly greater.
        EXPECT_EQ(progress.captions.size(), testCase.panelShown ? 1 : 0)
            << testCase.name.toStdString();
        if (testCase.panelShown) {
            EXPECT_EQ(progress.captions.first(), QStringLiteral("Загрузка теста..."));
        }
        for (qsizetype index = 1; index < progress.bars.size(); ++index) {
            // Bar updates must only grow and never pass kLoadBarWidth, however large the file.
            EXPECT_GT(progress.bars[index].first, progress.bars[index - 1].first);
            EXPECT_LE(progress.bars[index].first, kLoadBarWidth);
        }
    }
}

}  // namespace
}  // namespace quilmar
