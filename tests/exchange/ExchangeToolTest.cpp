// The import and export commands: what they write, what they refuse, and the sample tests
// taken out to each format and brought back.

#include "ExchangePrinting.h"
#include "NestedQuiz.h"
#include "ToolCommands.h"
#include "base/Cp1251.h"
#include "content/RecordContainer.h"
#include "content/TestLoader.h"
#include "exchange/ExchangeFormats.h"
#include "support/TempFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <sstream>

namespace quilmar {
namespace {

// Holds the exit code and error stream of one tool run. Standard output is not kept, because these
// tests judge a run only by its code, its messages and the files it leaves.
struct ToolRun {
    int exitCode;
    std::string err;
};

// Runs the command in-process with string streams in place of the console, so each call's messages
// are captured separately and none reach the test's own output.
ToolRun runTool(const QStringList& arguments) {
    std::ostringstream out;
    std::ostringstream err;
    const int exitCode = RunTool(arguments, QString(), out, err);
    return {exitCode, err.str()};
}

// Reads a written test back through the program's own loader and yields nothing when loading
// fails, so callers assert on the optional before touching its questions. The container is dropped
// here, which is why the packed-test checks call LoadTest directly.
std::optional<TestSlot> loadTest(const QString& path) {
    TestSlot slot;
    RecordContainer container;
    if (!LoadTest(path, slot, container).loaded) {
        return std::nullopt;
    }
    return slot;
}

// Holds two questions under one category: a multiple-choice question with one right answer, and an
// essay, which the import leaves out and reports by its line, 5.
constexpr char kSmallGift[] =
    "$CATEGORY: $course$/top/Физика\n\nСколько будет 2+2? {~3 =4}\n\nЭссе {}\n";

// Builds a one-question true-false quiz whose question text embeds one file with the given name
// and base64-encoded bytes. The name is placed into the attribute as given, with no escaping.
QByteArray quizWithPicture(const QByteArray& name, const QByteArray& bytes) {
    return "<quiz><question type=\"truefalse\"><questiontext format=\"html\"><text>Q</text>"
           "<file name=\"" +
           name + "\" encoding=\"base64\">" + bytes.toBase64() +
           "</file></questiontext><answer fraction=\"100\"><text>true</text></answer>"
           "</question></quiz>";
}

// A picture whose name has folders in it, of which only the file-name part is used.
const QByteArray kPictureQuiz = quizWithPicture("../../secret/pic.png", "PNGDATA");

// With only the bank given, the test is named after the bank and written beside it. The essay is
// reported by line while the run still succeeds, and the category's last part becomes both the
// slot title and the group, stored as Windows-1251 bytes.
TEST(ImportCommandTest, WritesTheTestBesideTheBankAndListsWhatItLeftOut) {
    const test::TempFolder folder;
    const QString bank = folder.write(QStringLiteral("Физика.gift"), kSmallGift);
    const ToolRun run = runTool({QStringLiteral("import"), bank});
    EXPECT_EQ(run.exitCode, kToolSuccess) << run.err;
    EXPECT_NE(run.err.find("строка 5: вопрос-эссе не перенесён"), std::string::npos) << run.err;
    const std::optional<TestSlot> slot = loadTest(folder.path(QStringLiteral("Физика.qlm")));
    ASSERT_TRUE(slot);
    EXPECT_EQ(slot->SlotLines.first(), Cp1251(u"[Физика]"));
    EXPECT_EQ(slot->Header.Group, Cp1251(u"Физика"));
    ASSERT_EQ(slot->Questions.size(), 1);
    EXPECT_EQ(slot->Questions[0].Answers[1], QByteArray("{A}4"));
}

// Under --strict, any left-out question turns the run into a failure, and the folder still holds
// only the bank.
TEST(ImportCommandTest, StrictRefusesAnythingLeftOutAndWritesNothing) {
    const test::TempFolder folder;
    const QString bank = folder.write(QStringLiteral("bank.gift"), kSmallGift);
    const ToolRun run = runTool({QStringLiteral("import"), QStringLiteral("--strict"), bank,
                                 folder.path(QStringLiteral("out.qlm"))});
    EXPECT_EQ(run.exitCode, kToolFailure);
    EXPECT_NE(run.err.find("с --strict ничего не записано"), std::string::npos) << run.err;
    EXPECT_EQ(folder.entries(), QStringList{QStringLiteral("bank.gift")});
}

// A bank made only of an essay and a description carries nothing over, so the import fails rather
// than writing a test with no questions.
TEST(ImportCommandTest, ABankWithNothingToCarryOverWritesNoTest) {
    const test::TempFolder folder;
    const QString bank = folder.write(QStringLiteral("essays.gift"), "Эссе {}\n\nОписание\n");
    const ToolRun run = runTool({QStringLiteral("import"), bank});
    EXPECT_EQ(run.exitCode, kToolFailure);
    EXPECT_NE(run.err.find("ни один вопрос не перенесён"), std::string::npos) << run.err;
    EXPECT_EQ(folder.entries(), QStringList{QStringLiteral("essays.gift")});
}

// The --format option picks the Aiken reader whatever the file's extension. Answer B, the second
// option, is written as the marked answer {A}4.
TEST(ImportCommandTest, TheFormatOptionReadsAikenFromAnyName) {
    const test::TempFolder folder;
    const QString bank =
        folder.write(QStringLiteral("bank.txt"), "Сколько будет 2+2?\nA) 3\nB) 4\nANSWER: B\n");
    const ToolRun run =
        runTool({QStringLiteral("import"), QStringLiteral("--format"), QStringLiteral("aiken"),
                 bank, folder.path(QStringLiteral("out.qlm"))});
    EXPECT_EQ(run.exitCode, kToolSuccess) << run.err;
    const std::optional<TestSlot> slot = loadTest(folder.path(QStringLiteral("out.qlm")));
    ASSERT_TRUE(slot);
    EXPECT_EQ(slot->Questions[0].Answers[1], QByteArray("{A}4"));
}

constexpr char kSoundQuiz[] =
    "<quiz><question type=\"truefalse\"><questiontext format=\"html\"><text>Q</text>"
    "<file name=\"bonjour.mp3\" encoding=\"base64\">TVAzREFUQQ==</file></questiontext>"
    "<answer fraction=\"100\"><text>true</text></answer></question></quiz>";

// The same bank is imported twice, once to a plain test and once to a packed test. The sound is
// written beside the plain test and referenced through Params, leaving Picture empty. The packed
// test keeps the same reference and carries the bytes in a container record.
TEST(ImportCommandTest, AnEmbeddedSoundIsAttachedBesideTheTestOrInsideThePackedTest) {
    const test::TempFolder folder;
    const QString bank = folder.write(QStringLiteral("bank.xml"), kSoundQuiz);
    for (const char* output : {"out.qlm", "out.pqm"}) {
        const ToolRun run =
            runTool({QStringLiteral("import"), bank, folder.path(QString::fromUtf8(output))});
        EXPECT_EQ(run.exitCode, kToolSuccess) << run.err;
    }
    EXPECT_EQ(folder.read(QStringLiteral("bonjour.mp3")), QByteArray("MP3DATA"));
    const std::optional<TestSlot> slot = loadTest(folder.path(QStringLiteral("out.qlm")));
    ASSERT_TRUE(slot);
    EXPECT_EQ(slot->Questions[0].Picture, QByteArray());
    EXPECT_EQ(slot->Questions[0].Params, QByteArray("file=bonjour.mp3"));
    TestSlot packed;
    RecordContainer container;
    ASSERT_TRUE(LoadTest(folder.path(QStringLiteral("out.pqm")), packed, container).loaded);
    EXPECT_EQ(packed.Questions[0].Params, QByteArray("file=bonjour.mp3"));
    EXPECT_EQ(*container.record(4 * 3 + 3).bytes, QByteArray("MP3DATA"));
}

// The picture's name carries parent-folder parts, but only pic.png is written, inside the temp
// folder. Nothing appears at the path those parts point to.
TEST(ImportCommandTest, AnEmbeddedPictureIsWrittenBesideTheTestUnderItsFileNameOnly) {
    const test::TempFolder folder;
    const QString bank = folder.write(QStringLiteral("bank.xml"), kPictureQuiz);
    const ToolRun run =
        runTool({QStringLiteral("import"), bank, folder.path(QStringLiteral("out.qlm"))});
    EXPECT_EQ(run.exitCode, kToolSuccess) << run.err;
    EXPECT_EQ(folder.read(QStringLiteral("pic.png")), QByteArray("PNGDATA"));
    EXPECT_FALSE(QFileInfo::exists(folder.path(QStringLiteral("../../secret/pic.png"))));
    const std::optional<TestSlot> slot = loadTest(folder.path(QStringLiteral("out.qlm")));
    ASSERT_TRUE(slot);
    EXPECT_EQ(slot->Questions[0].Picture, QByteArray("pic.png"));
}

// A packed output keeps the picture inside the package: the folder gains only out.pqm, and a
// container record holds the bytes.
TEST(ImportCommandTest, APackedTestCarriesTheEmbeddedPicture) {
    const test::TempFolder folder;
    const QString bank = folder.write(QStringLiteral("bank.xml"), kPictureQuiz);
    const ToolRun run =
        runTool({QStringLiteral("import"), bank, folder.path(QStringLiteral("out.pqm"))});
    EXPECT_EQ(run.exitCode, kToolSuccess) << run.err;
    EXPECT_EQ(folder.entries(),
              QStringList({QStringLiteral("bank.xml"), QStringLiteral("out.pqm")}));
    TestSlot slot;
    RecordContainer container;
    ASSERT_TRUE(LoadTest(folder.path(QStringLiteral("out.pqm")), slot, container).loaded);
    EXPECT_EQ(slot.Questions[0].Picture, QByteArray("pic.png"));
    EXPECT_EQ(*container.record(4 * 3 + 1).bytes, QByteArray("PNGDATA"));
}

// Returns the first question's picture reference, or an empty array when the test doesn't load or
// has no questions. A failed import therefore shows as a mismatch rather than an out-of-range
// access.
QByteArray pictureOf(const QString& testPath) {
    const std::optional<TestSlot> slot = loadTest(testPath);
    return slot && !slot->Questions.isEmpty() ? slot->Questions[0].Picture : QByteArray();
}

TEST(ImportCommandTest, APictureNeverReplacesAFileTheImportDidNotCreate) {
    const test::TempFolder folder;
    const QString first = folder.write(QStringLiteral("first.xml"), quizWithPicture("1.png", "A"));
    const QString second =
        folder.write(QStringLiteral("second.xml"), quizWithPicture("1.png", "B"));
    const QByteArray ownName = quizWithPicture("bank.xml", "C");
    const QString bank = folder.write(QStringLiteral("bank.xml"), ownName);
    // The order matters: first must run before second so that 1.png already exists when second
    // asks for it, and bank runs last.
    for (const QString& path : {first, second, bank}) {
        const ToolRun run = runTool({QStringLiteral("import"), path});
        EXPECT_EQ(run.exitCode, kToolSuccess) << run.err;
    }
    EXPECT_EQ(folder.read(QStringLiteral("1.png")), QByteArray("A"));
    EXPECT_EQ(pictureOf(folder.path(QStringLiteral("first.qlm"))), QByteArray("1.png"));
    EXPECT_EQ(folder.read(QStringLiteral("1-2.png")), QByteArray("B"));
    EXPECT_EQ(pictureOf(folder.path(QStringLiteral("second.qlm"))), QByteArray("1-2.png"));
    EXPECT_EQ(folder.read(QStringLiteral("bank.xml")), ownName);
    EXPECT_EQ(folder.read(QStringLiteral("bank-2.xml")), QByteArray("C"));
    // A file that is no picture is carried as the question's attached file.
    const std::optional<TestSlot> own = loadTest(folder.path(QStringLiteral("bank.qlm")));
    ASSERT_TRUE(own && !own->Questions.isEmpty());
    EXPECT_TRUE(own->Questions[0].Params.contains("file=bank-2.xml"))
        << own->Questions[0].Params.toStdString();
}

// Importing one bank twice leaves a single 1.png; the second run reuses it instead of adding
// 1-2.png, and neither run prints anything.
TEST(ImportCommandTest, ASecondImportOfOneBankReusesItsOwnPictures) {
    const test::TempFolder folder;
    const QString bank = folder.write(QStringLiteral("bank.xml"), quizWithPicture("1.png", "A"));
    for (int run = 0; run < 2; ++run) {
        const ToolRun importing = runTool({QStringLiteral("import"), bank});
        EXPECT_EQ(importing.exitCode, kToolSuccess) << importing.err;
        EXPECT_EQ(importing.err, std::string());
    }
    EXPECT_EQ(folder.entries(), QStringList({QStringLiteral("1.png"), QStringLiteral("bank.qlm"),
                                             QStringLiteral("bank.xml")}));
}

// Both ways of landing on the bank are refused as usage errors. One is the default output, since
// bank.qlm imported with no output path is named bank.qlm. The other is a symbolic link to the
// bank. In both cases the bank's bytes stay as written.
TEST(ImportCommandTest, TheTestIsNeverWrittenOverTheBank) {
    const test::TempFolder folder;
    const QString bank = folder.write(QStringLiteral("bank.qlm"), "Q {T}\n");
    // The link's path string differs from the bank's, so refusing it takes resolving the link to
    // the file it points at.
    ASSERT_TRUE(QFile::link(bank, folder.path(QStringLiteral("link.qlm"))));
    const QStringList commands[] = {
        {QStringLiteral("import"), QStringLiteral("--format"), QStringLiteral("gift"), bank},
        {QStringLiteral("import"), QStringLiteral("--format"), QStringLiteral("gift"), bank,
         folder.path(QStringLiteral("link.qlm"))},
    };
    for (const QStringList& command : commands) {
        const ToolRun run = runTool(command);
        EXPECT_EQ(run.exitCode, kToolUsageError);
        EXPECT_NE(run.err.find("тест нельзя записать поверх самого банка"), std::string::npos)
            << run.err;
        EXPECT_EQ(folder.read(QStringLiteral("bank.qlm")), QByteArray("Q {T}\n"));
    }
}

// Each refusal exits with code 2, names where the fault is and leaves nothing behind.
TEST(ImportCommandTest, BadInputExitsWithTwoAndWritesNothing) {
    struct Case {
        const char* name;
        QByteArray content;
        qint64 size;  // grown sparse to this size when not 0
        const char* error;
    };
    // Each case makes one reader refuse: an unclosed brace, a file past the size limit, a DTD
    // declaration, nesting past 64 levels, and an oversized file that begins as an embedded
    // picture.
    const Case cases[] = {
        {"bad.gift", "Вопрос {=a ~b\n", 0, "«{» не закрыта"},
        {"big.gift", "Вопрос {T}\n", 10 * 1024 * 1024, "Файл слишком велик"},
        {"bomb.xml", "<!DOCTYPE quiz [<!ENTITY a \"aaaa\">]><quiz>&a;</quiz>", 0, "(DTD)"},
        {"deep.xml", DeeplyNestedQuiz(), 0, "элементы вложены глубже 64 уровней"},
        {"huge-picture.xml",
         "<quiz><question type=\"truefalse\"><questiontext><file encoding=\"base64\">",
         200 * 1024 * 1024, "Файл слишком велик"},
    };
    for (const Case& bad : cases) {
        SCOPED_TRACE(bad.name);
        const test::TempFolder folder;
        const QString bank = folder.write(QString::fromUtf8(bad.name), bad.content);
        // The oversized cases start with real content and are padded with zero bytes, so their
        // size is the thing that makes them fail.
        if (bad.size != 0) {
            ASSERT_TRUE(QFile::resize(bank, bad.size));
        }
        const ToolRun run =
            runTool({QStringLiteral("import"), bank, folder.path(QStringLiteral("out.qlm"))});
        EXPECT_EQ(run.exitCode, kToolUsageError);
        EXPECT_NE(run.err.find(bad.error), std::string::npos) << run.err;
        // Only the bank may remain: no out.qlm, and no picture or partly written file.
        EXPECT_EQ(folder.entries(), QStringList{QString::fromUtf8(bad.name)});
    }
}

// Neither question fits Aiken, so the run succeeds, out.aiken is written empty, and question 1's
// kind is named. GIFT holds both questions, writing {T} back as {TRUE}, with a blank line after
// each question.
TEST(ExportCommandTest, WritesUtf8AndListsWhatTheFormatCannotHold) {
    const test::TempFolder folder;
    const QString bank = folder.write(QStringLiteral("bank.gift"), "Ёж? {T}\n\nNa? {=Na}\n");
    ASSERT_EQ(
        runTool({QStringLiteral("import"), bank, folder.path(QStringLiteral("t.qlm"))}).exitCode,
        kToolSuccess);
    const ToolRun run = runTool({QStringLiteral("export"), folder.path(QStringLiteral("t.qlm")),
                                 folder.path(QStringLiteral("out.aiken"))});
    EXPECT_EQ(run.exitCode, kToolSuccess);
    EXPECT_NE(run.err.find("вопрос 1: вопрос пропущен: вид «истинность утверждения»"),
              std::string::npos)
        << run.err;
    EXPECT_EQ(folder.read(QStringLiteral("out.aiken")), QByteArray());
    EXPECT_EQ(runTool({QStringLiteral("export"), folder.path(QStringLiteral("t.qlm")),
                       folder.path(QStringLiteral("out.gift"))})
                  .exitCode,
              kToolSuccess);
    EXPECT_EQ(folder.read(QStringLiteral("out.gift")), QByteArray("Ёж? {TRUE}\n\nNa? {=Na}\n\n"));
}

// With --strict, the skipped true-false question fails the export, and out.aiken is not created at
// all, unlike the empty file the non-strict run leaves.
TEST(ExportCommandTest, StrictRefusesAnythingLeftOut) {
    const test::TempFolder folder;
    const QString bank = folder.write(QStringLiteral("bank.gift"), "Ёж? {T}\n");
    ASSERT_EQ(
        runTool({QStringLiteral("import"), bank, folder.path(QStringLiteral("t.qlm"))}).exitCode,
        kToolSuccess);
    const ToolRun run =
        runTool({QStringLiteral("export"), QStringLiteral("--strict"),
                 folder.path(QStringLiteral("t.qlm")), folder.path(QStringLiteral("out.aiken"))});
    EXPECT_EQ(run.exitCode, kToolFailure);
    EXPECT_FALSE(QFileInfo::exists(folder.path(QStringLiteral("out.aiken"))));
}

// The questions of a test as a format holds them, without where they stood.
QList<BankQuestion> carriedQuestions(const TestSlot& slot, ExchangeFormat format,
                                     const QString& pictureFolder) {
    // The report is discarded, since only the questions are compared. Positions name where each
    // question stood in its own file, which differs between a sample and its reimported copy, so
    // they are cleared.
    ExchangeReport report;
    // ReachOf(format) limits the conversion to what the format holds. Each side passes the folder
    // its pictures sit in: the sample folder for the sample, the temp folder for the copy.
    QuestionBank bank = SlotToBank(slot, ReachOf(format), pictureFolder, report);
    for (BankQuestion& question : bank.questions) {
        question.position.clear();
    }
    return bank.questions;
}

// Each sample test is exported to GIFT, XML and Aiken, imported back, and compared with the sample
// passed through the same format's reach. What a format drops is therefore dropped on both sides
// before the comparison.
TEST(RoundTripTest, EverySampleTestComesBackWithTheQuestionsEachFormatHolds) {
    const QDir samples(QString::fromUtf8(QUILMAR_SAMPLE_FOLDER));
    const QStringList tests =
        samples.entryList({QStringLiteral("*.qlm"), QStringLiteral("*.pqm")}, QDir::Files);
    // At least three samples must be found, so a wrong sample folder can't pass with an empty
    // loop.
    ASSERT_GE(tests.size(), 3);
    for (const QString& name : tests) {
        for (const char* extension : {"gift", "xml", "aiken"}) {
            SCOPED_TRACE(name.toStdString() + " " + extension);
            const test::TempFolder folder;
            const QString exported =
                folder.path(QStringLiteral("bank.") + QLatin1String(extension));
            const ToolRun exporting =
                runTool({QStringLiteral("export"), samples.filePath(name), exported});
            ASSERT_EQ(exporting.exitCode, kToolSuccess) << exporting.err;
            const ToolRun importing = runTool(
                {QStringLiteral("import"), exported, folder.path(QStringLiteral("back.qlm"))});
            ASSERT_EQ(importing.exitCode, kToolSuccess) << importing.err;
            // The format comes from the exported file's extension, which is also the only hint the
            // import had, since no --format was given.
            const ExchangeFormat format = *FormatOfPath(exported);
            const std::optional<TestSlot> back = loadTest(folder.path(QStringLiteral("back.qlm")));
            ASSERT_TRUE(back);
            const QList<BankQuestion> original =
                carriedQuestions(*loadTest(samples.filePath(name)), format, samples.path());
            // An empty list would make the equality below trivially true, so each sample must keep
            // at least one question in every format.
            EXPECT_FALSE(original.isEmpty());
            EXPECT_EQ(carriedQuestions(*back, format, folder.path(QString())), original);
        }
    }
}

}  // namespace
}  // namespace quilmar
