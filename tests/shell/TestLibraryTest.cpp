/*
 * Tests the test library, which is built in two steps. ScanTests lists test files under the Tests
 * folder by mask; BuildLibrary then reads each listed file's title and group into a flat list of
 * names and paths and a tree of groups. ScanLibrary runs both steps and restores a selection.
 * BuildLibrary keeps two cache files: paths.dat holds each path with its age, and names.dat holds
 * each name with its group. It reuses a cached entry only while the listed path and age match, and
 * otherwise reads files again behind a progress panel. Helpers build enciphered text tests and
 * packed tests from CP1251 lines in a temporary program folder, and RecordingProgress records
 * panel calls so a test can tell a cached build from a reread. Further tests cover the packed file
 * age, group lookup, the selection restored from a list index and where the cache is kept.
 */
#include "shell/TestLibrary.h"

#include "base/Cp1251.h"
#include "base/Lines.h"
#include "content/PackedTest.h"
#include "content/TextTestFile.h"
#include "support/TempFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <ostream>

#include <sys/stat.h>
#include <unistd.h>

// Failure messages show Qt text as text; it lives in the global namespace, where ADL looks.
static void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}

namespace quilmar {
namespace {

// Encodes each UTF-16 literal as a CP1251 line, the encoding that the test files and the cache
// use.
QByteArrayList markup(const QList<const char16_t*>& lines) {
    QByteArrayList result;
    for (const char16_t* line : lines) {
        result.append(Cp1251(line));
    }
    return result;
}

// Decodes CP1251 names back to QString so that failures print readable text.
QStringList texts(const QByteArrayList& names) {
    QStringList result;
    for (const QByteArray& name : names) {
        result.append(FromCp1251(name));
    }
    return result;
}

// Builds the expected QString lists straight from UTF-16 literals, so they can be compared with
// the decoded results.
QStringList texts(std::initializer_list<const char16_t*> names) {
    QStringList result;
    for (const char16_t* name : names) {
        result.append(QString::fromUtf16(name));
    }
    return result;
}

// The tree as lines "group: test icon position", groups alone as "group:".
QStringList treeLines(const QList<LibraryGroupNode>& tree) {
    QStringList lines;
    for (const LibraryGroupNode& group : tree) {
        lines.append(FromCp1251(group.name) + ':');
        for (const LibraryTestNode& test : group.tests) {
            // The icon is printed as its integer value (1 for a text test and 2 for a packed one,
            // as the tree test shows). The position is the test's place in the flat list, counted
            // from 1.
            lines.append(QStringLiteral("%1: %2 %3 %4")
                             .arg(FromCp1251(group.name), FromCp1251(test.name))
                             .arg(static_cast<int>(test.icon))
                             .arg(test.position));
        }
    }
    return lines;
}

// The superuser passes permission checks, so tests that rely on an unreadable or unwritable path
// skip themselves when run that way.
bool runsAsSuperuser() { return ::geteuid() == 0; }

struct FileSpec {
    QString name;  // relative to the Tests folder
    QByteArray content;
};

// Enciphers the lines as a text test: the first line is the bracketed title and the rest form the
// header.
FileSpec textTest(const QString& name, std::initializer_list<const char16_t*> lines) {
    return {name, EncipherTextTest(markup(lines))};
}

// Writes a packed test from the title line, optional header lines and an empty third part.
FileSpec packedTest(const QString& name, const char16_t* titleLine,
                    std::initializer_list<const char16_t*> header = {}) {
    return {name, WritePackedTest(Cp1251(titleLine), markup(header), {}).value()};
}

// The modification time set here becomes the file's packed age. The file is opened first because
// setFileTime works on an open file.
void setModified(const QString& path, const QDateTime& time) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite)) << path.toStdString();
    ASSERT_TRUE(file.setFileTime(time, QFileDevice::FileModificationTime));
}

// A program folder with its Tests folder and the cache files beside them.
class ProgramFolder {
public:
    // Creates the Tests folder up front, so a build or scan with no test files still finds it.
    ProgramFolder() { EXPECT_TRUE(QDir().mkpath(testPath({}))); }

    // An empty name gives the temporary folder itself, which is the program folder that holds the
    // cache files.
    QString path() const { return folder_.path({}); }
    QString testPath(const QString& name) const {
        return QDir(folder_.path(kLibraryFolderName)).filePath(name);
    }

    // Creates any subfolders in the relative name first (for example sub/deeper for
    // sub/deeper/g.qlm), then writes the file and returns its full path.
    QString put(const FileSpec& file) const {
        EXPECT_TRUE(QDir().mkpath(QFileInfo(testPath(file.name)).path()));
        return folder_.write(QLatin1String(kLibraryFolderName) + u'/' + file.name, file.content);
    }

    // The files in the given order, each with its own age.
    QList<FoundTest> putAll(const QList<FileSpec>& files) const {
        QList<FoundTest> found;
        for (const FileSpec& file : files) {
            // The age is the decimal text of the position ("1", "2", ...). Every file therefore
            // has a different age, and a test can change one age to make only that entry stale.
            found.append({put(file), QByteArray::number(found.size() + 1)});
        }
        return found;
    }

    // Passes the program folder rather than the Tests folder, so the cache files land beside
    // Tests.
    LibraryBuild build(const QList<FoundTest>& found, LibraryProgress* progress = nullptr) const {
        return BuildLibrary(path(), found, progress);
    }

