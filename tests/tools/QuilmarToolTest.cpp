/*
 * Tests the command-line tool end to end. Each test writes input files into a temporary folder,
 * runs the tool in-process through RunToolCapturing, and checks the exit code, standard output and
 * standard error. Error paths must leave exactly one prefixed line on standard error and nothing
 * on standard output. Two tests call the pack checks LinesChangedByPacking and
 * PackedReadingDifference directly. The install-settings tests rely on the fixture clearing the
 * registry path variable before and after every test.
 */
#include "TestPacking.h"
#include "ToolCommands.h"
#include "ToolRun.h"

#include "base/Cp1251.h"
#include "content/PackedTest.h"
#include "content/RecordContainer.h"
#include "content/StringCipher.h"
#include "content/TestLoader.h"
#include "content/TextTestFile.h"
#include "settings/RegistryFile.h"
#include "settings/SettingsStore.h"
#include "support/RecordingPromptService.h"
#include "support/TempFolder.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace quilmar {
namespace {

using test::ToolRun;

class QuilmarToolTest : public ::testing::Test {
protected:
    // Clearing the variable keeps a value from the environment or from an earlier test from
    // redirecting install-settings. InstallSettingsDefaultsToTheProgramFolder depends on it being
    // unset.
    void SetUp() override { qunsetenv(kRegistryPathVariable); }
    void TearDown() override { qunsetenv(kRegistryPathVariable); }

    // Every command runs with the "program" subfolder of the temporary folder as its program
    // folder. With the registry variable unset, install-settings writes its registry file there.
    ToolRun run(const QStringList& arguments) const {
        return test::RunToolCapturing(arguments, folder_.path("program"));
    }

    // The first newline must also be the last character, so "quilmar-tool: x\n" passes. "a\nb\n"
    // fails, because its first newline is at index 1 while the size minus one is 3.
    static void expectOneErrorLine(const ToolRun& result) {
        EXPECT_NE(result.exitCode, 0);
        EXPECT_TRUE(result.out.empty());
        ASSERT_FALSE(result.err.empty());
        EXPECT_EQ(result.err.find('\n'), result.err.size() - 1) << result.err;
        // rfind with start position 0 can only match at the beginning, so it returns 0 exactly
        // when the text starts with the prefix.
        EXPECT_EQ(result.err.rfind("quilmar-tool: ", 0), 0u) << result.err;
    }

