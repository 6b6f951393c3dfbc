/*
 * Tests CollectLogs, which walks the given folders and their subfolders and returns the logs it
 * could read, a list of skipped paths each with a reason, and a cancelled flag. The logs come from
 * WrittenLog, which writes them through the program's own answer checking and report writer, so
 * the collector reads exactly what a finished run leaves behind. Each test fills a temporary
 * folder, calls CollectLogs once and inspects logs, skipped and cancelled. The last test passes a
 * progress callback, and a false return from it asks the reading to stop.
 */
#include "analysis/LogCollection.h"

#include "WrittenLogs.h"
#include "support/TempFolder.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <unistd.h>

namespace quilmar {
namespace {

// Builds a whole exam log of a one-question test with two options; the checker picks option 1.
// Only the user name changes between calls, so two such logs differ just in that name.
QByteArray oneQuestionLog(const char16_t* userName) {
    return test::WrittenLog({u"Тест",
                             userName,
                             TestMode::Exam,
                             1,
                             {{test::MakeQuestion(u"{Q}Да?", {u"{A}да", u"нет"}), 1,
                               [](TAnswerChecker& c) { c.chooseOption(1); }}}});
}

// Returns the reason recorded for a path. A path that was not skipped yields a marker text, so an
// equality check against an expected reason fails with a readable value.
QString reasonFor(const LogCollection& collection, const QString& path) {
    for (const SkippedFile& skipped : collection.skipped) {
        if (skipped.path == path) {
            return skipped.reason;
        }
    }
    return QStringLiteral("(not skipped)");
}

// Two logs lie at different depths, one in the root and one two folders down. Beside them are four
// other files.
TEST(LogCollectionTest, LogsOfSubfoldersAreReadAndOtherFilesListedWithTheirReason) {
    test::TempFolder folder;
    QDir(folder.path(QString())).mkpath(QStringLiteral("room2/pc7"));
    folder.write(QStringLiteral("2026-03-02_09-00-00_A.txt"), oneQuestionLog(u"A"));
    folder.write(QStringLiteral("room2/pc7/2026-03-02_09-00-00_B.txt"), oneQuestionLog(u"B"));
    folder.write(QStringLiteral("notes.txt"), "shopping list\r\n");
    folder.write(QStringLiteral("empty.txt"), "");
    folder.write(QStringLiteral("picture.png"), "not a text");
    const QString big = folder.write(QStringLiteral("room2/big.txt"), QByteArray());
    // Grows the file to 50 MiB (52428800 bytes) without writing any content. The reason checked
    // below says the file is too large.
    QFile(big).resize(50 * 1024 * 1024);
    // The root's listing is taken before collecting and compared at the end, so reading must
    // neither add nor remove anything there.
    const QStringList before = QDir(folder.path(QString())).entryList(QDir::AllEntries);

    const LogCollection collection = CollectLogs({folder.path(QString())});

    // A's log lies in the root and B's lies in room2/pc7. The expected order puts the root's log
    // first.
    ASSERT_EQ(collection.logs.size(), 2);
    EXPECT_EQ(collection.logs[0].userName, "A");
    EXPECT_EQ(collection.logs[1].userName, "B");
    // The time taken comes from the file name's stamp 2026-03-02_09-00-00 and is read as UTC.
    EXPECT_EQ(collection.logs[1].taken, QDateTime(QDate(2026, 3, 2), QTime(9, 0), Qt::UTC));
    // Three entries are skipped: notes.txt, empty.txt and room2/big.txt. The .png file is
    // therefore neither read nor listed.
    EXPECT_EQ(collection.skipped.size(), 3);
    EXPECT_TRUE(reasonFor(collection, folder.path(QStringLiteral("notes.txt")))
                    .contains(QStringLiteral("не отчет")));
    EXPECT_EQ(reasonFor(collection, folder.path(QStringLiteral("empty.txt"))),
              QStringLiteral("пустой файл"));
    EXPECT_TRUE(reasonFor(collection, big).contains(QStringLiteral("слишком велик")));
    EXPECT_FALSE(collection.cancelled);
    EXPECT_EQ(QDir(folder.path(QString())).entryList(QDir::AllEntries), before);
}

// The same bytes sit under the same name in pc1 and share; they are read once. The B log has
// another stamp in its name, so it is read too, giving two logs.
TEST(LogCollectionTest, ALogCopiedTwiceIsReadOnce) {
    test::TempFolder folder;
    QDir(folder.path(QString())).mkpath(QStringLiteral("pc1"));
    QDir(folder.path(QString())).mkpath(QStringLiteral("share"));
    const QByteArray log = oneQuestionLog(u"A");
    const QString first = folder.write(QStringLiteral("pc1/2026-03-02_09-00-00_A.txt"), log);
    const QString copy = folder.write(QStringLiteral("share/2026-03-02_09-00-00_A.txt"), log);
    folder.write(QStringLiteral("share/2026-03-02_09-00-01_B.txt"), oneQuestionLog(u"B"));
    const LogCollection collection = CollectLogs({folder.path(QString())});
    EXPECT_EQ(collection.logs.size(), 2);
    // The copy's reason names the path that was kept, which is the one in pc1.
    EXPECT_EQ(reasonFor(collection, copy), QStringLiteral("повторяет файл ") + first);
}

// Only files alike in name and size have their contents compared; two runs of one name and
// size are both read, and a copy of the second is still told from the first.
TEST(LogCollectionTest, FilesAlikeInNameAndSizeAreCopiesOnlyWhenTheirBytesAgree) {
    test::TempFolder folder;
    for (const char* sub : {"pc1", "pc2", "share"}) {
        QDir(folder.path(QString())).mkpath(QString::fromLatin1(sub));
    }
    const QString name = QStringLiteral("2026-03-02_09-00-00_X.txt");
    const QByteArray a = oneQuestionLog(u"A");
    const QByteArray b = oneQuestionLog(u"B");
    // The two logs differ only in a one-letter user name, so their sizes are equal and name and
    // size alone cannot tell them apart.
    ASSERT_EQ(a.size(), b.size());
    folder.write(QStringLiteral("pc1/") + name, a);
    const QString second = folder.write(QStringLiteral("pc2/") + name, b);
    const QString copy = folder.write(QStringLiteral("share/") + name, b);

    const LogCollection collection = CollectLogs({folder.path(QString())});

    ASSERT_EQ(collection.logs.size(), 2);
    EXPECT_EQ(collection.logs[0].userName, "A");
    EXPECT_EQ(collection.logs[1].userName, "B");
    // The copy in share matches pc2's file byte for byte and is told from pc1's file, although
    // that file has the same name and size.
    EXPECT_EQ(reasonFor(collection, copy), QStringLiteral("повторяет файл ") + second);
}

// A folder that does not exist is listed under its own path with a reason, and no logs are
// returned.
TEST(LogCollectionTest, AFolderThatCannotBeReadIsListed) {
    test::TempFolder folder;
    const QString missing = folder.path(QStringLiteral("gone"));
    const LogCollection collection = CollectLogs({missing});
    EXPECT_TRUE(collection.logs.isEmpty());
    EXPECT_EQ(reasonFor(collection, missing), QStringLiteral("папку нельзя прочитать"));

    if (geteuid() != 0) {  // the owner of everything reads a closed folder all the same
        const QString closed = folder.path(QStringLiteral("closed"));
        QDir().mkpath(closed);
        // With no permissions at all, the owner can no longer list the folder.
        QFile::setPermissions(closed, QFile::Permissions());
        EXPECT_EQ(reasonFor(CollectLogs({closed}), closed),
                  QStringLiteral("папку нельзя прочитать"));
        // The permissions are given back so that the folder can be listed and removed again.
        QFile::setPermissions(closed, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
}

// There are 200 identical logs under different names, so none of them counts as a copy. Whenever
// the callback is called, it sees a total of 200 and at least one file done.
TEST(LogCollectionTest, CancellingStopsTheReadingBetweenSteps) {
    test::TempFolder folder;
    const QByteArray log = oneQuestionLog(u"A");
    for (int i = 0; i < 200; ++i) {
        // Zero-padding to three digits gives names 000.txt to 199.txt.
        folder.write(QStringLiteral("%1.txt").arg(i, 3, 10, QLatin1Char('0')), log);
    }
    int calls = 0;
    const LogCollection collection =
        CollectLogs({folder.path(QString())}, [&](int done, int total) {
            EXPECT_EQ(total, 200);
            EXPECT_GT(done, 0);
            // On the first call calls becomes 1 and 1 < 2 returns true; on the second call 2 < 2
            // returns false, which cancels the reading partway through.
            return ++calls < 2;
        });
    EXPECT_TRUE(collection.cancelled);
    EXPECT_GT(collection.logs.size(), 0);
    // The reading stopped between steps, so some logs were read but not all 200.
    EXPECT_LT(collection.logs.size(), 200);
}

}  // namespace
}  // namespace quilmar