    QByteArray cache(const char* name) const { return folder_.read(name); }
    void setCache(const char* name, const QByteArray& content) const {
        folder_.write(name, content);
    }
    bool hasCache(const char* name) const { return QFileInfo::exists(folder_.path(name)); }

private:
    test::TempFolder folder_;
};

// Records each progress call as text, such as "bar 80 25 %", so whole call sequences can be
// compared.
class RecordingProgress final : public LibraryProgress {
public:
    void showPanel(const QString& caption) override { events.append("show " + caption); }
    void setBar(int width, const QString& label) override {
        events.append(QStringLiteral("bar %1 %2").arg(width).arg(label));
    }
    void hidePanel() override { events.append(QStringLiteral("hide")); }

    // A build served entirely from the cache never shows the panel, so a shown panel means the
    // cache did not cover the list.
    bool panelShown() const { return events.contains(QStringLiteral("show Загрузка списка...")); }

    QStringList events;
};

// The age is a DOS-style local date and time, with the date in the high 16 bits and the time in
// the low 16. For 2024-03-15 13:45:30, the date is 44<<9 | 3<<5 | 15 = 22639 and the time is
// 13<<11 | 45<<5 | 30/2 = 28079, giving 22639*65536 + 28079 = 1483697583. Seconds count in
// 2-second steps, so :31 packs the same. Years before 1980 or from 2108 on give -1, and 2044 sets
// the top bit, which makes the value negative.
TEST(TestLibraryFileAgeTest, PacksLocalDateAndTimeIntoThirtyTwoBits) {
    struct Case {
        QDateTime time;
        qint32 age;
    };
    const Case cases[] = {
        {QDateTime(QDate(2024, 3, 15), QTime(13, 45, 30)), 1483697583},
        {QDateTime(QDate(2024, 3, 15), QTime(13, 45, 31)), 1483697583},  // seconds halved
        {QDateTime(QDate(1980, 1, 1), QTime(0, 0, 0)), 2162688},
        {QDateTime(QDate(2044, 1, 1), QTime(0, 0, 0)), -2145320960},  // the top bit set
        {QDateTime(QDate(1979, 12, 31), QTime(23, 59, 59)), -1},
        {QDateTime(QDate(2108, 1, 1), QTime(0, 0, 0)), -1},
    };
    for (const Case& test : cases) {
        EXPECT_EQ(PackedFileAge(test.time), test.age) << test.time.toString().toStdString();
    }
    const QDateTime local(QDate(2024, 3, 15), QTime(13, 45, 30));
    // A UTC value for the same moment packs the same, so the conversion to local time happens
    // inside PackedFileAge.
    EXPECT_EQ(PackedFileAge(local.toUTC()), PackedFileAge(local));
}

class TestLibraryScanTest : public ::testing::Test {
protected:
    // Names are made relative to the Tests folder and sorted case-sensitively, which puts B.QLM
    // before a.qlm in the expectations.
    QStringList scan(const QString& mask, bool recursive) const {
        QList<FoundTest> found;
        ScanTests(program_.testPath({}), mask, recursive, found);
        QStringList names;
        for (const FoundTest& file : found) {
            names.append(QDir(program_.testPath({})).relativeFilePath(file.path));
        }
        names.sort();
        return names;
    }

    // Creates a symbolic link with the given name inside the Tests folder, pointing at target.
    void link(const QString& target, const QString& name) const {
        ASSERT_TRUE(QFile::link(target, program_.testPath(name))) << name.toStdString();
    }

    ProgramFolder program_;
};

// The mask matches whole names while ignoring case, so d.qlm.bak is left out. folder.qlm is a
// folder, so it is entered rather than listed. Without recursion, only files directly in Tests
// count.
TEST_F(TestLibraryScanTest, MatchesTheMaskIgnoringCaseAndEntersSubfolders) {
    for (const char* name : {"a.qlm", "B.QLM", "c.Qlm", "d.qlm.bak", "e.pqm", "folder.qlm/f.qlm",
                             "sub/deeper/g.qlm", "sub/h.pqm"}) {
        program_.put({name, "x"});
    }
    struct Case {
        QString mask;
        bool recursive;
        QStringList expected;
    };
    const Case cases[] = {
        {"*.qlm", true, {"B.QLM", "a.qlm", "c.Qlm", "folder.qlm/f.qlm", "sub/deeper/g.qlm"}},
        {"*.qlm", false, {"B.QLM", "a.qlm", "c.Qlm"}},
        {"*.PQM", true, {"e.pqm", "sub/h.pqm"}},
    };
    for (const Case& test : cases) {
        EXPECT_EQ(scan(test.mask, test.recursive), test.expected)
            << test.mask.toStdString() << " recursive " << test.recursive;
    }
}

// The age that ScanTests records is the packed age written as decimal text, the same number as in
// the age test.
TEST_F(TestLibraryScanTest, GivesEachFileItsAgeAsDecimalText) {
    const QDateTime modified(QDate(2024, 3, 15), QTime(13, 45, 30));
    setModified(program_.put({"a.qlm", "x"}), modified);
    QList<FoundTest> found;
    ScanTests(program_.testPath({}), kTextTestMask, true, found);
    ASSERT_EQ(found.size(), 1);
    EXPECT_EQ(found[0].path, program_.testPath("a.qlm"));
    EXPECT_EQ(found[0].age, QByteArray("1483697583"));
}

