/*
 * Tests the helpers behind the test editor's attachment picker. They shape the folder a picker
 * shows, take the file-name part of a stored name and decide which file names each kind of picker
 * lists. They also list a real folder, turn a chosen path into the name stored with the test and
 * pick the folder a picker starts in. Expected paths are written with '/' and passed through
 * native, so they are compared in the system's separator form. The folder tests add a named pipe
 * and a subfolder named like a picture, so that only ordinary files are listed.
 */
#include "authoring/AttachmentPicking.h"

#include "support/TempFolder.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <optional>

#include <sys/stat.h>

namespace quilmar {
namespace {

using test::TempFolder;

// Expected paths are written with "/" and compared in the system's form.
QString native(const QString& path) { return QDir::toNativeSeparators(path); }

TEST(AttachmentPickingTest, FolderIsShownWithSingleSeparatorsAndATrailingOne) {
    struct Case {
        QString chosen;
        QString shown;
    };
    // Doubled separators collapse and backslashes count as separators. One trailing separator is
    // added, and an empty folder becomes the root.
    const Case cases[] = {
        {"/home/author/tests", "/home/author/tests/"},
        {"/home/author/tests/", "/home/author/tests/"},
        {"/home//author//tests//", "/home/author/tests/"},
        {"\\home\\\\author\\tests", "/home/author/tests/"},
        {"/", "/"},
        {"", "/"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(NormalisePickerFolder(c.chosen), native(c.shown)) << c.chosen.toStdString();
    }
}

TEST(AttachmentPickingTest, FileNamePartOfAStoredNameTakesEitherSeparator) {
    struct Case {
        QString stored;
        QString fileName;
    };
    // The name is the part after the last separator of either kind. A name ending in a separator
    // gives an empty part.
    const Case cases[] = {
        {"car.jpg", "car.jpg"},
        {"pics\\car.jpg", "car.jpg"},
        {"pics/car.jpg", "car.jpg"},
        {"/a/b\\фото (1).png", "фото (1).png"},
        {"pics\\", ""},
        {"", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(StoredFileName(c.stored), c.fileName) << c.stored.toStdString();
    }
}

TEST(AttachmentPickingTest, ExtensionsAreComparedWithLetterCase) {
    struct Case {
        PickerFiles files;
        QString name;
        bool listed;
    };
    // Only the last extension counts, and its case must match, so car.JPG is not a picture and
    // car.png.txt is not one either. A name without a dot is never matched, while ".png" is. Text
    // pickers list .txt and .htm but not .html.
    const Case cases[] = {
        {PickerFiles::Pictures, "car.jpg", true},        {PickerFiles::Pictures, "car.JPG", false},
        {PickerFiles::Pictures, "car.jpeg", true},       {PickerFiles::Pictures, "scan.jp2", true},
        {PickerFiles::Pictures, "scan.j2c", true},       {PickerFiles::Pictures, "scan.j2k", true},
        {PickerFiles::Pictures, "old.tga", true},        {PickerFiles::Pictures, "old.bmp", true},
        {PickerFiles::Pictures, "car.png", true},        {PickerFiles::Pictures, "fax.tif", true},
        {PickerFiles::Pictures, "fax.tiff", true},       {PickerFiles::Pictures, "anim.gif", false},
        {PickerFiles::Pictures, "car.png.txt", false},   {PickerFiles::Pictures, "png", false},
        {PickerFiles::Pictures, ".png", true},           {PickerFiles::Text, "notes.txt", true},
        {PickerFiles::Text, "page.htm", true},           {PickerFiles::Text, "page.html", false},
        {PickerFiles::Text, "NOTES.TXT", false},         {PickerFiles::AnyFile, "README", true},
        {PickerFiles::AnyFile, "[draft] v2.docx", true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PickerListsFile(c.files, c.name), c.listed) << c.name.toStdString();
    }
}

// The type lines are the question parameters' (AttachmentTypeLine).
TEST(AttachmentPickingTest, TheBoxChoosesTheFiles) {
    EXPECT_EQ(PickerFilesFor(AttachmentBox::AnyFile), PickerFiles::AnyFile);
    EXPECT_EQ(PickerFilesFor(AttachmentBox::TextFile), PickerFiles::Text);
}

class PickerFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* name : {"car.jpg", "Car.JPG", "фото 1.png", "[скобки] (1).bmp", "README",
                                 "notes.txt", "page.htm", "page.html", ".hidden.png"}) {
            files_.write(QString::fromUtf8(name), "x");
        }
        // A subfolder named folder.jpg has a picture's extension yet must never be listed.
        ASSERT_TRUE(QDir(files_.path({})).mkpath(QStringLiteral("folder.jpg")));
        // A pipe is no file to attach.
        ASSERT_EQ(mkfifo(QFile::encodeName(files_.path("pipe.txt")).constData(), 0600), 0);
    }

