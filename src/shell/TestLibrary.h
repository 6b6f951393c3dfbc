#pragma once

#include "base/ProgramFolder.h"
#include "content/TestLoader.h"

#include <QByteArray>
#include <QByteArrayList>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace quilmar {

// The library lists every text and packed test under the program folder's "Tests" and keeps a
// two-file cache beside the program (paths.dat, names.dat) so that an unchanged test is not
// deciphered again. All display names and group names are Windows-1251 bytes.

inline constexpr char kLibraryFolderName[] = "Tests";
inline constexpr char kTextTestMask[] = "*.qlm";
inline constexpr char kPackedTestMask[] = "*.pqm";
inline constexpr char kCachePathsFileName[] = "paths.dat";
inline constexpr char kCacheNamesFileName[] = "names.dat";

inline constexpr char16_t kNoGroupName[] = u"<нет группы>";
inline constexpr char16_t kLibraryPanelCaption[] = u"Загрузка списка...";
// How long the window keeps the full bar in sight before hiding the panel, so that even a
// quick build is seen to finish.
inline constexpr int kLibraryPanelLingerMs = 100;

// Far beyond the cache of any real library; a larger file is not trusted and gets rebuilt.
inline constexpr qint64 kMaxLibraryCacheBytes = 64 * 1024 * 1024;

// The picture of a tree node, numbered as the window's image list holds them.
enum class LibraryIcon { Group = 0, TextTest = 1, PackedTest = 2 };

struct LibraryTestNode {
    QByteArray name;
    LibraryIcon icon = LibraryIcon::TextTest;
    int position = 0;  // index in the flat list plus one
};

struct LibraryGroupNode {
    static constexpr LibraryIcon icon = LibraryIcon::Group;
    QByteArray name;
    QList<LibraryTestNode> tests;
};

struct TestLibrary {
    QByteArrayList names;            // the flat list, one display name per listed test
    QStringList paths;               // the listed tests' full paths, in the flat list's order
    QList<LibraryGroupNode> groups;  // the tree; its first node is always kNoGroupName
};

// A file the scan met: its full path and its modification time as decimal file age text.
struct FoundTest {
    QString path;
    QByteArray age;
};

// The packed 32-bit date and time (bits from the top: year since 1980, month, day, hour, minute,
// seconds halved) of a time taken in local time; -1 for a time before 1980 or after 2107,
// which it cannot hold. Times from 2044 on set the top bit and so come out negative.
qint32 PackedFileAge(const QDateTime& modified);

// Appends every regular, readable file of the folder whose name matches the wildcard mask
// (letter case ignored), in the order the system lists the folder. With recursive on, each
// subfolder is entered where it is met; a folder reached again through a link is not entered a
// second time, so link loops end. Folders that cannot be listed add nothing.
void ScanTests(const QString& folder, const QString& mask, bool recursive, QList<FoundTest>& found);

// The loading panel: shown while tests have to be read, hidden again with hidePanel, which
// the window delays by kLibraryPanelLingerMs.
class LibraryProgress : public LoadProgress {
public:
    virtual void hidePanel() = 0;
};

struct LibraryBuild {
    TestLibrary library;
    QString cacheError;  // why the cache could not be written; the library is complete anyway
};

// Lists the found files, taking a test's name and group from the cache in cacheFolder when its
// path and age are unchanged and reading the test otherwise; then writes the cache anew when
// it changed (paths.dat last, so a half-written cache is never used). Files that are not tests
// (no bracketed title, wrong or missing signature, unreadable, or an extension that matches
// only with letter case ignored, which the loader could not read) are left out. Equal display
// names are numbered; groups compare without letter case.
LibraryBuild BuildLibrary(const QString& cacheFolder, const QList<FoundTest>& found,
                          LibraryProgress* progress = nullptr);

// The first group node whose name equals the text with letter case ignored (Cyrillic too).
std::optional<qsizetype> FindTreeNode(const QList<LibraryGroupNode>& tree, const QByteArray& text);

struct TreeNodeIndex {
    qsizetype group = 0;
    qsizetype test = 0;

    bool operator==(const TreeNodeIndex&) const = default;
};

struct LibrarySelection {
    std::optional<TreeNodeIndex> treeNode;  // none when no test holds that position
    std::optional<qsizetype> listItem;      // none only for an empty list
};

// Where the saved ListIndex puts the selection after a build.
LibrarySelection RestoreSelection(const TestLibrary& library, qint32 listIndex);

struct LibraryScan {
    TestLibrary library;
    LibrarySelection selection;
    // What the caller stores in LibraryFresh. False only when the Tests folder exists but cannot
    // be listed, so that the next showing of the start window tries again; a cache that could
    // not be written leaves it true, since the list itself is complete.
    bool libraryFresh = true;
    QString cacheError;
};

// Creates programFolder/Tests when it is missing. When it cannot be created, the message for
// the user: the folder and, on the next line, the system's reason.
std::optional<QString> CreateLibraryFolder(const QString& programFolder);

// Where the cache is kept: the program folder when the user may write to it (a build folder,
// a copied folder, an administrator), as always; otherwise the user's own cache folder, made
// when missing, so that a student of a shared workstation starts without a warning. When
// there is no such folder to use, the program folder, whose failed save is then reported.
QString LibraryCacheFolder(const QString& programFolder, const QString& personalCacheFolder);

// The whole scan: text tests, then packed tests, under programFolder/Tests, the build with
// the cache in LibraryCacheFolder, and the restored selection.
LibraryScan ScanLibrary(const QString& programFolder, qint32 listIndex,
                        LibraryProgress* progress = nullptr,
                        const QString& personalCacheFolder = PersonalCacheFolder());

}  // namespace quilmar