// sub/back points back at Tests, forming a loop that the scan must end. alias points at sub, so
// a.qlm can be reached through either folder but must be listed once; that is why only the name's
// ending is checked.
TEST_F(TestLibraryScanTest, LinkLoopsEndAndEveryFolderIsListedOnce) {
    program_.put({"sub/a.qlm", "x"});
    link(program_.testPath({}), "sub/back");
    ASSERT_EQ(scan(kTextTestMask, true), QStringList{"sub/a.qlm"});
    link(program_.testPath("sub"), "alias");
    const QStringList found = scan(kTextTestMask, true);
    ASSERT_EQ(found.size(), 1) << found.join(' ').toStdString();
    EXPECT_TRUE(found[0].endsWith("/a.qlm"));
}

// A dangling link and a named pipe both match the mask but are skipped. A Tests path that does not
// exist yields an empty list rather than an error.
TEST_F(TestLibraryScanTest, SkipsWhatCannotBeRead) {
    program_.put({"ok.qlm", "x"});
    link(program_.testPath("missing.qlm"), "dangling.qlm");
    ASSERT_EQ(::mkfifo(QFile::encodeName(program_.testPath("pipe.qlm")).constData(), 0600), 0);
    EXPECT_EQ(scan(kTextTestMask, true), QStringList{"ok.qlm"});
    QList<FoundTest> found;
    ScanTests(program_.testPath("missing"), kTextTestMask, true, found);
    EXPECT_TRUE(found.isEmpty());
}

