/*
 * Tests the file-name helpers and the reading and writing of test files. SanitizeFileName drops
 * characters a file name cannot hold, turns double quotes and guillemets into single quotes and
 * removes one trailing blank. EnsureExtension appends the extension unless the name already ends
 * with it in the same case. The TextTestFileTest fixture sends every write through
 * WriteTextTestLines with a progress callback, and the read tests run ReadTextTestLines on CRLF,
 * LF, plain, empty and missing files.
 */
#include "authoring/EditorFiles.h"

#include "base/Cp1251.h"
#include "content/StringCipher.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

namespace quilmar {
namespace {

using test::TempFolder;

// Only one trailing blank is removed: "Тест  " keeps one. In "Тест ?" the "?" is dropped and the
// blank it leaves is cut as well, so the cut comes after the removal of characters.
TEST(SanitizeFileNameTest, MakesATitleFitForAFileName) {
    const std::pair<const char16_t*, const char16_t*> cases[] = {
        {u"Новый тест", u"Новый тест"},
        {u"Физика: 9/10 класс?", u"Физика 910 класс"},
        {u"\"Тест\" по «истории»", u"'Тест' по 'истории'"},
        {u"a\\b*c<d>e|f", u"abcdef"},
        {u"Тест ", u"Тест"},
        {u"Тест  ", u"Тест "},
        {u"Тест ?", u"Тест"},
        {u" Тест", u" Тест"},
        {u"", u""},
    };
    // The title is streamed with each failure so that the failing case can be identified.
    for (const auto& [title, name] : cases) {
        EXPECT_EQ(SanitizeFileName(QString::fromUtf16(title)), QString::fromUtf16(name))
            << QString::fromUtf16(title).toStdString();
    }
}

// The extension check is case-sensitive: ".QLM" does not count, so a second extension is added. An
// empty name becomes the bare extension.
TEST(EnsureExtensionTest, EndsTheNameWithTheExtensionOnce) {
    const std::pair<const char16_t*, const char16_t*> cases[] = {
        {u"тест", u"тест.qlm"},
        {u"тест.qlm", u"тест.qlm"},
        {u"тест.QLM", u"тест.QLM.qlm"},
        {u"тест.qlm.qlm", u"тест.qlm.qlm"},
        {u"тест.txt", u"тест.txt.qlm"},
        {u"тестqlm", u"тестqlm.qlm"},
        {u"", u".qlm"},
    };
    for (const auto& [name, expected] : cases) {
        EXPECT_EQ(EnsureExtension(QString::fromUtf16(name), QStringLiteral(".qlm")),
                  QString::fromUtf16(expected))
            << QString::fromUtf16(name).toStdString();
    }
}

class TextTestFileTest : public ::testing::Test {
protected:
    // Clears the recorded progress first, so the list holds only the callbacks of this one write.
    bool write(const QString& path, const QByteArrayList& lines, QString* error = nullptr) {
        progress_.clear();
        return WriteTextTestLines(
            path, lines, [this](qsizetype written) { progress_.append(written); }, error);
    }

    // Folder the tests write into. entries() lets a test check that only the expected files remain
    // in it.
    TempFolder folder_;
    QList<qsizetype> progress_;
};

TEST_F(TextTestFileTest, WritesEachLineEncipheredWithCrLfAndReadsItBack) {
    // The 100000-byte line checks that a long line survives the round trip. The empty lines come
    // out in the file as bare CRLF pairs.
    const QByteArrayList lines = {Cp1251(u"[Тест]"),       "", "Version=2.35", "",
                                  QByteArray(100000, 'x'), ""};
    // The target already exists with other content, so the write must replace it completely.
    const QString path = folder_.write("test.qlm", "old content");
    ASSERT_TRUE(write(path, lines));

    EXPECT_EQ(folder_.read("test.qlm"), EncipherString(lines[0]) + "\r\n\r\n" +
                                            EncipherString(lines[2]) + "\r\n\r\n" +
                                            EncipherString(lines[4]) + "\r\n\r\n");
    // The callback runs once per line and receives the number of lines written so far: six lines
    // give 1 through 6.
    EXPECT_EQ(progress_, QList<qsizetype>({1, 2, 3, 4, 5, 6}));
    // No file other than the target is left in the folder after the write.
    EXPECT_EQ(folder_.entries(), QStringList{"test.qlm"});

    const TextTestLines read = ReadTextTestLines(path);
    ASSERT_TRUE(read.lines);
    EXPECT_EQ(*read.lines, lines);
}

TEST_F(TextTestFileTest, FailedWriteSaysWhyAndTouchesNothing) {
    // A file standing where the folder should be stops even a privileged user.
    folder_.write("folder", "not a folder");
    QString error;
    // The parent of the target is a plain file, so the write must fail, give a non-empty error and
    // leave that file as it was.
    EXPECT_FALSE(write(folder_.path("folder/test.qlm"), {"[T]"}, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(folder_.read("folder"), QByteArray("not a folder"));
    EXPECT_EQ(folder_.entries(), QStringList{"folder"});
}

TEST_F(TextTestFileTest, ReadsOtherLineEndingsAndDoesNotRefuseFilesThatAreNoTest) {
    const QByteArray cipher = EncipherString("[T]");
    // LF endings are accepted as well: two LFs in a row give an empty line between the two
    // deciphered lines.
    folder_.write("lf.qlm", cipher + "\n\n" + cipher);
    EXPECT_EQ(ReadTextTestLines(folder_.path("lf.qlm")).lines, QByteArrayList({"[T]", "", "[T]"}));

    // A file holding text that was never enciphered is not refused; its line comes back passed
    // through DecipherString.
    folder_.write("plain.qlm", "[T]\r\n");
    EXPECT_EQ(ReadTextTestLines(folder_.path("plain.qlm")).lines,
              QByteArrayList{DecipherString("[T]")});

    // An empty file gives an empty list of lines, not an error.
    folder_.write("empty.qlm", "");
    EXPECT_EQ(ReadTextTestLines(folder_.path("empty.qlm")).lines, QByteArrayList());
}

TEST_F(TextTestFileTest, UnreadableFileSaysWhy) {
    // A missing file and the folder itself (an empty name) must both fail with a message.
    for (const QString& path : {folder_.path("missing.qlm"), folder_.path("")}) {
        SCOPED_TRACE(path.toStdString());
        const TextTestLines read = ReadTextTestLines(path);
        EXPECT_FALSE(read.lines);
        EXPECT_FALSE(read.error.isEmpty());
    }
}

}  // namespace
}  // namespace quilmar