    // The names are sorted only for comparison. The selected index refers to the listing's own
    // order.
    QStringList sortedNames(const PickerListing& listing) const {
        QStringList names = listing.names;
        names.sort();
        return names;
    }

    TempFolder files_;
};

TEST_F(PickerFolderTest, ListsTheFilesOfTheKindWithoutSubfoldersAndSelectsTheCurrentOne) {
    struct Case {
        PickerFiles files;
        QString currentName;
        QStringList names;
        QString selected;
    };
    // Only the file-name part of the current name is matched: "pics\\фото 1.png" selects "фото
    // 1.png" and "/elsewhere/page.htm" selects page.htm. "car.JPG" is not listed by a picture
    // picker, so nothing is selected. The AnyFile lists leave out the subfolder and the pipe.
    const Case cases[] = {
        {PickerFiles::Pictures,
         "pics\\фото 1.png",
         {".hidden.png", "[скобки] (1).bmp", "car.jpg", "фото 1.png"},
         "фото 1.png"},
        {PickerFiles::Pictures,
         "car.JPG",
         {".hidden.png", "[скобки] (1).bmp", "car.jpg", "фото 1.png"},
         {}},
        {PickerFiles::Text, "/elsewhere/page.htm", {"notes.txt", "page.htm"}, "page.htm"},
        {PickerFiles::AnyFile,
         "README",
         {".hidden.png", "Car.JPG", "README", "[скобки] (1).bmp", "car.jpg", "notes.txt",
          "page.htm", "page.html", "фото 1.png"},
         "README"},
        {PickerFiles::AnyFile,
         {},
         {".hidden.png", "Car.JPG", "README", "[скобки] (1).bmp", "car.jpg", "notes.txt",
          "page.htm", "page.html", "фото 1.png"},
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.currentName.toStdString());
        const PickerListing listing =
            ListPickerFolder(NormalisePickerFolder(files_.path({})), c.files, c.currentName);
        EXPECT_EQ(sortedNames(listing), c.names);
        if (c.selected.isEmpty()) {
            // -1 means that no entry is selected.
            EXPECT_EQ(listing.selected, -1);
        } else {
            ASSERT_GE(listing.selected, 0);
            EXPECT_EQ(listing.names.at(listing.selected), c.selected);
        }
    }
}

TEST_F(PickerFolderTest, AFolderThatIsNotThereListsNothing) {
    // A missing folder, a path naming a file and an empty path all list nothing. Nothing is
    // selected even though README is asked for.
    for (const QString& folder :
         {files_.path(QStringLiteral("vanished")), files_.path("README"), QString()}) {
        const PickerListing listing = ListPickerFolder(folder, PickerFiles::AnyFile, "README");
        EXPECT_TRUE(listing.names.isEmpty()) << folder.toStdString();
        EXPECT_EQ(listing.selected, -1);
    }
}

TEST_F(PickerFolderTest, AnUnreadableFolderListsNothing) {
    const QString locked = files_.path(QStringLiteral("locked"));
    ASSERT_TRUE(QDir().mkpath(locked));
    // A file is put inside first, so an empty listing really comes from the missing permissions.
    QFile(locked + "/inside.txt").open(QIODevice::WriteOnly);
    ASSERT_TRUE(QFile::setPermissions(locked, {}));
    // An account that can list the folder anyway gets its permissions back before the skip.
    if (QDir(locked).entryList(QDir::Files).contains("inside.txt")) {
        QFile::setPermissions(locked, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        GTEST_SKIP() << "this account reads folders whatever their permissions";
    }
    EXPECT_TRUE(ListPickerFolder(locked, PickerFiles::AnyFile, {}).names.isEmpty());
    QFile::setPermissions(locked, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

TEST(AttachmentPickingTest, TestFolderIsTheFolderOfASavedTest) {
    EXPECT_EQ(TestFolderOf({}), QString());
    // The folder of a saved test keeps a trailing separator. An empty path gives an empty folder.
    EXPECT_EQ(TestFolderOf("/home/author/tests/physics.qlm"), native("/home/author/tests/"));
    EXPECT_EQ(TestFolderOf("/physics.qlm"), native("/"));
}

TEST(AttachmentPickingTest, ChosenFileIsStoredBelowTheTestFolderOrInFull) {
    struct Case {
        QString chosen;
        QString testFolder;
        QString stored;
    };
    // A path is stored relative only when the test folder is a whole leading folder of it,
    // compared with case. /tests/ and /backup/t/ therefore stay full paths under "/t/".
    const Case cases[] = {
        {"/t/car.jpg", "/t/", "car.jpg"},
        {"/t/pics/car.jpg", "/t/", "pics/car.jpg"},
        {"/media/usb/car.jpg", "/t/", "/media/usb/car.jpg"},
        // The test folder's text inside the path of another folder is left alone.
        {"/backup/t/car.jpg", "/t/", "/backup/t/car.jpg"},
        {"/T/car.jpg", "/t/", "/T/car.jpg"},
        {"/tests/car.jpg", "/t/", "/tests/car.jpg"},
        // A test never saved has no folder: every path is stored in full.
        {"/t/car.jpg", "", "/t/car.jpg"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(StoredAttachmentName(native(c.chosen), native(c.testFolder)), native(c.stored))
            << c.chosen.toStdString();
    }
}

class PickerStartFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        root_ = files_.path({});
        for (const char* folder : {"tests/pics", "other", "work/pics"}) {
            ASSERT_TRUE(QDir(root_).mkpath(QString::fromLatin1(folder)));
        }
        files_.write("tests/test.qlm", "x");
        files_.write("tests/pics/car.jpg", "x");
        files_.write("other/dog.png", "x");
        files_.write("work/pics/car.jpg", "x");
    }

    // The relative part is joined to the root and converted to native separators. Callers give the
    // trailing separator themselves.
    QString at(const QString& relative) const { return native(root_ + '/' + relative); }

    TempFolder files_;
    QString root_;
};

TEST_F(PickerStartFolderTest, FieldNameThenItsOwnFolderThenTheTestFolder) {
    struct Case {
        const char* what;
        QString dialogFolder;
        QString field;
        QString editorFile;
        QString start;
    };
    const QString test = root_ + "/tests/test.qlm";
    // The field is looked up only below the dialog folder. When that names a file, the start is
    // the file's folder, and a full path is used as it is. Otherwise the start is the test folder.
    // In the "no dialog folder" case the field is not looked up below the test folder, even though
    // tests/pics/car.jpg exists.
    const Case cases[] = {
        {"below the dialog folder", root_ + "/tests", "pics/car.jpg", test, at("tests/pics/")},
        {"stored with backslashes", root_ + "/tests", "pics\\car.jpg", test, at("tests/pics/")},
        {"dialog folder before the test folder", root_ + "/work", "pics/car.jpg", test,
         at("work/pics/")},
        {"a full path", root_ + "/tests", root_ + "/other/dog.png", test, at("other/")},
        {"a name that is no file", root_ + "/tests", "missing.jpg", test, at("tests/")},
        {"a folder's name", root_ + "/tests", "pics", test, at("tests/")},
        {"an empty field", root_ + "/work", "", test, at("tests/")},
        {"no dialog folder", "", "pics/car.jpg", test, at("tests/")},
        {"a test never saved", root_ + "/other", "missing.jpg", "", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PickerStartFolder(c.dialogFolder, c.field, c.editorFile), c.start) << c.what;
    }
}

TEST_F(PickerStartFolderTest, ARelativeNameIsNotLookedUpInTheWorkingFolder) {
    const QString working = QDir::currentPath();
    // pics/car.jpg exists below work, which is made the working folder while the dialog folder is
    // other.
    ASSERT_TRUE(QDir::setCurrent(root_ + "/work"));
    const QString start =
        PickerStartFolder(root_ + "/other", "pics/car.jpg", root_ + "/tests/test.qlm");
    // The working folder is restored before the check, so a failure does not leave it changed.
    QDir::setCurrent(working);
    EXPECT_EQ(start, at("tests/"));
}

TEST_F(PickerStartFolderTest, RequestCarriesTheStartTheFieldAndTheTestFolder) {
    const AttachmentRequest request =
        MakeAttachmentRequest(root_ + "/tests", "pics\\car.jpg", root_ + "/tests/test.qlm");
    // The request carries the start folder, the field unchanged and the test folder with its
    // trailing separator.
    EXPECT_EQ(request, (AttachmentRequest{at("tests/pics/"), "pics\\car.jpg", at("tests/")}));
}

TEST(AttachmentPickingTest, AnswerDialogEditsTheFieldOfTheKindsForm) {
    struct Case {
        QuestionKind kind;
        int answerField;
        std::optional<AnswerFieldTarget> target;
    };
    // Single, Multiple and Order map their answer field to the Answer column with the same number,
    // up to 5. In Match, fields 1 to 5 are answers and fields 6 to 10 are variants less 5, so 7
    // becomes 2 and 10 becomes 5. Fields out of range and the other kinds have no target.
    const Case cases[] = {
        {QuestionKind::Single, 1, AnswerFieldTarget{EditFrame::Single, AnswerColumn::Answer, 1}},
        {QuestionKind::Multiple, 5,
         AnswerFieldTarget{EditFrame::Multiple, AnswerColumn::Answer, 5}},
        {QuestionKind::Order, 3, AnswerFieldTarget{EditFrame::Order, AnswerColumn::Answer, 3}},
        {QuestionKind::Match, 1, AnswerFieldTarget{EditFrame::Match, AnswerColumn::Answer, 1}},
        {QuestionKind::Match, 7, AnswerFieldTarget{EditFrame::Match, AnswerColumn::Variant, 2}},
        {QuestionKind::Match, 10, AnswerFieldTarget{EditFrame::Match, AnswerColumn::Variant, 5}},
        {QuestionKind::Single, 6, std::nullopt},
        {QuestionKind::Order, 10, std::nullopt},
        {QuestionKind::Match, 0, std::nullopt},
        {QuestionKind::Match, 11, std::nullopt},
        {QuestionKind::Input, 1, std::nullopt},
        {QuestionKind::Range, 1, std::nullopt},
        {QuestionKind::Belong, 1, std::nullopt},
        {QuestionKind::Fact, 1, std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(AnswerDialogTarget(c.kind, c.answerField), c.target)
            << QuestionKindName(c.kind).constData() << ' ' << c.answerField;
    }
}

TEST(AttachmentPickingTest, AnAnswerStaysOneLine) {
    EXPECT_EQ(OneLineAnswer("Москва"), "Москва");
    // CRLF becomes one space. LF, CR and the paragraph separator U+2029 each become one space too.
    EXPECT_EQ(OneLineAnswer("first\r\nsecond"), "first second");
    EXPECT_EQ(OneLineAnswer("a\nb\rc\u2029d"), "a b c d");
}

}  // namespace
}  // namespace quilmar