// A file and a folder both lose all permissions and are skipped. The folder's permissions are put
// back at the end so the temporary folder can be removed.
TEST_F(TestLibraryScanTest, SkipsFilesAndFoldersWithoutReadPermission) {
    if (runsAsSuperuser()) {
        GTEST_SKIP() << "the superuser reads every file";
    }
    program_.put({"ok.qlm", "x"});
    ASSERT_TRUE(QFile::setPermissions(program_.put({"locked.qlm", "x"}), {}));
    program_.put({"closed/inner.qlm", "x"});
    ASSERT_TRUE(QFile::setPermissions(program_.testPath("closed"), {}));
    EXPECT_EQ(scan(kTextTestMask, true), QStringList{"ok.qlm"});
    QFile::setPermissions(program_.testPath("closed"),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

// Equal names get a four-digit counter, " [0001]", " [0002]", in list order. A packed test's name
// carries a marker suffix, so it counts as a different name from the same text title. Each case
// builds twice: the second build, with a recorder, must give the same names from the cache,
// numbering included, without showing the panel.
TEST(TestLibraryNamesTest, EqualTitlesAreNumberedAndStayTheSameFromTheCache) {
    struct Case {
        const char* description;
        QList<FileSpec> files;
        QStringList expected;
    };
    const Case cases[] = {
        {"a packed test is told apart by its marker",
         {textTest("1.qlm", {u"[Тест]"}), textTest("2.qlm", {u"[Тест]"}),
          packedTest("3.pqm", u"[Тест]")},
         texts({u"Тест", u"Тест [0001]", u"Тест [упак.]"})},
        {"two packed tests",
         {packedTest("1.pqm", u"[Тест]"), packedTest("2.pqm", u"[Тест]")},
         texts({u"Тест [упак.]", u"Тест [упак.] [0001]"})},
        {"letter case matters",
         {textTest("1.qlm", {u"[Тест]"}), textTest("2.qlm", {u"[тест]"})},
         texts({u"Тест", u"тест"})},
        {"each further copy counts on",
         {textTest("1.qlm", {u"[X]"}), textTest("2.qlm", {u"[X]"}), textTest("3.qlm", {u"[X]"})},
         texts({u"X", u"X [0001]", u"X [0002]"})},
        {"spaces, brackets and the cache separator stay in the name",
         {textTest("с пробелом.qlm", {u"[ Тест [1] (вариант 2) ]"}),
          textTest("2.qlm", {u"[[Тест]]"}), textTest("3.qlm", {u"[A|B]", u"Group=G"})},
         texts({u" Тест [1] (вариант 2) ", u"[Тест]", u"A|B"})},
        {"a packed title loses its first and last character unchecked",
         {packedTest("1.pqm", u"(Тест)"), packedTest("2.pqm", u"]")},
         texts({u"Тест [упак.]", u" [упак.]"})},
    };
    // A text title loses only its outer brackets, so [[Тест]] keeps its inner pair. Inner spaces,
    // brackets and '|' stay in the name even though '|' separates fields in names.dat. A packed
    // title just loses its first and last characters, so ']' alone leaves an empty name before the
    // marker.
    for (const Case& test : cases) {
        SCOPED_TRACE(test.description);
        const ProgramFolder program;
        const QList<FoundTest> found = program.putAll(test.files);
        EXPECT_EQ(texts(program.build(found).library.names), test.expected);
        RecordingProgress progress;
        EXPECT_EQ(texts(program.build(found, &progress).library.names), test.expected);
        EXPECT_FALSE(progress.panelShown()) << "the second build reads the cache";
    }
}

// Each bad file is listed before a good one, and only the good one may appear in names and paths.
// A text test needs an enciphered first line that starts with '[' and ends with ']'. A packed file
// must hold more than the signature, and changing byte 3 makes it unreadable. UPPER.QLM and
// notes.txt hold a valid text test but are still left out, since only their names differ from the
// good file.
TEST(TestLibraryNamesTest, FilesThatAreNotTestsAreLeftOut) {
    const FileSpec good = textTest("good.qlm", {u"[Тест]"});
    QByteArray wrongSignature = WritePackedTest("[T]", {}, {}).value();
    wrongSignature[3] = '\1';
    const FileSpec cases[] = {
        textTest("untitled.qlm", {u"Тест", u"Group=Физика"}),
        textTest("half.qlm", {u"[Тест"}),
        textTest("empty first line.qlm", {u"", u"[Тест]"}),
        {"plain.qlm", Cp1251(u"[Тест]\r\nGroup=Физика\r\n")},
        {"zero.qlm", {}},
        {"zero.pqm", {}},
        {"short.pqm", "PQM"},
        {"signature only.pqm", QByteArray(kPackedSignature, kPackedSignatureSize)},
        {"wrong signature.pqm", wrongSignature},
        textTest("UPPER.QLM", {u"[Тест]"}),
        textTest("notes.txt", {u"[Тест]"}),
    };
    for (const FileSpec& bad : cases) {
        SCOPED_TRACE(bad.name.toStdString());
        const ProgramFolder program;
        const QList<FoundTest> found = program.putAll({bad, good});
        const LibraryBuild build = program.build(found);
        EXPECT_EQ(texts(build.library.names), texts({u"Тест"}));
        EXPECT_EQ(build.library.paths, QStringList{found[1].path});
        RecordingProgress progress;
        program.build(found, &progress);
        EXPECT_TRUE(progress.panelShown()) << "a left-out file keeps the cache from matching";
    }
}

// Two files are resized one byte past their size limits and the third is removed after being
// listed. All three are left out and the build still succeeds.
TEST(TestLibraryNamesTest, FilesThatCannotBeReadAreLeftOut) {
    const ProgramFolder program;
    QList<FoundTest> found =
        program.putAll({textTest("huge.qlm", {u"[Большой]"}), packedTest("huge.pqm", u"[Большой]"),
                        textTest("gone.qlm", {u"[Нет]"})});
    // Sparse files: larger than any test is allowed to be, yet they take no disk space.
    ASSERT_TRUE(QFile::resize(found[0].path, kMaxTextTestBytes + 1));
    ASSERT_TRUE(QFile::resize(found[1].path, kMaxPackedFileBytes + 1));
    ASSERT_TRUE(QFile::remove(found[2].path));
    EXPECT_TRUE(program.build(found).library.names.isEmpty());
}

// Both kinds of test file lose all permissions and are left out.
TEST(TestLibraryNamesTest, FilesWithoutReadPermissionAreLeftOut) {
    if (runsAsSuperuser()) {
        GTEST_SKIP() << "the superuser reads every file";
    }
    const ProgramFolder program;
    const QList<FoundTest> found =
        program.putAll({textTest("locked.qlm", {u"[Тест]"}), packedTest("locked.pqm", u"[Тест]")});
    for (const FoundTest& file : found) {
        ASSERT_TRUE(QFile::setPermissions(file.path, {}));
    }
    EXPECT_TRUE(program.build(found).library.names.isEmpty());
}

// The group is read from names.dat, whose second '|' field on its only line is the group name
// followed by the line end. Keys match in Latin or Cyrillic, in any letter case. A later group
// line replaces an earlier one unless its value is empty. A value runs to the line end, comments
// and semicolons included. Reading stops at the first question line. In a packed header the
// Cyrillic key wins whatever the order.
TEST(TestLibraryGroupsTest, GroupComesFromTheLastGroupLineOfTheHeader) {
    struct Case {
        const char* description;
        bool packed;
        QList<const char16_t*> header;
        const char16_t* group;
    };
    const Case cases[] = {
        {"no group line", false, {u"Time=00:10"}, kNoGroupName},
        {"Latin key, any case", false, {u"GROUP=Физика"}, u"Физика"},
        {"Cyrillic key", false, {u"ГрУппа=Химия"}, u"Химия"},
        {"the last line wins", false, {u"Группа=Старое", u"Group=Новое"}, u"Новое"},
        {"an empty value replaces nothing", false, {u"Group=Физика", u"Group="}, u"Физика"},
        {"comments are not removed", false, {u"//Group=Старое"}, u"Старое"},
        {"a comment stays in the value", false, {u"Group=Физика // раздел"}, u"Физика // раздел"},
        {"no semicolon stop in a text test", false, {u"Group=A;Time=5"}, u"A;Time=5"},
        {"reading stops at the first question",
         false,
         {u"Group=Физика", u"{Q}Вопрос Group=Другое", u"Group=После"},
         u"Физика"},
        {"a packed header line ends at its joint",
         true,
         {u"Group=Физика", u"Time=00:10"},
         u"Физика"},
        {"the Cyrillic key wins in a packed header", true, {u"Группа=B", u"Group=A"}, u"B"},
        {"a packed test without group", true, {}, kNoGroupName},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.description);
        const ProgramFolder program;
        const QByteArrayList header = markup(test.header);
        // A text test gets the header right after its title line; a packed test gets it as the
        // header argument.
        const FileSpec file =
            test.packed ? FileSpec{"t.pqm", WritePackedTest("[T]", header, {}).value()}
                        : FileSpec{"t.qlm", EncipherTextTest(QByteArrayList{"[T]"} + header)};
        program.build(program.putAll({file}));
        // value(1) gives an empty array when the line has no '|', so a malformed file fails the
        // comparison instead of crashing.
        EXPECT_EQ(program.cache(kCacheNamesFileName).split('|').value(1),
                  Cp1251(test.group) + kLineEnd);
    }
}

// Groups are matched ignoring letter case and keep the spelling first met, so the upper-case group
// line joins the first group. The no-group node comes first although its test is third. Each test
// keeps its flat-list position; for example, the packed test sits at 3.
TEST(TestLibraryGroupsTest, TreeHoldsTestsUnderGroupsNamedAsFirstMet) {
    const ProgramFolder program;
    const LibraryBuild build = program.build(program.putAll({
        textTest("1.qlm", {u"[Физика]", u"Group=Физика"}),
        textTest("2.qlm", {u"[Оптика]", u"Group=ФИЗИКА"}),
        packedTest("3.pqm", u"[Свободный]"),
        textTest("4.qlm", {u"[Химия]", u"Group=Химия"}),
    }));
    EXPECT_EQ(treeLines(build.library.groups), texts({
                                                   u"<нет группы>:",
                                                   u"<нет группы>: Свободный [упак.] 2 3",
                                                   u"Физика:",
                                                   u"Физика: Физика 1 1",
                                                   u"Физика: Оптика 1 2",
                                                   u"Химия:",
                                                   u"Химия: Химия 1 4",
                                               }));
}

// The first node whose name matches, ignoring letter case in Latin and Cyrillic (Ё included),
// gives the index, so the duplicate at index 4 is never returned. A prefix, a trailing space or an
// empty text finds nothing.
TEST(TestLibraryGroupsTest, FindTreeNodeIgnoresLetterCaseCyrillicIncluded) {
    QList<LibraryGroupNode> tree;
    for (const char16_t* name : {kNoGroupName, u"Физика", u"Ёлка", u"physics", u"Физика"}) {
        tree.append({Cp1251(name), {}});
    }
    struct Case {
        const char16_t* text;
        std::optional<qsizetype> node;
    };
    const Case cases[] = {
        {u"физика", 1}, {u"ФИЗИКА", 1},   {u"ёлка", 2},         {u"PHYSICS", 3},
        {u"Физ", {}},   {u"Физика ", {}}, {u"<НЕТ ГРУППЫ>", 0}, {u"", {}},
    };
    for (const Case& test : cases) {
        EXPECT_EQ(FindTreeNode(tree, Cp1251(test.text)), test.node)
            << QString::fromUtf16(test.text).toStdString();
    }
}

// In list order, paths.dat holds "path|age" for each listed test and names.dat holds
// "name\0|group", both in CP1251 with CR LF endings. The non-test is left out of both, so ages 1
// and 3 remain. A folder name with spaces and Cyrillic is stored as CP1251 bytes.
TEST(TestLibraryCacheTest, FilesHoldOneLinePerListedTestInListOrder) {
    const ProgramFolder program;
    const QList<FoundTest> found = program.putAll({
        textTest(QString::fromUtf16(u"Папка с тестами/a.qlm"), {u"[Тест]", u"Group=Физика"}),
        textTest("not a test.qlm", {u"Тест"}),
        packedTest("b.pqm", u"[Тест]"),
    });
    program.build(found);
    EXPECT_EQ(program.cache(kCachePathsFileName),
              ToCp1251(found[0].path) + "|1\r\n" + ToCp1251(found[2].path) + "|3\r\n");
    EXPECT_EQ(program.cache(kCacheNamesFileName), Cp1251(u"Тест") + '\0' +
                                                      Cp1251(u"|Физика\r\nТест [упак.]") + '\0' +
                                                      Cp1251(u"|<нет группы>\r\n"));
}

// A stale paths.dat is replaced by an empty file, the tree still holds the no-group node, and no
// cache error is reported.
TEST(TestLibraryCacheTest, EmptyLibraryLeavesEmptyCacheFiles) {
    const ProgramFolder program;
    program.setCache(kCachePathsFileName, "stale|1\r\n");
    const LibraryBuild build = program.build({});
    EXPECT_TRUE(build.library.names.isEmpty());
    EXPECT_TRUE(build.library.paths.isEmpty());
    EXPECT_EQ(treeLines(build.library.groups), texts({u"<нет группы>:"}));
    EXPECT_EQ(program.cache(kCachePathsFileName), QByteArray());
    EXPECT_EQ(program.cache(kCacheNamesFileName), QByteArray());
    EXPECT_TRUE(build.cacheError.isEmpty());
}

// Marks every cached name, so that a listed name shows whether it came from the cache.
QByteArray markCachedNames(const QByteArray& names) {
    QByteArrayList lines = SplitLines(names);
    for (QByteArray& line : lines) {
        line.prepend('*');
    }
    return JoinLinesCrLf(lines);
}

QByteArray withoutLastBytes(const QByteArray& bytes, qsizetype count) {
    return bytes.first(bytes.size() - count);
}

// Each case builds once, prefixes every cached name with '*', damages the cache or the list, and
// builds again; a name with '*' came from the cache. Only entries whose path and age both match
// are reused. One changed age rereads just that test. A different test count, a line without '|',
// another folder's paths, a missing names.dat, empty files or garbage make every test reread.
TEST(TestLibraryCacheTest, CacheIsUsedOnlyWhereItMatches) {
    using Damage = std::function<void(const ProgramFolder&, QList<FoundTest>&)>;
    struct Case {
        const char* description;
        Damage damage;
        QStringList expected;
    };
    // Wraps an edit of the paths.dat bytes as a damage step. Cutting 3 bytes removes the CR LF and
    // the age digit 3, which leaves c.pqm with an empty age, so only that test is reread.
    const auto editPaths = [](const std::function<QByteArray(QByteArray)>& edit) {
        return [edit](const ProgramFolder& program, QList<FoundTest>&) {
            program.setCache(kCachePathsFileName, edit(program.cache(kCachePathsFileName)));
        };
    };
    const QStringList allCached = texts({u"*Альфа", u"*Бета", u"*Гамма [упак.]"});
    const QStringList allRead = texts({u"Альфа", u"Бета", u"Гамма [упак.]"});
    const Case cases[] = {
        {"intact", [](const ProgramFolder&, QList<FoundTest>&) {}, allCached},
        {"one test changed",
         [](const ProgramFolder&, QList<FoundTest>& found) { found[1].age = "99"; },
         texts({u"*Альфа", u"Бета", u"*Гамма [упак.]"})},
        {"a test added",
         [](const ProgramFolder& program, QList<FoundTest>& found) {
             // The new file gets age 4, continuing putAll's numbering.
             found.append({program.put(textTest("d.qlm", {u"[Дельта]"})), "4"});
         },
         allRead + texts({u"Дельта"})},
        {"a test removed",
         [](const ProgramFolder&, QList<FoundTest>& found) { found.removeLast(); },
         texts({u"Альфа", u"Бета"})},
        {"paths.dat lost its last line", editPaths([](const QByteArray& paths) {
             // Dropping the last line leaves two cached entries for three listed tests, so every
             // test is reread.
             QByteArrayList lines = SplitLines(paths);
             lines.removeLast();
             return JoinLinesCrLf(lines);
         }),
         allRead},
        {"paths.dat cut inside the last age",
         editPaths([](const QByteArray& paths) { return withoutLastBytes(paths, 3); }),
         texts({u"*Альфа", u"*Бета", u"Гамма [упак.]"})},
        {"a paths.dat line without separator",
         editPaths([](QByteArray paths) { return paths.replace("|2", "2"); }), allRead},
        {"paths.dat from another program folder",
         [](const ProgramFolder& program, QList<FoundTest>&) {
             // Replacing the program folder prefix makes every cached path point somewhere else,
             // so nothing matches.
             program.setCache(kCachePathsFileName,
                              program.cache(kCachePathsFileName)
                                  .replace(ToCp1251(program.path()), "/elsewhere"));
         },
         allRead},
        {"names.dat missing",
         [](const ProgramFolder& program, QList<FoundTest>&) {
             QFile::remove(QDir(program.path()).filePath(kCacheNamesFileName));
         },
         allRead},
        {"cache files empty",
         [](const ProgramFolder& program, QList<FoundTest>&) {
             program.setCache(kCachePathsFileName, {});
             program.setCache(kCacheNamesFileName, {});
         },
         allRead},
        {"cache files of binary garbage",
         [](const ProgramFolder& program, QList<FoundTest>&) {
             // The garbage mixes NUL, 0xFF, '|' and a lone CR or LF; the build must reject it
             // rather than misparse it.
             program.setCache(kCachePathsFileName, QByteArray("\0\xff\x01|\r", 5).repeated(3));
             program.setCache(kCacheNamesFileName, QByteArray("\xfe\0|\xff\n", 5).repeated(3));
         },
         allRead},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.description);
        const ProgramFolder program;
        QList<FoundTest> found =
            program.putAll({textTest("a.qlm", {u"[Альфа]"}), textTest("b.qlm", {u"[Бета]"}),
                            packedTest("c.pqm", u"[Гамма]")});
        program.build(found);
        // The first build wrote the cache, so marking its names now shows which names the later
        // build took from it.
        program.setCache(kCacheNamesFileName, markCachedNames(program.cache(kCacheNamesFileName)));
        test.damage(program, found);
        EXPECT_EQ(texts(program.build(found).library.names), test.expected);
    }
}