    test::TempFolder folder_;
};

TEST_F(QuilmarToolTest, HelpListsTheCommands) {
    const ToolRun result = run({"--help"});
    EXPECT_EQ(result.exitCode, kToolSuccess);
    // Both flags are checked as well as the commands, so help must mention them. The empty
    // argument list below is a usage error, not a request for help.
    for (const char* command :
         {"decode", "encode", "check", "install-settings", "--raw", "--force"}) {
        EXPECT_NE(result.out.find(command), std::string::npos) << command;
    }
    EXPECT_EQ(run({}).exitCode, kToolUsageError);
}

TEST_F(QuilmarToolTest, BadArgumentsGiveOneErrorLine) {
    // The cases cover an unknown command, missing or surplus positional arguments, unknown flags,
    // and check given both --all and a file. Every one must end with the usage exit code, not the
    // general failure code.
    const QStringList cases[] = {
        {"frobnicate"},
        {"decode"},
        {"decode", "a", "b"},
        {"decode", "--fast", "a"},
        {"encode", "only-one"},
        {"install-settings", "extra"},
        {"install-settings", "--password"},
        {"check"},
        {"check", "--all", "a.qlm"},
    };
    for (const QStringList& arguments : cases) {
        const ToolRun result = run(arguments);
        SCOPED_TRACE(arguments.join(' ').toStdString());
        EXPECT_EQ(result.exitCode, kToolUsageError);
        expectOneErrorLine(result);
    }
}

TEST_F(QuilmarToolTest, UnreadableInputsGiveOneErrorLine) {
    // "big-enough" is a plain file, so an output path beneath it cannot be created.
    // folder_.path("") names the temporary folder itself, which cannot be read as a test.
    folder_.write("big-enough", "x");
    const QStringList cases[] = {
        {"decode", folder_.path("missing.qlm")},
        {"decode", folder_.path("")},
        {"encode", folder_.path("missing.txt"), folder_.path("out.qlm")},
        {"encode", folder_.path("big-enough"), folder_.path("big-enough/out.qlm")},
    };
    for (const QStringList& arguments : cases) {
        SCOPED_TRACE(arguments.join(' ').toStdString());
        const ToolRun result = run(arguments);
        EXPECT_EQ(result.exitCode, kToolFailure);
        expectOneErrorLine(result);
    }
}

// Files that the program would not take as a test of their form.
TEST_F(QuilmarToolTest, DecodeAndInfoRefuseFilesThatAreNoTest) {
    // This is a correctly enciphered text test. It is reused below under a .pqm name that lacks
    // the packed signature, under a .txt name, and under an upper-case .QLM name, and decode and
    // info refuse all three.
    const QByteArray textTest = EncipherTextTest({"[T]", "{Q}q", "a"});
    // The damaged case is the packed signature followed by one stray byte. The no-markup case is a
    // well-formed packed container with an empty title and no questions.
    const std::pair<const char*, QByteArray> cases[] = {
        {"short.pqm", "PQ"},
        {"empty.pqm", ""},
        {"text-test.pqm", textTest},
        {"damaged.pqm", QByteArray(kPackedSignature, kPackedSignatureSize) + "\x10"},
        {"no-markup.pqm", *WritePackedTest("", {}, {})},
        {"empty.qlm", ""},
        {"plain.qlm", "[T]\r\n{Q}q\r\n"},
        {"untitled.qlm", EncipherTextTest({"T", "{Q}q"})},
        {"open-title.qlm", EncipherTextTest({Cp1251(u"[Тест"), "{Q}q", "{A}a", "b"})},
        {"test.txt", textTest},
        {"upper.QLM", textTest},
    };
    for (const auto& [name, content] : cases) {
        const QString path = folder_.write(QString::fromLatin1(name), content);
        for (const char* command : {"decode", "info"}) {
            SCOPED_TRACE(std::string(command) + " " + name);
            const ToolRun result = run({command, path});
            EXPECT_EQ(result.exitCode, kToolFailure);
            expectOneErrorLine(result);
            // The refusal must name the file, so that a user running the tool over many files can
            // tell which one failed.
            EXPECT_NE(result.err.find(name), std::string::npos) << result.err;
        }
    }
}

// check prints one "path: verdict" line per readable file and keeps going after a file it cannot
// read. The exit code is 0 when all files are clean, 1 when some test has faults, and 2 when any
// file could not be taken as a test. Some files that decode refuses (empty, unenciphered,
// untitled, open title, no markup) still get a missing-title verdict here with exit 1. A folder, a
// .pqm without signature or a .txt name gives exit 2 and no verdict.
TEST_F(QuilmarToolTest, CheckReportsEveryFileAndExitsWithTheWorstOutcome) {
    const QString clean =
        folder_.write("clean.qlm", EncipherTextTest({"[T]", "{Q}q", "{A}a", "b"}));
    const QString faulty = folder_.write("faulty.qlm", EncipherTextTest({"[T]", "", "{Q}q", "a"}));
    const QString untitled = folder_.write("untitled.qlm", EncipherTextTest({"[]", "{Q}q"}));
    // Line numbers of a packed test count its markup lines as decode prints them.
    const QString packed = folder_.write(
        "packed.pqm", *WritePackedTest("[T]", {"Version=2.35"}, {{{"{Q=order}q", "a"}}}));
    const QString packedClean =
        folder_.write("clean.pqm", *WritePackedTest("[T]", {}, {{{"{Q=fact}q", "true"}}}));
    const QString missing = folder_.path("missing.qlm");
    // The editor opens any text test and reports a bad title; so does the check.
    const QString openTitle =
        folder_.write("open-title.qlm", EncipherTextTest({Cp1251(u"[Тест"), "{Q}q", "{A}a", "b"}));
    const QString notEnciphered = folder_.write("plain.qlm", "[T]\r\n");
    const QString empty = folder_.write("empty.qlm", "");
    const QString folder = folder_.path("folder.qlm");
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString withoutSignature =
        folder_.write("text-test.pqm", EncipherTextTest({"[T]", "{Q}q", "{A}a", "b"}));
    const QString noMarkup = folder_.write("no-markup.pqm", *WritePackedTest("", {}, {}));
    const QString notATestName = folder_.write("test.txt", EncipherTextTest({"[T]"}));
    const std::string noTitle = "Строка 1: Не указано, или неверно указано название теста";
    const auto verdict = [](const QString& path, const char* text) {
        return path.toStdString() + ": " + text + "\n";
    };
    // Each case gives the files passed after "check", the expected exit code, the exact standard
    // output, and whether standard error must carry something.
    const struct {
        QStringList files;
        int exitCode;
        std::string out;
        bool errorLine;
    } cases[] = {
        {{clean}, 0, verdict(clean, "Ошибок нет"), false},
        {{faulty},
         1,
         verdict(faulty, "Вопрос в строке 3: В вопросе указан всего один ответ"),
         false},
        {{untitled}, 1, verdict(untitled, noTitle.c_str()), false},
        {{openTitle}, 1, verdict(openTitle, noTitle.c_str()), false},
        {{notEnciphered}, 1, verdict(notEnciphered, noTitle.c_str()), false},
        {{empty}, 1, verdict(empty, noTitle.c_str()), false},
        {{noMarkup}, 1, verdict(noMarkup, noTitle.c_str()), false},
        {{packed},
         1,
         verdict(packed, "Вопрос в строке 3: В вопросе указан всего один ответ"),
         false},
        {{clean, packedClean},
         0,
         verdict(clean, "Ошибок нет") + verdict(packedClean, "Ошибок нет"),
         false},
        {{faulty, missing, clean},
         2,
         verdict(faulty, "Вопрос в строке 3: В вопросе указан всего один ответ") +
             verdict(clean, "Ошибок нет"),
         true},
        {{folder}, 2, "", true},
        {{withoutSignature}, 2, "", true},
        {{notATestName}, 2, "", true},
        {{openTitle, missing}, 2, verdict(openTitle, noTitle.c_str()), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.files.join(' ').toStdString());
        // Files go to the tool in the listed order, and the expected output assumes verdicts
        // follow that order. An unreadable file in the middle produces no verdict line but does
        // not stop the later ones.
        const ToolRun result = run(QStringList{"check"} + c.files);
        EXPECT_EQ(result.exitCode, c.exitCode);
        EXPECT_EQ(result.out, c.out);
        EXPECT_EQ(result.err.empty(), !c.errorLine) << result.err;
    }
}

// The UTF-8 input starts with a byte order mark and uses LF endings. encode drops the mark,
// converts each line to Windows-1251 and enciphers it on its own, keeps empty lines empty, and
// joins lines with CRLF. decode reverses this into UTF-8 with LF. With --raw it prints the
// Windows-1251 bytes with CRLF instead.
TEST_F(QuilmarToolTest, EncodeAndDecodeRoundTripUtf8Markup) {
    const QByteArray markup = "\xEF\xBB\xBF[Простой тест]\n\n{single}Столица Франции?\n+Париж\n";
    const QString input = folder_.write("test.txt", markup);
    const QString output = folder_.path("test.qlm");
    ASSERT_EQ(run({"encode", input, output}).exitCode, kToolSuccess);

    // The empty second line appears as a bare CRLF pair, so empty lines are written as nothing
    // rather than enciphered.
    EXPECT_EQ(folder_.read("test.qlm"), EncipherString(Cp1251(u"[Простой тест]")) + "\r\n\r\n" +
                                            EncipherString(Cp1251(u"{single}Столица Франции?")) +
                                            "\r\n" + EncipherString(Cp1251(u"+Париж")) + "\r\n");

    const ToolRun decoded = run({"decode", output});
    EXPECT_EQ(decoded.exitCode, kToolSuccess);
    EXPECT_EQ(decoded.out, "[Простой тест]\n\n{single}Столица Франции?\n+Париж\n");

    const ToolRun raw = run({"decode", "--raw", output});
    EXPECT_EQ(QByteArray::fromStdString(raw.out),
              Cp1251(u"[Простой тест]\r\n\r\n{single}Столица Франции?\r\n+Париж\r\n"));
}

TEST_F(QuilmarToolTest, RawEncodeTakesWindows1251Bytes) {
    // With --raw, encode takes the bytes as Windows-1251 without converting them. The non-breaking
    // space U+00A0 is held by Windows-1251, so decode prints it back as U+00A0 in UTF-8.
    const QString input = folder_.write("raw.txt", Cp1251(u"[Тест]\r\n\xA0ё"));
    ASSERT_EQ(run({"encode", "--raw", input, folder_.path("raw.qlm")}).exitCode, kToolSuccess);
    EXPECT_EQ(run({"decode", folder_.path("raw.qlm")}).out, "[Тест]\n\u00A0ё\n");
}

TEST_F(QuilmarToolTest, EncodeRefusesTextWindows1251CannotHold) {
    const QByteArray cases[] = {"[Тест]\n{single}中文\n", "[Тест]\n\xFF\xFE\n"};
    for (const QByteArray& markup : cases) {
        const QString input = folder_.write("bad.txt", markup);
        const ToolRun result = run({"encode", input, folder_.path("bad.qlm")});
        expectOneErrorLine(result);
        EXPECT_NE(result.err.find("строка 2"), std::string::npos) << result.err;
        // A refused encode must not leave a partial output file behind.
        EXPECT_FALSE(QFile::exists(folder_.path("bad.qlm")));
    }
}

// A small test with attachments beside it, as an author keeps it.
class QuilmarToolPackTest : public QuilmarToolTest {
protected:
    // Builds a source folder with a picture in a subfolder, a text attachment and a document. The
    // text test refers to them through {P} and {S} lines and is encoded to src/test.qlm. Each pack
    // test starts from that file.
    void SetUp() override {
        QuilmarToolTest::SetUp();
        QDir().mkpath(folder_.path("src/pics"));
        folder_.write("src/pics/car.jpg", "JPEG bytes");
        folder_.write("src/notes.txt", "attached text");
        folder_.write("src/doc.rtf", "{\\rtf1 document}");
        folder_.write("src/test.txt",
                      "[Упакуй меня]\nGroup=Физика\n\n"
                      "{Q}Что это?\n{P}pics\\car.jpg\n{S}text=notes.txt; file=doc.rtf\n{A}Машина\n"
                      "Дом\n\n{Q=input}Столица?\n{S}text=Встроенный текст\nПариж\n");
        // A fatal assertion here stops the test body, so no pack test runs against a missing
        // src/test.qlm.
        ASSERT_EQ(
            run({"encode", folder_.path("src/test.txt"), folder_.path("src/test.qlm")}).exitCode,
            kToolSuccess);
    }
};

// decode of the packed form prints no empty lines, so blank lines are not kept by packing. unpack
// writes each attachment flat into the output folder under its last name, so pics\car.jpg becomes
// out/car.jpg. It also writes a test.qlm that decodes to the same text as the packed file.
TEST_F(QuilmarToolPackTest, PackThenUnpackGivesBackMarkupAndAttachments) {
    const ToolRun packed = run({"pack", folder_.path("src/test.qlm"), folder_.path("test.pqm")});
    ASSERT_EQ(packed.exitCode, kToolSuccess) << packed.err;
    EXPECT_EQ(ReadSignatureHex(folder_.path("test.pqm")), QByteArray("50514D00"));
    EXPECT_EQ(run({"decode", folder_.path("test.pqm")}).out,
              "[Упакуй меня]\nGroup=Физика\n{Q}Что это?\n{P}pics\\car.jpg\n"
              "{S}text=notes.txt; file=doc.rtf\n{A}Машина\nДом\n{Q=input}Столица?\n"
              "{S}text=Встроенный текст\nПариж\n");

    const ToolRun unpacked = run({"unpack", folder_.path("test.pqm"), folder_.path("out")});
    ASSERT_EQ(unpacked.exitCode, kToolSuccess) << unpacked.err;
    EXPECT_EQ(folder_.read("out/car.jpg"), QByteArray("JPEG bytes"));
    EXPECT_EQ(folder_.read("out/notes.txt"), QByteArray("attached text"));
    EXPECT_EQ(folder_.read("out/doc.rtf"), QByteArray("{\\rtf1 document}"));
    // Comparing against the packed decode, rather than the source, checks that unpack returns the
    // markup as it was stored.
    EXPECT_EQ(run({"decode", folder_.path("out/test.qlm")}).out,
              run({"decode", folder_.path("test.pqm")}).out);
}

// The lines that a packed test would read with another meaning, by their index; every other
// line reads back as the same test.
TEST(LinesChangedByPackingTest, NamesExactlyTheLinesWhosePackedReadingChangesTheTest) {
    struct Case {
        const char* description;
        QByteArrayList lines;
        QList<qsizetype> changed;
    };
    const Case cases[] = {
        {"indented right answer loses its spaces and becomes right",
         {"[T]", "{Q}q", "  {A}yes", "no"},
         {2}},
        {"indented question line in the header opens a question",
         {"[T]", "Group=G", "  {Q}first", "a", "{Q}second"},
         {2}},
        {"indented question line in a block opens a question",
         {"[T]", "{Q}a", "x", "  {Q}b", "y"},
         {3}},
        {"indented picture line becomes a picture", {"[T]", "{Q}q", "  {P}car.jpg", "a"}, {2}},
        {"answer of spaces only vanishes", {"[T]", "{Q}q", "   ", "a"}, {2}},
        {"indented answer loses its spaces", {"[T]", "{Q=input}q", "  Paris"}, {2}},
        {"indented question line after the fifth answer still opens a question",
         {"[T]", "{Q}q", "1", "2", "3", "4", "5", "  {Q}r"},
         {7}},
        {"line breaks split an answer", {"[T]", "{Q}q", "a\vb", "c\fd", "e\rf"}, {2, 3, 4}},
        {"joint splits a parameter line", {"[T]", "{Q}q", "{S}text=a<//br\\\\>b", "a"}, {2}},
        {"comment hides what a line break uncovers", {"[T]", "{Q}q", "answer // note\vmore"}, {2}},
        {"line break in the title", {"[T\fU]", "{Q}q"}, {0}},
        {"line break splits a header value", {"[T]", "Group=A\vTime=00:10", "{Q}q"}, {1}},
        {"harmless: empty lines and blank header lines",
         {"[T]", "", "   ", "{Q}q", "", "a", ""},
         {}},
        {"harmless: indented header lines",
         {"[T]", "  Group=A", "  {A}not yet a question", "  {P}x", "{Q}q"},
         {}},
        {"harmless: indented lines with a comment are trimmed anyway",
         {"[T]", "{Q}q", "  {A}yes // right", "   // note", "  {P}car.jpg //"},
         {}},
        {"harmless: indented lines after the fifth answer",
         {"[T]", "{Q}q", "1", "2", "3", "4", "5", "  six", "   ", "{Q}r"},
         {}},
        {"harmless: tabs are kept", {"[T]", "{Q}q", "\t{A}yes", "\t"}, {}},
        {"harmless: line break in a header line without parameters",
         {"[T]", "note\vmore", "Group=A\v", "{Q}q"},
         {}},
    };
    for (const Case& testCase : cases) {
        // The list must match exactly in content and order, so any extra index fails as well as a
        // missing one.
        EXPECT_EQ(LinesChangedByPacking(testCase.lines), testCase.changed) << testCase.description;
    }
}

// In the text form, the indented "{Q}first" stays part of the header, so the source has one
// question. Packing the lines as written makes it open a second question, and the difference then
// reports "вопросов 2 вместо 1".
TEST(PackedReadingDifferenceTest, TellsWhatAPackedTestReadsBackDifferently) {
    TestSlot source;
    source.SlotLines = {"[T]", "Group=G", "  {Q}first", "a", "{Q}second", "{A}b"};
    // ParseTestLines reads SlotLines into the rest of the slot, so PackedReadingDifference
    // compares parsed content, not raw lines.
    ParseTestLines(source);
    struct Case {
        const char* description;
        QByteArray title;
        QByteArrayList header;
        QList<QByteArrayList> blocks;
        // When set, this is a fragment the returned text must contain, not the whole message.
        const char* difference;  // nullptr: reads back the same
    };
    const Case cases[] = {
        {"the same test, blank lines and all",
         "[T]",
         {"Group=G", "", "  note"},
         {{"{Q}second", "", "  {A}b // c"}},
         nullptr},
        {"packed as it was written",
         "[T]",
         {"Group=G", "  {Q}first", "a"},
         {{"{Q}second", "{A}b"}},
         "вопросов 2 вместо 1"},
        {"another answer", "[T]", {"Group=G"}, {{"{Q}second", "  {A}c"}}, "вопрос 1"},
        {"another title", "[U]", {"Group=G"}, {{"{Q}second", "{A}b"}}, "название"},
        {"another group", "[T]", {}, {{"{Q}second", "{A}b"}}, "параметры теста"},
    };
    for (const Case& testCase : cases) {
        QList<PackedQuestion> questions;
        for (const QByteArrayList& block : testCase.blocks) {
            questions.append(PackedQuestion{block});
        }
        RecordContainer packed;
        // openBytes reads the container from memory, so these cases never touch the file system.
        ASSERT_TRUE(packed.openBytes(*WritePackedTest(testCase.title, testCase.header, questions)));
        const std::optional<QString> difference = PackedReadingDifference(source, packed);
        if (testCase.difference == nullptr) {
            EXPECT_FALSE(difference.has_value()) << testCase.description;
        } else {
            ASSERT_TRUE(difference.has_value()) << testCase.description;
            EXPECT_TRUE(difference->contains(QString::fromUtf8(testCase.difference)))
                << testCase.description << ": " << difference->toStdString();
        }
    }
}

TEST_F(QuilmarToolPackTest, PackRefusesLinesThePackedFormWouldReadDifferently) {
    folder_.write("src/indented.txt",
                  "[Отступы]\n  Group=Физика\n\n{Q}Что это?\n  {A}Машина\nДом\n   \n"
                  "  {Q}Второй?\n{P}pics\\car.jpg\n  {P}pics\\car.jpg\n");
    ASSERT_EQ(run({"encode", folder_.path("src/indented.txt"), folder_.path("src/indented.qlm")})
                  .exitCode,
              kToolSuccess);
    const QString output = folder_.write("indented.pqm", "an earlier packed test");
    const QStringList before = folder_.entries();

    const ToolRun refused = run({"pack", folder_.path("src/indented.qlm"), output});
    expectOneErrorLine(refused);
    for (const char* named : {"строка 5 «  {A}Машина» (пробелы в начале)",
                              "строка 7 «   » (одни пробелы)", "строка 8 «  {Q}Второй?»",
                              "строка 10 «  {P}pics\\car.jpg»", "Уберите пробелы в начале"}) {
        EXPECT_NE(refused.err.find(named), std::string::npos) << named << "\n" << refused.err;
    }
    EXPECT_EQ(refused.err.find("строка 2 "), std::string::npos) << refused.err;
    // An output file that already exists must survive a refused pack unchanged.
    EXPECT_EQ(folder_.read("indented.pqm"), QByteArray("an earlier packed test"));
    // The folder listing must be unchanged, so a refused pack leaves no temporary or partial file
    // behind.
    EXPECT_EQ(folder_.entries(), before);
}

// Without --allow-missing, an absent attachment is an error that names it and writes nothing. With
// the flag, pack succeeds but still warns with the name on standard error.
TEST_F(QuilmarToolPackTest, MissingAttachmentFailsThePackUnlessAllowed) {
    QFile::remove(folder_.path("src/doc.rtf"));
    const ToolRun refused = run({"pack", folder_.path("src/test.qlm"), folder_.path("test.pqm")});
    expectOneErrorLine(refused);
    EXPECT_NE(refused.err.find("doc.rtf"), std::string::npos) << refused.err;
    EXPECT_FALSE(QFile::exists(folder_.path("test.pqm")));

    const ToolRun allowed =
        run({"pack", "--allow-missing", folder_.path("src/test.qlm"), folder_.path("test.pqm")});
    EXPECT_EQ(allowed.exitCode, kToolSuccess);
    EXPECT_NE(allowed.err.find("doc.rtf"), std::string::npos);
    RecordContainer container;
    ASSERT_TRUE(container.open(folder_.path("test.pqm")));
    // The record read for the missing document holds kNoFileMarker, while the picture's record
    // keeps its real bytes.
    EXPECT_EQ(*container.record(4 * 3 + 3).bytes, QByteArray(kNoFileMarker));
    EXPECT_EQ(*container.record(4 * 3 + 1).bytes, QByteArray("JPEG bytes"));
}

TEST_F(QuilmarToolPackTest, InfoCountsQuestionsByKindInBothForms) {
    ASSERT_EQ(run({"pack", folder_.path("src/test.qlm"), folder_.path("test.pqm")}).exitCode,
              kToolSuccess);
    // The summary gives title, group and question count, then a count for each kind of question.
    // The same text is expected from the text form and the packed form.
    const std::string expected =
        "Название: Упакуй меня\nГруппа: Физика\nВопросов: 2\n"
        "  единичный выбор (single): 1\n  ручной ввод ответа (input): 1\n";
    EXPECT_EQ(run({"info", folder_.path("src/test.qlm")}).out, expected);
    EXPECT_EQ(run({"info", folder_.path("test.pqm")}).out, expected);
}

TEST_F(QuilmarToolPackTest, UnpackWritesOnlyInsideTheOutputFolder) {
    // The picture path climbs with "..", the file path is absolute, and the text path has a drive
    // letter. unpack must write each one under its last name inside out/deep.
    PackedQuestion escaping;
    escaping.blockLines = {"{Q}x", "{P}..\\..\\evil.jpg", "{S}file=/etc/passwd; text=C:\\a.txt"};
    escaping.image = QByteArray("image");
    escaping.file = QByteArray("file");
    escaping.text = QByteArray("text");
    PackedQuestion nameless;
    // "pics\.." leaves no usable file name, so its image is skipped. A warning naming the path
    // goes to standard error, and the exit code still reports success.
    nameless.blockLines = {"{Q}y", "{P}pics\\.."};
    nameless.image = QByteArray("never written");
    folder_.write("evil.pqm", *WritePackedTest("[T]", {}, {escaping, nameless}));

    const ToolRun result = run({"unpack", folder_.path("evil.pqm"), folder_.path("out/deep")});
    EXPECT_EQ(result.exitCode, kToolSuccess) << result.err;
    EXPECT_EQ(folder_.read("out/deep/evil.jpg"), QByteArray("image"));
    EXPECT_EQ(folder_.read("out/deep/passwd"), QByteArray("file"));
    EXPECT_EQ(folder_.read("out/deep/a.txt"), QByteArray("text"));
    EXPECT_FALSE(QFile::exists(folder_.path("evil.jpg")));
    EXPECT_FALSE(QFile::exists(folder_.path("out/evil.jpg")));
    EXPECT_NE(result.err.find("pics\\.."), std::string::npos) << result.err;
}

TEST_F(QuilmarToolPackTest, DamagedPackedTestGivesOneErrorLine) {
    ASSERT_EQ(run({"pack", folder_.path("src/test.qlm"), folder_.path("test.pqm")}).exitCode,
              kToolSuccess);
    // Keeping only the first half of a valid packed file gives a container that starts correctly
    // but breaks off.
    const QByteArray whole = folder_.read("test.pqm");
    folder_.write("cut.pqm", whole.left(whole.size() / 2));
    for (const char* command : {"decode", "info"}) {
        SCOPED_TRACE(command);
        expectOneErrorLine(run({command, folder_.path("cut.pqm")}));
    }
    expectOneErrorLine(run({"unpack", folder_.path("cut.pqm"), folder_.path("out")}));
    // unpack also refuses a text test, since it has no packed container to read.
    expectOneErrorLine(run({"unpack", folder_.path("src/test.qlm"), folder_.path("out")}));
}

TEST_F(QuilmarToolTest, InstallSettingsWritesOnceUnlessForced) {
    const QString registryPath = folder_.path("own.reg");
    // Pointing the variable at own.reg keeps the tool from writing into the program folder.
    qputenv(kRegistryPathVariable, registryPath.toLocal8Bit());

    const ToolRun first = run({"install-settings", "--password-off"});
    EXPECT_EQ(first.exitCode, kToolSuccess) << first.err;
    test::RecordingPromptService prompts;
    // The written key is read back through LoadSettings, which must accept it without aborting
    // startup.
    const SettingsLoadResult loaded = LoadSettings(RegistryFile(registryPath).readKey(), prompts);
    EXPECT_FALSE(loaded.startupAborted);
    EXPECT_EQ(loaded.settings.Password, QByteArray(kPasswordOffMarker));

    // A second run without --force refuses to overwrite the existing key, and its message names
    // --force.
    const ToolRun second = run({"install-settings"});
    expectOneErrorLine(second);
    EXPECT_NE(second.err.find("--force"), std::string::npos);

    EXPECT_EQ(run({"install-settings", "--force"}).exitCode, kToolSuccess);
    // Without --password-off, the forced rewrite stores a Password that deciphers to
    // kFirstRunMarker.
    EXPECT_EQ(DecipherString(*RegistryFile(registryPath).readKey().stringValue("Password")),
              QByteArray(kFirstRunMarker));
}

TEST_F(QuilmarToolTest, InstallSettingsDefaultsToTheProgramFolder) {
    // With the variable cleared by SetUp, install-settings writes registry.reg into the program
    // folder that run passes. The folder is created first.
    QDir().mkpath(folder_.path("program"));
    EXPECT_EQ(run({"install-settings"}).exitCode, kToolSuccess);
    EXPECT_TRUE(QFile::exists(folder_.path("program/registry.reg")));
}

}  // namespace
}  // namespace quilmar
