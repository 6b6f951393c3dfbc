/*
 * Tests RegistryFile, which reads and writes a REGEDIT4 text file holding the program's key.
 * readKey gathers only quoted string values from sections naming that key, with names and section
 * headers matched regardless of case. Later lines override earlier ones, and value deletions and
 * key deletions are honoured. writeStrings edits the file in place: it replaces matching lines,
 * appends new names to the key's section and leaves every other line as it was. The fixture places
 * registry.reg in a temporary folder, and a last test covers how RegistryFilePath picks the file.
 */
#include "settings/RegistryFile.h"

#include "support/TempFolder.h"

#include <gtest/gtest.h>

namespace quilmar {
namespace {

using test::TempFolder;

// This is the header, blank line and section line that writeStrings produces for a new file, as
// the creation test confirms.
constexpr char kHeader[] = "REGEDIT4\r\n\r\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\Quilmar 2]\r\n";

class RegistryFileTest : public ::testing::Test {
protected:
    RegistryFile fileWith(const QByteArray& content) const {
        return RegistryFile(folder_.write("registry.reg", content));
    }
    RegistryFile absentFile() const { return RegistryFile(folder_.path("registry.reg")); }
    QByteArray content() const { return folder_.read("registry.reg"); }

    TempFolder folder_;
};

// Shows that escaped backslashes and quotes are decoded, name lookup ignores case, and spaces
// around '=' are accepted. It also shows that dword, hex and hex(2) values, a hex value continued
// with a trailing backslash, comments and other sections are all skipped.
TEST_F(RegistryFileTest, ReadsOnlyStringValuesOfTheProgramKey) {
    const RegistryFile registry = fileWith(QByteArray(kHeader) +
                                           "\"Skin\"=\"abc==\"\r\n"
                                           "\"Quoted\"=\"a\\\\b\\\"c\"\r\n"
                                           "\"Number\"=dword:0000001a\r\n"
                                           "\"Binary\"=hex:01,02,\\\r\n"
                                           "  03,04\r\n"
                                           "\"Expand\"=hex(2):41,00,00,00\r\n"
                                           "\"Spaced\" = \"x\"\r\n"
                                           "; a comment\r\n"
                                           "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Other]\r\n"
                                           "\"Foreign\"=\"no\"\r\n");
    const RegistryKeyValues key = registry.readKey();
    EXPECT_EQ(key.stringValue("Skin"), QByteArray("abc=="));
    EXPECT_EQ(key.stringValue("SKIN"), QByteArray("abc=="));
    EXPECT_EQ(key.stringValue("Quoted"), QByteArray("a\\b\"c"));
    EXPECT_EQ(key.stringValue("Spaced"), QByteArray("x"));
    for (const char* absent : {"Number", "Binary", "Expand", "Foreign", "Missing"}) {
        EXPECT_FALSE(key.stringValue(absent).has_value()) << absent;
    }
}

// A later dword line replaces an earlier string, so no string remains, and "=-" deletes a value. A
// lowercase section header still reopens the program key.
TEST_F(RegistryFileTest, LaterLinesWinAsOnImport) {
    const RegistryKeyValues key = fileWith(QByteArray(kHeader) +
                                           "\"Twice\"=\"first\"\r\n"
                                           "\"Twice\"=\"second\"\r\n"
                                           "\"Retyped\"=\"text\"\r\n"
                                           "\"Retyped\"=dword:00000001\r\n"
                                           "\"Deleted\"=\"text\"\r\n"
                                           "\"Deleted\"=-\r\n"
                                           "[hkey_local_machine\\software\\quilmar 2]\r\n"
                                           "\"Again\"=\"yes\"\r\n")
                                      .readKey();
    EXPECT_EQ(key.stringValue("Twice"), QByteArray("second"));
    EXPECT_FALSE(key.stringValue("Retyped").has_value());
    EXPECT_FALSE(key.stringValue("Deleted").has_value());
    EXPECT_EQ(key.stringValue("Again"), QByteArray("yes"));
}

// Deleting the key or its parent drops values read before the deletion, while a section reopened
// after it is read normally.
TEST_F(RegistryFileTest, DeletingTheKeyOrItsParentForgetsEarlierValues) {
    for (const char* deletion :
         {"[-HKEY_LOCAL_MACHINE\\SOFTWARE\\Quilmar 2]", "[-HKEY_LOCAL_MACHINE\\SOFTWARE]"}) {
        const RegistryKeyValues key = fileWith(QByteArray(kHeader) + "\"Early\"=\"1\"\r\n" +
                                               deletion + "\r\n" + kHeader + "\"Late\"=\"2\"\r\n")
                                          .readKey();
        EXPECT_FALSE(key.stringValue("Early").has_value()) << deletion;
        EXPECT_EQ(key.stringValue("Late"), QByteArray("2")) << deletion;
    }
}

// No damaged content yields a Skin value. The binary case passes an explicit length of 9 so that
// its embedded zero byte is kept.
TEST_F(RegistryFileTest, DamagedFilesReadWithoutFailing) {
    const QByteArray cases[] = {
        "",
        "REGEDIT4",
        QByteArray(kHeader) + "\"Skin\"=\"unterminated\r\n\"Good\"=\"1\"\r\n",
        QByteArray(kHeader) + "\"Skin\"=\"x\" trailing\r\n\"Good\"=\"1\"\r\n",
        QByteArray(kHeader) + "Skin=\"x\"\r\n\"Good\"=\"1\"\r\n",
        QByteArray(kHeader) + "\"Skin\"=garbage\r\n\"Good\"=\"1\"\r\n",
        QByteArray(kHeader) + "\"Skin\r\n[\r\n]\r\n\"\r\n\"Good\"=\"1\"\r\n",
        QByteArray(kHeader).left(30),
        QByteArray("\x00\xFF\xFE[\"\\\x01\x02", 9),
    };
    for (const QByteArray& content : cases) {
        const RegistryKeyValues key = fileWith(content).readKey();
        EXPECT_FALSE(key.stringValue("Skin").has_value()) << content.toHex().constData();
    }
    // The malformed lines are skipped, not the rest of the key.
    EXPECT_EQ(fileWith(cases[2]).readKey().stringValue("Good"), QByteArray("1"));
}

// A file longer than kMaxRegistryFileBytes is read as empty, even though it begins with a valid
// header and value.
TEST_F(RegistryFileTest, MissingOrOversizedFileHasNoValues) {
    EXPECT_TRUE(absentFile().readKey().isEmpty());
    QByteArray huge = kHeader;
    huge.append("\"Skin\"=\"x\"\r\n");
    huge.append(QByteArray(kMaxRegistryFileBytes, ';'));
    EXPECT_TRUE(fileWith(huge).readKey().isEmpty());
}

TEST_F(RegistryFileTest, WritingCreatesAnImportableFile) {
    // A new file gets the header and the values in the given order, with backslashes and quotes
    // escaped.
    ASSERT_TRUE(absentFile().writeStrings({{"Skin", "ab+/=="}, {"Path", "C:\\a \"b\""}}));
    EXPECT_EQ(content(), QByteArray(kHeader) +
                             "\"Skin\"=\"ab+/==\"\r\n"
                             "\"Path\"=\"C:\\\\a \\\"b\\\"\"\r\n");
    EXPECT_EQ(absentFile().readKey().stringValue("Path"), QByteArray("C:\\a \"b\""));
}

TEST_F(RegistryFileTest, WritingKeepsEverythingElseOfTheFile) {
    const QByteArray before =
        "REGEDIT4\r\n"
        "\r\n"
        "; set up by the administrator\r\n"
        "[HKEY_CURRENT_USER\\Software\\Other]\r\n"
        "\"Skin\"=\"foreign\"\r\n"
        "\r\n"
        "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Quilmar 2]\r\n"
        "\"Skin\"=\"old\"\r\n"
        "\"Blob\"=hex:01,02,\\\r\n"
        "  03\r\n"
        "\"Keep\"=dword:00000005\r\n"
        "\r\n"
        "[HKEY_LOCAL_MACHINE\\SOFTWARE\\After]\r\n"
        "\"X\"=\"y\"\r\n";
    const RegistryFile registry = fileWith(before);
    // "skin" matches "Skin" regardless of case, and the line is rewritten with the new spelling.
    // Blob's continued hex value becomes one string line, while the dword Keep is untouched. Added
    // goes after the key's last value, before the blank line, and the other sections, including
    // their own Skin, stay as they were.
    ASSERT_TRUE(registry.writeStrings({{"skin", "new"}, {"Blob", "text"}, {"Added", "1"}}));
    EXPECT_EQ(content(),
              "REGEDIT4\r\n"
              "\r\n"
              "; set up by the administrator\r\n"
              "[HKEY_CURRENT_USER\\Software\\Other]\r\n"
              "\"Skin\"=\"foreign\"\r\n"
              "\r\n"
              "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Quilmar 2]\r\n"
              "\"skin\"=\"new\"\r\n"
              "\"Blob\"=\"text\"\r\n"
              "\"Keep\"=dword:00000005\r\n"
              "\"Added\"=\"1\"\r\n"
              "\r\n"
              "[HKEY_LOCAL_MACHINE\\SOFTWARE\\After]\r\n"
              "\"X\"=\"y\"\r\n");
}

// Every line for the name, the deletion included, gets the new value, so whichever line an import
// applies last agrees.
TEST_F(RegistryFileTest, WritingUpdatesEveryDuplicateSoTheLastLineAgrees) {
    const RegistryFile registry =
        fileWith(QByteArray(kHeader) + "\"Skin\"=\"a\"\r\n\"Skin\"=\"b\"\r\n\"Skin\"=-\r\n");
    ASSERT_TRUE(registry.writeStrings({{"Skin", "c"}}));
    EXPECT_EQ(content(),
              QByteArray(kHeader) + "\"Skin\"=\"c\"\r\n\"Skin\"=\"c\"\r\n\"Skin\"=\"c\"\r\n");
}

// Because the key is deleted after its section, the write appends a blank line and a fresh section
// so that the new value follows the deletion.
TEST_F(RegistryFileTest, WritingAfterADeletedKeyStartsANewSection) {
    const QByteArray before = QByteArray(kHeader) + "\"Skin\"=\"a\"\r\n" +
                              "[-HKEY_LOCAL_MACHINE\\SOFTWARE\\Quilmar 2]\r\n";
    const RegistryFile registry = fileWith(before);
    ASSERT_TRUE(registry.writeStrings({{"Skin", "b"}}));
    EXPECT_EQ(content(), before + "\r\n" + "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Quilmar 2]\r\n" +
                             "\"Skin\"=\"b\"\r\n");
    EXPECT_EQ(registry.readKey().stringValue("Skin"), QByteArray("b"));
}

// A line ending in a backslash continues on the next line; what a write adds after such a
// stray line must still read as its own section and values.
TEST_F(RegistryFileTest, WrittenValuesAfterATrailingBackslashReadBack) {
    // The files are a header-less run of backslashes, a value line ending in two backslashes, and
    // a file ending in a single backslash with no line break. Kept must read the same before and
    // after the write.
    const QByteArray files[] = {
        "\\\\\\",
        QByteArray(kHeader) + "\"Kept\"=\"k\"\r\n\"Odd\"=\"o\"\\\\\r\n",
        QByteArray(kHeader) + "\"Kept\"=\"k\"\r\n\"Odd\"=\"o\"\\",
    };
    for (const QByteArray& file : files) {
        const RegistryFile registry = fileWith(file);
        const std::optional<QByteArray> kept = registry.readKey().stringValue("Kept");
        ASSERT_TRUE(registry.writeStrings({{"Added", "a"}})) << file.constData();
        const RegistryKeyValues key = registry.readKey();
        EXPECT_EQ(key.stringValue("Added"), QByteArray("a")) << file.constData();
        EXPECT_EQ(key.stringValue("Kept"), kept) << file.constData();
    }
}

// A value containing a line break is refused with an error text, and an empty name is refused too,
// both leaving the file unchanged. A path below a plain file cannot be written at all.
TEST_F(RegistryFileTest, RefusedWritesLeaveTheFileAsItWas) {
    const QByteArray before = QByteArray(kHeader) + "\"Skin\"=\"a\"\r\n";
    const RegistryFile registry = fileWith(before);
    QString error;
    EXPECT_FALSE(registry.writeStrings({{"Skin", "two\r\nlines"}}, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(registry.writeStrings({{"", "x"}}));
    EXPECT_EQ(content(), before);

    folder_.write("plain-file", "x");
    const RegistryFile unwritable(folder_.path("plain-file/registry.reg"));
    EXPECT_FALSE(unwritable.writeStrings({{"Skin", "b"}}));
}

// An oversized file is refused for writing and keeps its exact size.
TEST_F(RegistryFileTest, OversizedFileIsNeverRewritten) {
    QByteArray huge = kHeader;
    huge.append(QByteArray(kMaxRegistryFileBytes, ';'));
    const RegistryFile registry = fileWith(huge);
    EXPECT_FALSE(registry.writeStrings({{"Skin", "b"}}));
    EXPECT_EQ(content().size(), huge.size());
}

// With kRegistryPathVariable unset, the path is registry.reg in the given folder; when set, its
// value is used verbatim. It is unset at the end so that later tests in the process see no
// override.
TEST(RegistryFilePathTest, EnvironmentVariableOverridesTheProgramFolder) {
    qunsetenv(kRegistryPathVariable);
    EXPECT_EQ(RegistryFilePath("/opt/Quilmar"), QString("/opt/Quilmar/registry.reg"));
    qputenv(kRegistryPathVariable, "/tmp/own.reg");
    EXPECT_EQ(RegistryFilePath("/opt/Quilmar"), QString("/tmp/own.reg"));
    qunsetenv(kRegistryPathVariable);
}

}  // namespace
}  // namespace quilmar