// Cutting 5 bytes from paths.dat and overwriting names.dat forces a reread, after which both files
// come out byte for byte as before. The folder then holds only the two cache files, so the build
// left no temporary file behind.
TEST(TestLibraryCacheTest, DamagedCacheIsWrittenAnew) {
    const ProgramFolder program;
    const QList<FoundTest> found = program.putAll(
        {textTest("a.qlm", {u"[Альфа]", u"Group=G"}), packedTest("b.pqm", u"[Бета]")});
    program.build(found);
    const QByteArray paths = program.cache(kCachePathsFileName);
    const QByteArray names = program.cache(kCacheNamesFileName);
    program.setCache(kCachePathsFileName, withoutLastBytes(paths, 5));
    program.setCache(kCacheNamesFileName, "edited|by hand\r\n");
    program.build(found);
    EXPECT_EQ(program.cache(kCachePathsFileName), paths);
    EXPECT_EQ(program.cache(kCacheNamesFileName), names);
    EXPECT_EQ(QDir(program.path()).entryList(QDir::Files), QStringList({"names.dat", "paths.dat"}));
}

// names.dat is replaced by a folder of the same name so it cannot be written. The list is still
// complete, the error names the file, and paths.dat is removed as well.
TEST(TestLibraryCacheTest, UnwritableCacheIsReportedAndTheListStaysComplete) {
    const ProgramFolder program;
    const QList<FoundTest> found = program.putAll({textTest("a.qlm", {u"[Альфа]"})});
    program.build(found);
    QDir folder(program.path());
    ASSERT_TRUE(folder.remove(kCacheNamesFileName) && folder.mkdir(kCacheNamesFileName));
    const LibraryBuild build = program.build(found);
    EXPECT_EQ(texts(build.library.names), texts({u"Альфа"}));
    EXPECT_TRUE(build.cacheError.contains(kCacheNamesFileName)) << build.cacheError.toStdString();
    EXPECT_FALSE(program.hasCache(kCachePathsFileName)) << "paths without names would mislead";
}

