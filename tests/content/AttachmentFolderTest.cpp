/*
 * Exercises AttachmentFolder on a private temporary base folder: where system() puts it under
 * TMPDIR, prepare(), which must leave a directory named Quilmar owned by the caller with mode
 * 0700, targetFor(), which maps an attachment name to a path inside the folder, and remove().
 * SetUp builds a sibling 'outside' tree so each link or refusal case can check that nothing is
 * written, chmod'ed or deleted through to it. Cases about another user's folder need the superuser
 * and skip otherwise. The last test runs ExtractAttachment over a hand-built record container into
 * the prepared folder.
 */
#include "content/AttachmentFolder.h"

#include "base/Cp1251.h"
#include "content/RecordContainer.h"
#include "support/TempFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtEndian>

#include <gtest/gtest.h>

#include <optional>

#include <sys/stat.h>
#include <unistd.h>

namespace quilmar {
namespace {

// Reads the permission bits without following a final link, so a link's own entry is inspected; a
// failed lstat is reported as a test failure and the zero-initialised status is used.
mode_t modeOf(const QString& path) {
    struct stat status {};
    EXPECT_EQ(::lstat(QFile::encodeName(path).constData(), &status), 0) << path.toStdString();
    // The 07777 mask keeps the permission, setuid, setgid and sticky bits and drops the file type.
    return status.st_mode & 07777;
}

void setMode(const QString& path, mode_t mode) {
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), mode), 0) << path.toStdString();
}

// Only the superuser can make a folder belong to someone else.
bool canGiveAway() { return ::geteuid() == 0; }

void giveToAnotherUser(const QString& path) {
    constexpr uid_t kNobody = 65534;
    ASSERT_EQ(::chown(QFile::encodeName(path).constData(), kNobody, kNobody), 0);
}

class AttachmentFolderTest : public ::testing::Test {
protected:
    // Builds outside/keep.txt and outside/dir/inner.txt next to where the Quilmar folder will be,
    // giving the link tests real targets whose contents must survive.
    void SetUp() override {
        ASSERT_TRUE(QDir().mkdir(outside("")));
        base_.write("outside/keep.txt", "keep");
        ASSERT_TRUE(QDir().mkdir(outside("dir")));
        base_.write("outside/dir/inner.txt", "inner");
    }

    QString outside(const QString& name) const { return base_.path("outside/" + name); }

