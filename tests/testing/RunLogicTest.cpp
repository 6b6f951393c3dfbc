/*
 * Checks the pure logic of a test run. This covers how a question's label is cut and its full text
 * built, the test name and the window caption, how many questions are asked and whether in random
 * order, the progress bar width, the resolving and sizing of a question's picture and its report
 * cell, the picture panel and zoom boxes, the reading of text and file attachments into report
 * decorations, and paths relative to the test folder. Many expected sizes round half to even,
 * which shows in cases whose exact value ends in .5. The picture and attachment tests write real
 * files into TempFolder instances. Packed tests are driven by an extractor callback that records
 * every call it gets.
 */
#include "base/Cp1251.h"
#include "content/AttachmentFolder.h"
#include "support/TempFolder.h"
#include "support/TgaFiles.h"
#include "testing/QuestionAttachments.h"
#include "testing/QuestionPicture.h"
#include "testing/RunTexts.h"

#include <QBuffer>
#include <QDir>
#include <QImage>

#include <gtest/gtest.h>

#include <vector>

namespace quilmar {
namespace {

using test::TempFolder;

// Repeats the Cp1251 pattern, one byte per character and 26 bytes long, then cuts it to exactly
// `length` bytes. For 600, the loop builds 24 copies (624 bytes) and keeps the first 600.
QByteArray repeatedText(int length) {
    const QByteArray pattern = Cp1251(u"абвгдеёжзийклмн0123456789 ");
    QByteArray text;
    while (text.size() < length) {
        text += pattern;
    }
    return text.left(length);
}

// ---------------------------------------------------------------- question label and texts

TEST(QuestionLabelTextTest, LongTextIsCutWithTheClickHint) {
    // A text over 500 bytes keeps its first 350 bytes, then "..." and CR LF, then the hint line.
    const QByteArray text = repeatedText(600);
    EXPECT_EQ(QuestionLabelText(text),
              text.left(350) + "...\r\n" +
                  Cp1251(u"[...КЛИКНИТЕ НА ВОПРОСЕ ДЛЯ ПРОСМОТРА ТЕКСТА ПОЛНОСТЬЮ]"));
    // 501 is the shortest length that gets cut.
    const QByteArray justOver = repeatedText(501);
    EXPECT_TRUE(QuestionLabelText(justOver).startsWith(justOver.left(350) + "...\r\n"));
}

TEST(QuestionLabelTextTest, TextOfAtMostFiveHundredCharactersStaysWhole) {
    // Lengths up to and including 500 come back unchanged, with 0 and the cut length 350 checked
    // as well.
    for (const int length : {0, 1, 350, 500}) {
        const QByteArray text = repeatedText(length);
        EXPECT_EQ(QuestionLabelText(text), text) << length;
    }
}

TEST(FullQuestionTextTest, RemovesTheTagAndExpandsLineBreaks) {
    struct Case {
        const char16_t* line;
        const char16_t* expected;
    };
    // The tag is dropped, each literal backslash-n becomes CR LF, and spaces around each resulting
    // line are trimmed. A lowercase {q} is not taken as a tag, so the line comes back unchanged.
    const Case cases[] = {
        {u"{Q}Сколько будет 2+2?", u"Сколько будет 2+2?"},
        {u"{Q=order}Расставьте\\nпо порядку", u"Расставьте\r\nпо порядку"},
        {u"{Q=fact}  Первая строка \\n вторая  ", u"Первая строка\r\nвторая"},
        {u"{q}не тег", u"{q}не тег"},
    };
    for (const Case& testCase : cases) {
        EXPECT_EQ(FullQuestionText(Cp1251(testCase.line)), Cp1251(testCase.expected))
            << FromCp1251(Cp1251(testCase.line)).toStdString();
    }
}

TEST(TestNameFromTitleTest, DropsTheFirstAndLastCharacter) {
    struct Case {
        const char16_t* title;
        const char16_t* expected;
    };
    // The first and last characters are dropped whether or not they are brackets. An empty title
    // or a one-character title gives an empty name.
    const Case cases[] = {
        {u"[Физика, 9 класс]", u"Физика, 9 класс"},
        {u"[]", u""},
        {u"[", u""},
        {u"", u""},
        {u"Без скобок", u"ез скобо"},
    };
    for (const Case& testCase : cases) {
        EXPECT_EQ(TestNameFromTitle(Cp1251(testCase.title)), Cp1251(testCase.expected))
            << FromCp1251(Cp1251(testCase.title)).toStdString();
    }
}

TEST(RunCaptionTest, NamesModeTestAndTakerUnlessNoNameWasGiven) {
    const QString title = QStringLiteral("Quilmar 2");
    EXPECT_EQ(RunCaption(title, TestMode::Exam, Cp1251(u"Физика"), Cp1251(u"Иванов И.")),
              QStringLiteral("Quilmar 2 (экзамен) - Физика - Иванов И."));
    EXPECT_EQ(RunCaption(title, TestMode::Verification, Cp1251(u"Физика"), Cp1251(u"Петров")),
              QStringLiteral("Quilmar 2 (проверка знаний) - Физика - Петров"));
    // The "<без имени>" taker name is left out together with its " - " separator.
    EXPECT_EQ(RunCaption(title, TestMode::Exam, Cp1251(u"Физика"), Cp1251(u"<без имени>")),
              QStringLiteral("Quilmar 2 (экзамен) - Физика"));
}

// ---------------------------------------------------------------- question selection

struct SelectionCase {
    // select is the test's Select value, and randomSetting is the random-order setting. The
    // expected fields give the number of questions asked and whether their order is random.
    int select;
    bool randomSetting;
    int expectedCount;
    bool expectedRandom;
};

class SelectQuestionsTest : public ::testing::TestWithParam<SelectionCase> {};

TEST_P(SelectQuestionsTest, OfTenQuestions) {
    const SelectionCase& testCase = GetParam();
    // Every case selects from a test of 10 questions.
    const QuestionSelection selection =
        SelectQuestions(testCase.select, 10, testCase.randomSetting);
    EXPECT_EQ(selection.questionCount, testCase.expectedCount);
    EXPECT_EQ(selection.randomOrder, testCase.expectedRandom);
}

// A Select from 1 to 10 asks that many questions, always at random. A Select of 0, a negative one
// or one above 10 asks all 10, random only when the setting says so.
INSTANTIATE_TEST_SUITE_P(
    Selections, SelectQuestionsTest,
    ::testing::Values(
        // A Select within the test asks that many, always drawn at random.
        SelectionCase{3, false, 3, true}, SelectionCase{3, true, 3, true},
        SelectionCase{1, false, 1, true}, SelectionCase{10, false, 10, true},
        // Outside the test's size every question is asked, in the order the setting says.
        SelectionCase{20, false, 10, false}, SelectionCase{20, true, 10, true},
        SelectionCase{11, false, 10, false}, SelectionCase{0, false, 10, false},
        SelectionCase{0, true, 10, true}, SelectionCase{-3, false, 10, false}));

// The cases fit width = round-half-even(clientWidth * done / total) + 1, with a result of 1 when
// total is 0. For example, 857 * 1 / 3 = 285.67 rounds to 286, giving 287.
TEST(ProgressWidthTest, NearestIntegerHalvesToEvenPlusOne) {
    struct Case {
        int clientWidth;
        int done;
        int total;
        int expected;
    };
    const Case cases[] = {
        {857, 0, 10, 1},    {857, 1, 3, 287},  // 285.67
        {855, 1, 2, 429},                      // 427.5 goes down to the even 428
        {857, 1, 2, 429},                      // 428.5 goes down to the even 428
        {7, 1, 2, 5},                          // 3.5 goes up to the even 4
        {857, 10, 10, 858}, {857, 1, 0, 1},    // no questions: no division by zero
    };
    for (const Case& testCase : cases) {
        EXPECT_EQ(ProgressWidth(testCase.clientWidth, testCase.done, testCase.total),
                  testCase.expected)
            << testCase.clientWidth << " " << testCase.done << "/" << testCase.total;
    }
}

// ---------------------------------------------------------------- question picture

QByteArray pictureBytes(const QSize& size, const char* format) {
    // Fills an image of the given size and encodes it through a QBuffer, which gives the bytes a
    // picture file of that format would hold.
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    EXPECT_TRUE(image.save(&buffer, format)) << format;
    return bytes;
}

QByteArray decodedCell(const QString& path, int width, int height) {
    return ToCp1251(
        QStringLiteral(
            "<td style=\"width:240px\" align=\"right\"><img src=\"file://%1\" width=\"%2\" "
            "height=\"%3\" alt=\"Изображение недоступно. Отчет был сохранен в результате работы "
            "упакованного теста или файл изображения был удален\" /></td>")
            .arg(path)
            .arg(width)
            .arg(height));
}

// The expected cell when no picture can be shown: a grey 240x180 box reading "Изображение" with
// the given second line below it.
QByteArray greyCell(const QString& secondLine) {
    return ToCp1251(
        QStringLiteral(
            "<td style=\"width:240px;text-align:right\"><table><tr><td style=\"width:240px;"
            "height:180px;background-color:#D3D3D3;text-align:center;vertical-align:middle\">"
            "<div style=\"width:240px\">Изображение<br>%1</div></td></tr></table></td>")
            .arg(secondLine));
}

const QString kUnsupportedText = QStringLiteral("[Неподдерживаемый формат изображения]");
const QString kNotFoundText = QStringLiteral("[Изображение не найдено]");

class QuestionPictureTest : public ::testing::Test {
protected:
    // Each test gets its own temporary folder, so files written by one test never reach another.
    TempFolder folder_;
};

TEST_F(QuestionPictureTest, PictureIsDecodedWithItsReportCell) {
    // The longer side, 160, scales to 240, so the other side becomes 100 * 240 / 160 = 150.
    const QString path = folder_.write(QStringLiteral("car.png"), pictureBytes({100, 160}, "PNG"));
    const QuestionPicture picture = ResolveQuestionPicture(path, true);
    EXPECT_EQ(picture.state, PictureState::Decoded);
    EXPECT_EQ(picture.image.size(), QSize(100, 160));
    EXPECT_TRUE(picture.placeholder.isEmpty());
    EXPECT_EQ(picture.imageCell, decodedCell(path, 150, 240));
}

TEST_F(QuestionPictureTest, PictureExtensionDecodesWhateverFormatTheContentHas) {
    // The file is named .png but holds JPEG bytes. The content, not the extension, decides how it
    // is decoded.
    const QString path = folder_.write(QStringLiteral("car.png"), pictureBytes({40, 30}, "JPEG"));
    const QuestionPicture picture = ResolveQuestionPicture(path, true);
    EXPECT_EQ(picture.state, PictureState::Decoded);
    EXPECT_EQ(picture.image.size(), QSize(40, 30));
}

// As most programs write them: no TGA 2.0 footer, which Qt's reader needs.
TEST_F(QuestionPictureTest, TgaPicturesWithoutTheFooterAreDecoded) {
    struct Case {
        const char* name;
        test::TgaLayout layout;
    };
    // The two layouts are the default one and a run-length packed 32-bit one with 8 alpha bits,
    // under an uppercase extension.
    const Case cases[] = {
        {"plain.tga", {}},
        {"packed.TGA", {.pixelBits = 32, .alphaBits = 8, .runLength = true}},
    };
    // The 30x20 picture scales its longer side to 240, so the cell is 240x160.
    QImage stored(30, 20, QImage::Format_ARGB32);
    stored.fill(QColor(40, 120, 200));
    for (const Case& testCase : cases) {
        const QString path = folder_.write(QString::fromLatin1(testCase.name),
                                           test::TgaFile(stored, testCase.layout));
        const QuestionPicture picture = ResolveQuestionPicture(path, true);
        EXPECT_EQ(picture.state, PictureState::Decoded) << testCase.name;
        EXPECT_EQ(picture.image.size(), QSize(30, 20)) << testCase.name;
        // Checking the pixel at the right end of the top row catches a decode that comes out
        // flipped or mirrored.
        EXPECT_EQ(picture.image.pixel(29, 0), stored.pixel(29, 0)) << testCase.name;
        EXPECT_EQ(picture.imageCell, decodedCell(path, 240, 160)) << testCase.name;
    }
}

TEST_F(QuestionPictureTest, ReportCellScalesTheLongerSideTo240HalvesToEven) {
    struct Case {
        QSize picture;
        int cellWidth;
        int cellHeight;
    };
    // 1 * 240 / 96 = 2.5 rounds down to the even 2, and 3 * 240 / 96 = 7.5 rounds up to the even
    // 8. A square scales both sides to 240.
    const Case cases[] = {
        {{100, 160}, 150, 240}, {{160, 100}, 240, 150},
        {{1, 96}, 2, 240},  // 2.5 goes down to 2
        {{3, 96}, 8, 240},  // 7.5 goes up to 8
        {{96, 1}, 240, 2},      {{96, 3}, 240, 8},
        {{50, 50}, 240, 240},  // a square is not narrower than tall
    };
    for (const Case& testCase : cases) {
        const QString path =
            folder_.write(QStringLiteral("picture.png"), pictureBytes(testCase.picture, "PNG"));
        EXPECT_EQ(ResolveQuestionPicture(path, true).imageCell,
                  decodedCell(path, testCase.cellWidth, testCase.cellHeight))
            << testCase.picture.width() << "x" << testCase.picture.height();
    }
}

TEST_F(QuestionPictureTest, ContentThatIsNoPictureGetsTheUnsupportedPlaceholder) {
    const QByteArray text = "This is a note, not a picture.\r\n";
    const QByteArray truncatedPng = pictureBytes({20, 20}, "PNG").left(40);
    // Text under a picture extension, and even under .dat, counts as Unsupported. It gets the
    // placeholder text and the grey "не поддерживается" cell, with no image.
    for (const QString& name :
         {QStringLiteral("car.jpg"), QStringLiteral("car.tga"), QStringLiteral("car.dat")}) {
        const QuestionPicture picture = ResolveQuestionPicture(folder_.write(name, text), true);
        EXPECT_EQ(picture.state, PictureState::Unsupported) << name.toStdString();
        EXPECT_EQ(picture.placeholder, kUnsupportedText);
        EXPECT_EQ(picture.imageCell, greyCell(QStringLiteral("не поддерживается")));
        EXPECT_TRUE(picture.image.isNull());
    }
    const QString damaged = folder_.write(QStringLiteral("damaged.png"), truncatedPng);
    // A PNG cut after 40 bytes also fails to decode and counts as Unsupported.
    EXPECT_EQ(ResolveQuestionPicture(damaged, true).state, PictureState::Unsupported);
}

TEST_F(QuestionPictureTest, PictureUnderAnExtensionOfNoPictureFormatShowsNothing) {
    // A real PNG under .dat shows nothing at all, unlike text under .dat in the test above.
    const QString path = folder_.write(QStringLiteral("car.dat"), pictureBytes({20, 10}, "PNG"));
    const QuestionPicture picture = ResolveQuestionPicture(path, true);
    EXPECT_EQ(picture.state, PictureState::None);
    EXPECT_TRUE(picture.imageCell.isEmpty());
    EXPECT_TRUE(picture.placeholder.isEmpty());
    EXPECT_TRUE(picture.image.isNull());
}

TEST_F(QuestionPictureTest, MissingFileGetsTheNotFoundPlaceholder) {
    // A missing file gives NotFound, with its own placeholder text and the grey "не найдено" cell.
    const QuestionPicture picture =
        ResolveQuestionPicture(folder_.path(QStringLiteral("missing.png")), true);
    EXPECT_EQ(picture.state, PictureState::NotFound);
    EXPECT_EQ(picture.placeholder, kNotFoundText);
    EXPECT_EQ(picture.imageCell, greyCell(QStringLiteral("не найдено")));
}

TEST_F(QuestionPictureTest, NoPictureNameShowsNothing) {
    // An empty name, with false as the second argument, gives None and no cell.
    const QuestionPicture picture = ResolveQuestionPicture(QString(), false);
    EXPECT_EQ(picture.state, PictureState::None);
    EXPECT_TRUE(picture.imageCell.isEmpty());
    EXPECT_TRUE(picture.placeholder.isEmpty());
}

TEST(PicturePanelBoxTest, WidthGrowsWithEnlargeHeightIsAFixedShare) {
    struct Case {
        int enlarge;
        QSize expected;
    };
    // With a 857x602 client area, enlarge 0 gives 0.4 of each side (342.8 x 240.8), 50 gives half
    // the width (428.5, rounding to 428) and 100 gives two thirds (571.33). The height stays at
    // 241. Values outside 0..100 count as the nearer end.
    const Case cases[] = {
        {0, {343, 241}},    // 342.8 x 240.8
        {100, {571, 241}},  // 571.33
        {50, {428, 241}},   // 428.5 goes down to the even 428
        {150, {571, 241}},  // beyond the range counts as its end
        {-20, {343, 241}},
    };
    for (const Case& testCase : cases) {
        EXPECT_EQ(PicturePanelBox({857, 602}, testCase.enlarge), testCase.expected)
            << testCase.enlarge;
    }
}

TEST(FitIntoBoxTest, KeepsProportionsFillingOneSideOfTheBox) {
    struct Case {
        QSize picture;
        QSize box;
        QSize expected;
    };
    // Both sides scale by the smaller of the two box/picture ratios. For 800x200 into 343x241, the
    // ratio is 343/800, so the height is 200 * 0.42875 = 85.75, which rounds to 86.
    const Case cases[] = {
        {{800, 200}, {343, 241}, {343, 86}},   // wide: 85.75 high
        {{200, 800}, {343, 241}, {60, 241}},   // tall: 60.25 wide
        {{4, 3}, {6, 100}, {6, 4}},            // 4.5 goes down to 4
        {{5, 4}, {100, 6}, {8, 6}},            // 7.5 goes up to 8
        {{200, 100}, {400, 200}, {400, 200}},  // same proportions
        {{10, 10}, {343, 241}, {241, 241}},    // a small picture grows to the box
    };
    for (const Case& testCase : cases) {
        EXPECT_EQ(FitIntoBox(testCase.picture, testCase.box), testCase.expected)
            << testCase.picture.width() << "x" << testCase.picture.height();
    }
}

TEST(ZoomBoxTest, ClientAreaLessTheMargins) {
    // ZoomBox takes 32 off the width and 154 off the height. Fitting 400x300 into the resulting
    // 825x448 uses the ratio 448/300, so the width is 597.33, which rounds to 597.
    EXPECT_EQ(ZoomBox({857, 602}), QSize(825, 448));
    EXPECT_EQ(ZoomBox({1200, 900}), QSize(1168, 746));
    EXPECT_EQ(FitIntoBox({400, 300}, ZoomBox({857, 602})), QSize(597, 448));
}

// ---------------------------------------------------------------- attachments

struct ExtractCall {
    // Records one extractor call: which attachment it was for, and the name exactly as the
    // parameters wrote it.
    AttachmentPart part;
    QByteArray name;
};

// folder_ is the test folder, and extracted_ receives the extracted copies. decorations_ collects
// the report notes, and calls_ logs every extractor call.
class QuestionAttachmentsTest : public ::testing::Test {
protected:
    // The test folder path ends with a slash, the form passed as ReadQuestionAttachments' folder
    // argument.
    QString testDir() const { return folder_.path(QString()) + QLatin1Char('/'); }