// Every build first sets the bar to 0 %. The panel appears only when the cache does not cover the
// list; the bar then reaches width 318 at 100 % and the panel is hidden. With one changed test,
// only its read moves the bar. An empty library always shows the panel, because empty cache files
// are treated as no cache.
TEST(TestLibraryProgressTest, PanelShowsOnlyWhileTestsAreRead) {
    struct Case {
        const char* description;
        qsizetype testCount;
        bool cacheBuilt;
        std::optional<qsizetype> changed;
        QStringList events;
    };
    const QString show = QStringLiteral("show Загрузка списка...");
    const Case cases[] = {
        {"no cache",
         4,
         false,
         {},
         {"bar 0 0 %", show, "bar 80 25 %", "bar 159 50 %", "bar 238 75 %", "bar 318 100 %",
          "hide"}},
        {"everything cached", 4, true, {}, {"bar 0 0 %"}},
        {"third test changed",
         4,
         true,
         2,
         {"bar 0 0 %", show, "bar 159 50 %", "bar 318 100 %", "hide"}},
        {"no tests at all", 0, true, {}, {"bar 0 0 %", show, "bar 318 100 %", "hide"}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.description);
        const ProgramFolder program;
        QList<FileSpec> files;
        for (qsizetype index = 0; index < test.testCount; ++index) {
            files.append(textTest(QString::number(index) + ".qlm", {u"[Тест]"}));
        }
        QList<FoundTest> found = program.putAll(files);
        if (test.cacheBuilt) {
            program.build(found);
        }
        if (test.changed) {
            // Any text other than the written age makes that entry stale.
            found[*test.changed].age = "changed";
        }
        RecordingProgress progress;
        program.build(found, &progress);
        EXPECT_EQ(progress.events, test.events);
    }
}

