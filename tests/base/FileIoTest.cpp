/*
 * Tests the file helpers against a real temporary folder from TempFolder. WriteFileAtomically must
 * replace a file's bytes, clear stale temporaries named after the target, keep permissions and
 * follow links. CreateFileAtomically must write only to a free name, CreateFolder must make nested
 * folders, and ReadWholeFile must read up to a size limit. The failing cases check that a reason
 * lands in the error string and that what was on disk stays as it was.
 */
#include "base/FileIo.h"

#include "support/TempFolder.h"

#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <sys/file.h>

namespace quilmar {
namespace {

using test::TempFolder;

TEST(WriteFileAtomicallyTest, ReplacesTheFileAndLeavesNoTemporaryBehind) {
    TempFolder folder;
    const QString target = folder.write("report.txt", "old content");
    ASSERT_TRUE(WriteFileAtomically(target, "new"));
    EXPECT_EQ(folder.read("report.txt"), QByteArray("new"));
    EXPECT_EQ(folder.entries(), QStringList{"report.txt"});
}

// Only report.txt.part-Killed is expected to go: another file's temporary, the part-backup1 name
// and the temporary held under a lock all stay.
TEST(WriteFileAtomicallyTest, RemovesOnlyTheTemporariesNoLiveWriterHolds) {
    TempFolder folder;
    const QString target = folder.write("report.txt", "old content");
    folder.write("report.txt.part-Killed", "left by a killed save");
    folder.write("report.txt.part-backup1", "a name of the user's");
    folder.write("other.txt.part-Killed", "another file's save");
    QFile live(folder.write("report.txt.part-Living", "a save in progress"));
    ASSERT_TRUE(live.open(QIODevice::ReadOnly));
    // An exclusive, non-blocking flock on the open file marks it as held by a save still running;
    // zero means the lock was taken.
    ASSERT_EQ(::flock(live.handle(), LOCK_EX | LOCK_NB), 0);

    ASSERT_TRUE(WriteFileAtomically(target, "new"));
    EXPECT_EQ(folder.entries(), (QStringList{"other.txt.part-Killed", "report.txt",
                                             "report.txt.part-backup1", "report.txt.part-Living"}));
}

TEST(WriteFileAtomicallyTest, KeepsTheFilesPermissionsAndWritesThroughALink) {
    TempFolder folder;
    const QString real = folder.write("real.txt", "old");
    ASSERT_TRUE(QFile::setPermissions(real, QFile::ReadOwner | QFile::WriteOwner));
    ASSERT_TRUE(QFile::link(real, folder.path("link.txt")));

    ASSERT_TRUE(WriteFileAtomically(folder.path("link.txt"), "new"));
    // The link must stay a link, with the new bytes landing in the file it points to.
    EXPECT_TRUE(QFileInfo(folder.path("link.txt")).isSymLink());
    EXPECT_EQ(folder.read("real.txt"), QByteArray("new"));
    const QFile::Permissions groupAndOthers =
        QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther;
    // The file was owner-only before the write, and no group or other bit may appear after it.
    EXPECT_FALSE(QFile::permissions(real) & groupAndOthers);
}

TEST(WriteFileAtomicallyTest, FailureKeepsTheOldFileAndSaysWhy) {
    TempFolder folder;
    // A regular file where a folder is expected stops even a privileged user.
    folder.write("not-a-folder", "x");
    QString error;
    // Creating anything under a path whose parent is a regular file fails with ENOTDIR, so this
    // failure does not rest on permissions.
    EXPECT_FALSE(WriteFileAtomically(folder.path("not-a-folder/out.txt"), "data", &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(folder.read("not-a-folder"), QByteArray("x"));
}

TEST(CreateFileAtomicallyTest, WritesANewFileWhole) {
    TempFolder folder;
    ASSERT_TRUE(CreateFileAtomically(folder.path("new.png"), "picture"));
    EXPECT_EQ(folder.read("new.png"), QByteArray("picture"));
    EXPECT_EQ(folder.entries(), QStringList{"new.png"});
}

// A taken name stays as it was, be it a file or a link, even one that leads nowhere.
TEST(CreateFileAtomicallyTest, NeverReplacesWhatHoldsTheName) {
    TempFolder folder;
    folder.write("file.png", "theirs");
    // nowhere.png is never created, so link.png is a dangling link.
    ASSERT_TRUE(QFile::link(folder.path("nowhere.png"), folder.path("link.png")));
    for (const char* name : {"file.png", "link.png"}) {
        SCOPED_TRACE(name);
        QString error;
        EXPECT_FALSE(CreateFileAtomically(folder.path(name), "ours", &error));
        EXPECT_FALSE(error.isEmpty());
    }
    EXPECT_EQ(folder.read("file.png"), QByteArray("theirs"));
    EXPECT_TRUE(QFileInfo(folder.path("link.png")).isSymLink());
    // No temporary is left behind (a link that leads nowhere is not listed).
    EXPECT_EQ(folder.entries(), QStringList{"file.png"});
}

TEST(CreateFolderTest, CreatesMissingParentsAndAcceptsAnExistingFolder) {
    TempFolder folder;
    EXPECT_TRUE(CreateFolder(folder.path("Tests/Физика")));
    EXPECT_TRUE(QFileInfo(folder.path("Tests/Физика")).isDir());
    EXPECT_TRUE(CreateFolder(folder.path("Tests")));
}

TEST(CreateFolderTest, FileInTheWaySaysWhy) {
    TempFolder folder;
    folder.write("Tests", "x");
    QString error;
    EXPECT_FALSE(CreateFolder(folder.path("Tests"), &error));
    EXPECT_FALSE(error.isEmpty());
    // With a file named Tests in place, making a folder beneath it fails as well.
    EXPECT_FALSE(CreateFolder(folder.path("Tests/Физика"), &error));
    EXPECT_EQ(folder.read("Tests"), QByteArray("x"));
}

TEST(ReadWholeFileTest, ReadsWithinTheLimit) {
    TempFolder folder;
    // A NUL, a 0xFF byte and CR LF check that the bytes come back untranslated; the limit equals
    // the size, so the limit is inclusive.
    const QString path = folder.write("data.bin", QByteArray("\x00\xFF\r\n", 4));
    const FileReadResult result = ReadWholeFile(path, 4);
    ASSERT_TRUE(result.bytes.has_value());
    EXPECT_EQ(*result.bytes, QByteArray("\x00\xFF\r\n", 4));
}

TEST(ReadWholeFileTest, RefusesMissingOversizedAndFolderPaths) {
    TempFolder folder;
    const QString big = folder.write("big.bin", QByteArray(10, 'x'));

    const FileReadResult missing = ReadWholeFile(folder.path("absent"), 100);
    EXPECT_FALSE(missing.bytes.has_value());
    EXPECT_TRUE(missing.missing);

    // Ten bytes against a limit of nine is refused, yet not reported as missing.
    const FileReadResult oversized = ReadWholeFile(big, 9);
    EXPECT_FALSE(oversized.bytes.has_value());
    EXPECT_FALSE(oversized.missing);
    EXPECT_FALSE(oversized.error.isEmpty());

    // The empty name gives a path that exists but does not open as a file, so missing stays false.
    const FileReadResult directory = ReadWholeFile(folder.path(""), 100);
    EXPECT_FALSE(directory.bytes.has_value());
    EXPECT_FALSE(directory.missing);
}

TEST(ReadWholeFileTest, GivesTheSystemsOwnReasonForAFileThatCannotBeOpened) {
    TempFolder folder;
    for (const QString& path : {folder.path("absent"), folder.path("")}) {
        QFile file(path);
        ASSERT_FALSE(file.open(QIODevice::ReadOnly));
        // The error must be QFile's own errorString for the same path, word for word.
        EXPECT_EQ(ReadWholeFile(path, 100).error, file.errorString()) << path.toStdString();
    }
}

}  // namespace
}  // namespace quilmar