    QuestionAttachments readTextTest(const char16_t* params) {
        // false marks the test as not packed, so no extractor is given.
        return ReadQuestionAttachments(Cp1251(params), testDir(), false, {}, decorations_);
    }

    // A packed test whose items put their attachments into `extracted_` when it is given.
    QuestionAttachments readPackedTest(const char16_t* params, bool itemsHoldAttachments) {
        // Logs the call, then returns nothing when the items are absent. Otherwise it writes a
        // copy named by AttachmentFileName(name), which the expectations below show to be the bare
        // name: "texts\\notes.txt" becomes notes.txt.
        const AttachmentExtractor extract = [this, itemsHoldAttachments](
                                                AttachmentPart part,
                                                const QByteArray& name) -> std::optional<QString> {
            calls_.push_back({part, name});
            if (!itemsHoldAttachments) {
                return std::nullopt;
            }
            return extracted_.write(*AttachmentFileName(name), "extracted");
        };
        return ReadQuestionAttachments(Cp1251(params), testDir(), true, extract, decorations_);
    }

    TempFolder folder_;
    TempFolder extracted_;
    ReportDecorations decorations_;
    std::vector<ExtractCall> calls_;
};

TEST_F(QuestionAttachmentsTest, PlainTextIsTheTextItself) {
    // Inline text keeps its literal backslash-n in textValue, while the report name shows it as a
    // space.
    const QuestionAttachments attachments = readTextTest(u"{S}text=Прочтите\\nвнимательно");
    EXPECT_TRUE(attachments.hasText);
    EXPECT_EQ(attachments.textKind, TextAttachmentKind::None);
    EXPECT_EQ(attachments.textValue, Cp1251(u"Прочтите\\nвнимательно"));
    EXPECT_EQ(decorations_.AttachedTextName, Cp1251(u"Прочтите внимательно"));
    EXPECT_EQ(decorations_.AttachedTextNote,
              Cp1251(u"<br>Прикрепленный текст: Прочтите внимательно"));
    EXPECT_FALSE(attachments.hasFile);
    EXPECT_TRUE(decorations_.AttachedFileNote.isEmpty());
    EXPECT_TRUE(decorations_.AttachedFileName.isEmpty());
}

TEST_F(QuestionAttachmentsTest, TextFileKindDependsOnTheFileExisting) {
    folder_.write(QStringLiteral("notes.txt"), "notes");
    folder_.write(QStringLiteral("page.htm"), "<p>page</p>");
    folder_.write(QStringLiteral("page.html"), "<p>page</p>");
    struct Case {
        const char16_t* params;
        TextAttachmentKind kind;
        const char16_t* reportName;
    };
    // The kind is Txt or Htm only when a .txt or .htm file exists, and .html stays None. When both
    // text= and текст= are given, the value of текст= is taken whichever comes first.
    const Case cases[] = {
        {u"text=notes.txt", TextAttachmentKind::Txt, u"notes.txt"},
        {u"text=page.htm", TextAttachmentKind::Htm, u"page.htm"},
        {u"text=missing.txt", TextAttachmentKind::None, u"missing.txt"},
        {u"text=page.html", TextAttachmentKind::None, u"page.html"},  // ".html" is no file name
        {u"text=notes.txt; текст=Своими словами", TextAttachmentKind::None, u"Своими словами"},
        {u"текст=notes.txt;text=Своими словами", TextAttachmentKind::Txt, u"notes.txt"},
    };
    for (const Case& testCase : cases) {
        // The decorations are reset for each case, so no note left from the previous case can make
        // it pass.
        decorations_ = {};
        const QuestionAttachments attachments = readTextTest(testCase.params);
        const std::string label = FromCp1251(Cp1251(testCase.params)).toStdString();
        EXPECT_EQ(attachments.textKind, testCase.kind) << label;
        EXPECT_EQ(attachments.textValue, Cp1251(testCase.reportName)) << label;
        EXPECT_EQ(decorations_.AttachedTextName, Cp1251(testCase.reportName)) << label;
        EXPECT_EQ(decorations_.AttachedTextNote,
                  Cp1251(u"<br>Прикрепленный текст: ") + Cp1251(testCase.reportName))
            << label;
    }
}

TEST_F(QuestionAttachmentsTest, TextFileIsAlsoFoundAsWritten) {
    const QString path = folder_.write(QStringLiteral("notes.txt"), "notes");
    const QByteArray params = "text=" + ToCp1251(path);
    // A path that exists as written is found even though the given test folder does not exist.
    const QuestionAttachments attachments = ReadQuestionAttachments(
        params, QStringLiteral("/no/such/folder/"), false, {}, decorations_);
    EXPECT_EQ(attachments.textKind, TextAttachmentKind::Txt);
    EXPECT_EQ(decorations_.AttachedTextName, ToCp1251(path));
}

TEST_F(QuestionAttachmentsTest, FileOfATextTestIsNamedAsWritten) {
    // In a test that is not packed, the file keeps its folder part as written. The empty файл=
    // that follows does not replace it.
    const QuestionAttachments attachments = readTextTest(u"file=docs\\План урока.pdf; файл=");
    EXPECT_TRUE(attachments.hasFile);
    EXPECT_EQ(attachments.fileValue, Cp1251(u"docs\\План урока.pdf"));
    EXPECT_EQ(decorations_.AttachedFileName, Cp1251(u"docs\\План урока.pdf"));
    EXPECT_EQ(decorations_.AttachedFileNote,
              Cp1251(u"<br>Прикрепленный файл: docs\\План урока.pdf"));
    EXPECT_FALSE(attachments.hasText);
    EXPECT_TRUE(decorations_.AttachedTextNote.isEmpty());
}

TEST_F(QuestionAttachmentsTest, PackedTestUsesTheExtractedCopies) {
    // The extractor is called once per attachment, text first and then file, with the name as
    // written. The values become full paths of the extracted copies, while the report shows only
    // the bare names.
    const QuestionAttachments attachments =
        readPackedTest(u"text=texts\\notes.txt; file=docs\\plan.pdf", true);
    ASSERT_EQ(calls_.size(), 2u);
    EXPECT_EQ(calls_[0].part, AttachmentPart::Text);
    EXPECT_EQ(calls_[0].name, QByteArray("texts\\notes.txt"));
    EXPECT_EQ(calls_[1].part, AttachmentPart::File);
    EXPECT_EQ(calls_[1].name, QByteArray("docs\\plan.pdf"));

    EXPECT_EQ(attachments.textKind, TextAttachmentKind::Txt);
    EXPECT_EQ(attachments.textValue, ToCp1251(extracted_.path(QStringLiteral("notes.txt"))));
    EXPECT_EQ(decorations_.AttachedTextName, QByteArray("notes.txt"));
    EXPECT_EQ(attachments.fileValue, ToCp1251(extracted_.path(QStringLiteral("plan.pdf"))));
    EXPECT_EQ(decorations_.AttachedFileName, QByteArray("plan.pdf"));
    EXPECT_EQ(decorations_.AttachedFileNote, Cp1251(u"<br>Прикрепленный файл: plan.pdf"));
}

TEST_F(QuestionAttachmentsTest, PackedTestWithoutTheItemsFallsBackToBareFileNames) {
    const QuestionAttachments attachments =
        readPackedTest(u"text=texts\\notes.txt; file=docs\\plan.pdf", false);
    EXPECT_EQ(calls_.size(), 2u);
    EXPECT_EQ(attachments.textKind, TextAttachmentKind::None);
    EXPECT_EQ(attachments.textValue, QByteArray("notes.txt"));
    EXPECT_EQ(decorations_.AttachedTextName, QByteArray("notes.txt"));
    EXPECT_EQ(attachments.fileValue, QByteArray("plan.pdf"));
    EXPECT_EQ(decorations_.AttachedFileName, QByteArray("plan.pdf"));
}

TEST_F(QuestionAttachmentsTest, PackedTestBareFileNameMayStillBeFoundInTheTestFolder) {
    folder_.write(QStringLiteral("notes.txt"), "notes");
    // The bare name is still looked up in the test folder, and there it is found as a .txt file.
    const QuestionAttachments attachments = readPackedTest(u"text=texts\\notes.txt", false);
    EXPECT_EQ(attachments.textKind, TextAttachmentKind::Txt);
    EXPECT_EQ(attachments.textValue, QByteArray("notes.txt"));
}

TEST_F(QuestionAttachmentsTest, PackedTestExtractsNoInlineText) {
    // Inline text makes no extractor call and stays as written.
    const QuestionAttachments attachments = readPackedTest(u"text=Своими словами", true);
    EXPECT_TRUE(calls_.empty());
    EXPECT_EQ(attachments.textKind, TextAttachmentKind::None);
    EXPECT_EQ(attachments.textValue, Cp1251(u"Своими словами"));
}

TEST(ResolveTestPathTest, TriesTheTestFolderFirst) {
    const TempFolder folder;
    QDir(folder.path(QString())).mkdir(QStringLiteral("pics"));
    folder.write(QStringLiteral("pics/car.png"), "png");
    const QString testDir = folder.path(QString()) + QLatin1Char('/');
    // Both backslash and slash forms find the file in the test folder. A name not found there
    // comes back relative, with slashes, and an empty name gives an empty path.
    EXPECT_EQ(ResolveTestPath(testDir, "pics\\car.png"),
              folder.path(QStringLiteral("pics/car.png")));
    EXPECT_EQ(ResolveTestPath(testDir, "pics/car.png"),
              folder.path(QStringLiteral("pics/car.png")));
    EXPECT_EQ(ResolveTestPath(testDir, "pics\\bus.png"), QStringLiteral("pics/bus.png"));
    EXPECT_EQ(ResolveTestPath(testDir, ""), QString());
}

}  // namespace
}  // namespace quilmar