// A list index counts from 0 into names and maps to the tree node, given as group and test index,
// that holds position index + 1. For example, index 0 finds t1 at position 1, the first test of
// group A, which is node {1, 0}. An index outside the list gives no node and list item 0; an empty
// library gives neither.
TEST(TestLibrarySelectionTest, ListIndexSelectsTheTestAtThatPosition) {
    // Positions 1 and 3 in group A, position 2 without group.
    TestLibrary library;
    library.names = {"t1", "t2", "t3"};
    library.groups = {
        {Cp1251(kNoGroupName), {{"t2", LibraryIcon::TextTest, 2}}},
        {"A", {{"t1", LibraryIcon::TextTest, 1}, {"t3", LibraryIcon::PackedTest, 3}}}};
    struct Case {
        qint32 listIndex;
        std::optional<TreeNodeIndex> treeNode;
        std::optional<qsizetype> listItem;
    };
    const Case cases[] = {
        {0, TreeNodeIndex{1, 0}, 0},
        {1, TreeNodeIndex{0, 0}, 1},
        {2, TreeNodeIndex{1, 1}, 2},
        {3, {}, 0},
        {-1, {}, 0},
        {std::numeric_limits<qint32>::max(), {}, 0},
        {std::numeric_limits<qint32>::min(), {}, 0},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.listIndex);
        const LibrarySelection selection = RestoreSelection(library, test.listIndex);
        EXPECT_EQ(selection.treeNode, test.treeNode);
        EXPECT_EQ(selection.listItem, test.listItem);
    }
    const LibrarySelection none = RestoreSelection(TestLibrary{}, 0);
    EXPECT_FALSE(none.treeNode);
    EXPECT_FALSE(none.listItem);
}

// The packed test is written first, yet the text test comes first in the list. List index 1
// therefore selects the packed test, the first test of group 1, since the no-group node is group
// 0. The cache compares only path and age, so the third scan also moves the time by 2 seconds;
// ages count in 2-second steps, and a smaller move could leave the age unchanged.
TEST(TestLibraryScanLibraryTest, ListsTextTestsFirstAndRereadsOnlyWhatChanged) {
    const ProgramFolder program;
    const QString packed = program.put(packedTest("b.pqm", u"[Пакет]", {u"Group=Физика"}));
    const QString nested = program.put(textTest(QString::fromUtf16(u"Раздел/a.qlm"), {u"[Текст]"}));
    const QDateTime modified(QDate(2024, 3, 15), QTime(13, 45, 30));
    setModified(nested, modified);

    const LibraryScan first = ScanLibrary(program.path(), 1);
    EXPECT_EQ(texts(first.library.names), texts({u"Текст", u"Пакет [упак.]"}));
    EXPECT_EQ(first.library.paths, QStringList({nested, packed}));
    EXPECT_EQ(first.selection.listItem, 1);
    EXPECT_EQ(first.selection.treeNode, (TreeNodeIndex{1, 0}));
    EXPECT_TRUE(first.libraryFresh);
    EXPECT_TRUE(
        program.cache(kCachePathsFileName).startsWith(ToCp1251(nested) + "|1483697583\r\n"));

    RecordingProgress unchanged;
    ScanLibrary(program.path(), 0, &unchanged);
    EXPECT_FALSE(unchanged.panelShown());

    program.put(textTest(QString::fromUtf16(u"Раздел/a.qlm"), {u"[Новый]"}));
    setModified(nested, modified.addSecs(2));
    RecordingProgress changed;
    const LibraryScan third = ScanLibrary(program.path(), 0, &changed);
    EXPECT_EQ(texts(third.library.names), texts({u"Новый", u"Пакет [упак.]"}));
    EXPECT_TRUE(changed.panelShown());
}