    void expectOutsideUntouched() const {
        EXPECT_EQ(base_.read("outside/keep.txt"), QByteArray("keep"));
        EXPECT_EQ(base_.read("outside/dir/inner.txt"), QByteArray("inner"));
        // Listing the directory also catches a file created inside it through a link, not just
        // changes to the two known files.
        EXPECT_EQ(QDir(outside("dir")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
                  QStringList{"inner.txt"});
    }

    test::TempFolder base_;
    // Declared after base_ so the temporary folder already exists when the AttachmentFolder is
    // built on its path.
    AttachmentFolder folder_{base_.path("")};
};

TEST_F(AttachmentFolderTest, SystemFolderIsQuilmarUnderTheTemporaryLocation) {
    // TMPDIR is changed only around the call to system() and put back right after, so later code
    // in the process sees its own temporary location.
    const QByteArray savedTmpDir = qgetenv("TMPDIR");
    qputenv("TMPDIR", QFile::encodeName(base_.path("")));
    const QString systemPath = AttachmentFolder::system().path();
    qputenv("TMPDIR", savedTmpDir);
    // Equality with folder_.path() shows that system() appends only the Quilmar name to the
    // temporary location.
    EXPECT_EQ(systemPath, folder_.path());
    EXPECT_EQ(QFileInfo(folder_.path()).fileName(), QStringLiteral("Quilmar"));
}

struct PrepareCase {
    const char* name;
    std::optional<mode_t> existingMode;  // empty when the folder does not exist yet
    // The umask in force while prepare() runs; under 0277 a plain mkdir would give 0500, yet the
    // test still expects 0700.
    mode_t umask;
};

class AttachmentFolderPrepare : public AttachmentFolderTest,
                                public ::testing::WithParamInterface<PrepareCase> {};

TEST_P(AttachmentFolderPrepare, LeavesAFolderForTheOwnerAlone) {
    const PrepareCase& prepareCase = GetParam();
    if (prepareCase.existingMode) {
        ASSERT_TRUE(QDir().mkdir(folder_.path()));
        setMode(folder_.path(), *prepareCase.existingMode);
    }
    // umask is process-wide, so it is restored immediately after prepare() and before any
    // assertion runs.
    const mode_t savedUmask = ::umask(prepareCase.umask);
    QString error;
    const bool prepared = folder_.prepare(&error);
    ::umask(savedUmask);
    EXPECT_TRUE(prepared) << error.toStdString();
    EXPECT_TRUE(QFileInfo(folder_.path()).isDir());
    // Every case, from an absent folder to one open at 0777, must end at exactly 0700, so an
    // existing folder of the owner is narrowed rather than refused.
    EXPECT_EQ(modeOf(folder_.path()), mode_t{0700});
}

INSTANTIATE_TEST_SUITE_P(AttachmentFolder, AttachmentFolderPrepare,
                         ::testing::Values(PrepareCase{"New", std::nullopt, 022},
                                           PrepareCase{"NewUnderNarrowUmask", std::nullopt, 0277},
                                           PrepareCase{"OpenToEveryone", 0777, 022},
                                           PrepareCase{"ReadableByOthers", 0755, 022},
                                           PrepareCase{"AlreadyPrivate", 0700, 022}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AttachmentFolderTest, PrepareRefusesALinkAndWritesNothingThrough) {
    setMode(outside("dir"), 0755);
    // Both a link to an existing directory and a dangling link are tried; prepare() must fail
    // without following either, so no 'absent' folder appears and dir keeps its 0755.
    for (const QString& target : {outside("dir"), outside("absent")}) {
        ASSERT_TRUE(QFile::link(target, folder_.path()));
        QString error;
        EXPECT_FALSE(folder_.prepare(&error)) << target.toStdString();
        EXPECT_FALSE(error.isEmpty());
        EXPECT_TRUE(QFileInfo(folder_.path()).isSymLink());
        // The link is removed before the next target so each pass starts from a missing folder
        // path.
        ASSERT_TRUE(QFile::remove(folder_.path()));
    }
    EXPECT_FALSE(QFileInfo::exists(outside("absent")));
    EXPECT_EQ(modeOf(outside("dir")), mode_t{0755});
    expectOutsideUntouched();
}

TEST_F(AttachmentFolderTest, PrepareRefusesAFile) {
    // A regular file sitting at the folder path must be refused and keep its content.
    base_.write("Quilmar", "not a folder");
    QString error;
    EXPECT_FALSE(folder_.prepare(&error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(base_.read("Quilmar"), QByteArray("not a folder"));
}

TEST_F(AttachmentFolderTest, PrepareRefusesAnotherUsersFolderAndLeavesItsMode) {
    ASSERT_TRUE(QDir().mkdir(folder_.path()));
    setMode(folder_.path(), 0777);
    // The folder is created and opened to 0777 before the skip check, so when the test does run,
    // the final mode check shows that prepare() did not narrow another user's folder.
    if (!canGiveAway()) {
        GTEST_SKIP() << "only the superuser can change a folder's owner";
    }
    giveToAnotherUser(folder_.path());
    QString error;
    EXPECT_FALSE(folder_.prepare(&error));
    EXPECT_TRUE(error.contains(QStringLiteral("другому пользователю"))) << error.toStdString();
    EXPECT_EQ(modeOf(folder_.path()), mode_t{0777});
}

TEST_F(AttachmentFolderTest, TargetIsTheFileNamePartInsideTheFolder) {
    const struct {
        QByteArray name;
        QString fileName;
    } cases[] = {
        {"car.jpg", "car.jpg"},
        {"pics\\car.jpg", "car.jpg"},
        {"../x/y.txt", "y.txt"},
        {"..\\..\\..\\etc\\passwd", "passwd"},
        {"/etc/passwd", "passwd"},
        {"C:\\a\\b.png", "b.png"},
        {"C:b.png", "b.png"},
        {"a/..b", "..b"},
        {Cp1251(u"Рисунки\\Схема №1.bmp"), QStringLiteral("Схема №1.bmp")},
    };
    // Both '/' and '\\' separate folders and a leading drive such as 'C:' is dropped, so only the
    // final component is kept; '..' parts and absolute paths cannot lead out, while a name merely
    // starting with dots, like '..b', stays. The last case shows a Windows-1251 name coming back
    // decoded as a QString.
    for (const auto& [name, fileName] : cases) {
        const std::optional<QString> target = folder_.targetFor(name);
        ASSERT_TRUE(target.has_value()) << name.toStdString();
        EXPECT_EQ(*target, folder_.path() + '/' + fileName);
    }
}

TEST_F(AttachmentFolderTest, NamesWithoutAFileNameHaveNoTarget) {
    // Names whose last component is empty, '.' or '..', a bare drive, or that contain a NUL byte
    // get no target.
    const QByteArray names[] = {
        "", "pics\\", "pics/", ".", "..", "a/..", "a\\.", "C:", QByteArray("a\0b.txt", 7),
    };
    for (const QByteArray& name : names) {
        EXPECT_FALSE(folder_.targetFor(name).has_value()) << name.toStdString();
    }
}

TEST_F(AttachmentFolderTest, RemoveDeletesLinksAsLinksAndKeepsTheirTargets) {
    ASSERT_TRUE(folder_.prepare());
    const QString inside = folder_.path();
    base_.write("Quilmar/picture.png", "png");
    ASSERT_TRUE(QDir().mkpath(inside + "/sub/deeper"));
    base_.write("Quilmar/sub/deeper/file.txt", "deep");
    // Links to a file, to a directory at two depths and to a missing path are planted inside;
    // remove() must delete the links themselves, not descend into them or touch their targets.
    ASSERT_TRUE(QFile::link(outside("keep.txt"), inside + "/to-file"));
    ASSERT_TRUE(QFile::link(outside("dir"), inside + "/to-dir"));
    ASSERT_TRUE(QFile::link(outside("dir"), inside + "/sub/to-dir"));
    ASSERT_TRUE(QFile::link(outside("absent"), inside + "/dangling"));

    QString error;
    EXPECT_TRUE(folder_.remove(&error)) << error.toStdString();
    EXPECT_FALSE(QFileInfo::exists(inside));
    expectOutsideUntouched();
}

// remove() succeeds both before the folder ever existed and again right after it was already
// removed.
TEST_F(AttachmentFolderTest, RemovingAMissingFolderSucceeds) {
    EXPECT_TRUE(folder_.remove());
    ASSERT_TRUE(folder_.prepare());
    ASSERT_TRUE(folder_.remove());
    EXPECT_TRUE(folder_.remove());
}

// Unlike a missing folder, a folder path that is a link makes remove() fail and leaves the link in
// place.
TEST_F(AttachmentFolderTest, RemoveLeavesAFolderPathThatIsALinkAlone) {
    ASSERT_TRUE(QFile::link(outside("dir"), folder_.path()));
    QString error;
    EXPECT_FALSE(folder_.remove(&error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_TRUE(QFileInfo(folder_.path()).isSymLink());
    expectOutsideUntouched();
}

TEST_F(AttachmentFolderTest, RemoveLeavesAnotherUsersFolderAlone) {
    ASSERT_TRUE(QDir().mkdir(folder_.path()));
    base_.write("Quilmar/theirs.txt", "theirs");
    if (!canGiveAway()) {
        GTEST_SKIP() << "only the superuser can change a folder's owner";
    }
    giveToAnotherUser(folder_.path());
    EXPECT_FALSE(folder_.remove());
    EXPECT_EQ(base_.read("Quilmar/theirs.txt"), QByteArray("theirs"));
}

// Frames content as one container record, a 4-byte little-endian signed length followed by the
// bytes; "q1" becomes 02 00 00 00 then 'q' '1'.
QByteArray record(const QByteArray& content) {
    char length[4];
    qToLittleEndian(static_cast<qint32>(content.size()), length);
    return QByteArray(length, 4) + content;
}

TEST_F(AttachmentFolderTest, OfTwoAttachmentsWithOneFileNameTheLastExtractedWins) {
    ASSERT_TRUE(folder_.prepare());
    const QByteArray noImage(kNoImageMarker);
    const QByteArray noText(kNoTextMarker);
    RecordContainer container;
    // After the "PQM\0" signature come two items of four records each, text, no-image marker,
    // no-text marker and file content, so items 1 and 2 carry the files "first" and "second".
    ASSERT_TRUE(container.openBytes(QByteArray("PQM\0", 4) + record("q1") + record(noImage) +
                                    record(noText) + record("first") + record("q2") +
                                    record(noImage) + record(noText) + record("second")));
    // The two names differ only in their folder part and separator, so both map to the same path
    // inside the folder.
    const std::optional<QString> firstTarget = folder_.targetFor("a\\report.txt");
    const std::optional<QString> secondTarget = folder_.targetFor("b/report.txt");
    ASSERT_TRUE(firstTarget && secondTarget);
    ASSERT_EQ(*firstTarget, *secondTarget);

    EXPECT_EQ(ExtractAttachment(container, 1, AttachmentPart::File, *firstTarget).outcome,
              ExtractResult::Outcome::Extracted);
    EXPECT_EQ(ExtractAttachment(container, 2, AttachmentPart::File, *secondTarget).outcome,
              ExtractResult::Outcome::Extracted);
    // The second extraction overwrites the first and leaves no other entry; Hidden is listed so
    // stray dot-files would show up.
    EXPECT_EQ(base_.read("Quilmar/report.txt"), QByteArray("second"));
    EXPECT_EQ(
        QDir(folder_.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
        QStringList{"report.txt"});
}

}  // namespace
}  // namespace quilmar