// Without a Tests folder the scan is still fresh and empty, and it writes empty cache files into
// the program folder.
TEST(TestLibraryScanLibraryTest, MissingTestsFolderGivesAnEmptyLibrary) {
    const test::TempFolder program;
    const LibraryScan scan = ScanLibrary(program.path({}), 0);
    EXPECT_TRUE(scan.library.names.isEmpty());
    EXPECT_EQ(treeLines(scan.library.groups), texts({u"<нет группы>:"}));
    EXPECT_FALSE(scan.selection.listItem);
    EXPECT_TRUE(scan.libraryFresh);
    EXPECT_EQ(program.read(kCachePathsFileName), QByteArray());
    EXPECT_EQ(program.read(kCacheNamesFileName), QByteArray());
}

// Tests keeps only write permission, so it cannot be listed, and the scan reports a stale, empty
// library. Permissions are restored before the checks so cleanup works even if a check fails.
TEST(TestLibraryScanLibraryTest, UnlistableTestsFolderLeavesTheLibraryStale) {
    if (runsAsSuperuser()) {
        GTEST_SKIP() << "the superuser lists every folder";
    }
    const ProgramFolder program;
    program.put(textTest("a.qlm", {u"[Тест]"}));
    ASSERT_TRUE(QFile::setPermissions(program.testPath({}), QFile::WriteOwner));
    const LibraryScan scan = ScanLibrary(program.path(), 0);
    QFile::setPermissions(program.testPath({}),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    EXPECT_FALSE(scan.libraryFresh);
    EXPECT_TRUE(scan.library.names.isEmpty());
}

// The user's own cache folder is used only when the program folder is closed to the user: a
// build folder, a copied folder and an administrator keep the cache where it always was.
TEST(TestLibraryCacheFolderTest, AWritableProgramFolderKeepsTheCacheAndLeavesTheUsersFolderAlone) {
    // The program folder is writable, so LibraryCacheFolder keeps it, and the personal path, whose
    // cache parent does not exist yet, must never be created.
    const ProgramFolder program;
    program.put(textTest("a.qlm", {u"[Тест]"}));
    const test::TempFolder home;
    const QString personal = home.path("cache/Quilmar 2");
    EXPECT_EQ(LibraryCacheFolder(program.path(), personal), program.path());
    const LibraryScan scan = ScanLibrary(program.path(), 0, nullptr, personal);
    EXPECT_TRUE(scan.cacheError.isEmpty());
    EXPECT_TRUE(program.hasCache(kCachePathsFileName));
    EXPECT_FALSE(QFileInfo::exists(home.path("cache")));
}

// A student of a shared workstation: no warning, a cache of the student's own that saves
// rereading at the next start, and a rebuild once a teacher adds a test.
TEST(TestLibraryCacheFolderTest, AProgramFolderClosedToTheUserKeepsTheCacheInTheUsersFolder) {
    if (runsAsSuperuser()) {
        GTEST_SKIP() << "the superuser writes into every folder";
    }
    const ProgramFolder program;
    program.put(textTest("a.qlm", {u"[Первый]"}));
    const test::TempFolder home;
    const QString personal = home.path("cache/Quilmar 2");
    // The program folder loses write permission, while the Tests folder inside keeps its own and
    // stays writable.
    ASSERT_TRUE(QFile::setPermissions(program.path(), QFile::ReadOwner | QFile::ExeOwner));

    EXPECT_EQ(LibraryCacheFolder(program.path(), personal), personal);
    EXPECT_EQ(LibraryCacheFolder(program.path(), QString()), program.path())
        << "without a folder of the user's own the failure is reported as before";
    RecordingProgress first;
    // The first scan reads the test, writes the cache only into the personal folder and reports no
    // error.
    const LibraryScan scan = ScanLibrary(program.path(), 0, &first, personal);
    EXPECT_TRUE(scan.cacheError.isEmpty()) << scan.cacheError.toStdString();
    EXPECT_EQ(texts(scan.library.names), texts({u"Первый"}));
    EXPECT_TRUE(first.panelShown());
    EXPECT_TRUE(QFileInfo::exists(QDir(personal).filePath(kCachePathsFileName)));
    EXPECT_FALSE(program.hasCache(kCachePathsFileName));

    RecordingProgress unchanged;
    ScanLibrary(program.path(), 0, &unchanged, personal);
    EXPECT_FALSE(unchanged.panelShown()) << "the user's cache is read";

    // Adding a test changes the length of the list, so the personal cache no longer matches and
    // the new name appears.
    program.put(textTest("b.qlm", {u"[Второй]"}));
    const LibraryScan grown = ScanLibrary(program.path(), 0, nullptr, personal);
    EXPECT_EQ(texts(grown.library.names), texts({u"Первый", u"Второй"}));
    // Restores write permission so the temporary folder can be removed.
    QFile::setPermissions(program.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

}  // namespace
}  // namespace quilmar
