/*
 * Builds the test library. ScanTests collects the readable files that match a mask under a folder,
 * each with its modification time packed into a 32-bit age. BuildLibrary turns these files into
 * display names, paths and group nodes. Two cache files, one holding path and age and one holding
 * name and group, let an unchanged file be listed without being read. A file is read again when
 * the cache line counts differ from the file count or when its line does not match its path and
 * age. ScanLibrary runs both masks, chooses the cache folder and restores the saved list
 * selection.
 */
#include "shell/TestLibrary.h"

#include "base/Cp1251.h"
#include "base/FileIo.h"
#include "base/Lines.h"
#include "base/Rounding.h"
#include "base/Text.h"
#include "content/Markup.h"
#include "content/RecordContainer.h"
#include "content/StringCipher.h"
#include "widgets/PromptService.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <algorithm>

namespace quilmar {
namespace {

// The year is stored as a 7-bit offset, so only 1980 to 2107 fit; other years give an age of -1.
constexpr int kFirstPackedYear = 1980;
constexpr int kLastPackedYear = kFirstPackedYear + 127;
// Converts bar pixels to the percent shown. For example, a width of 159 gives 159 / 3.18 = 50 %.
constexpr double kPercentPerPixel = 3.18;
constexpr char kCacheSeparator = '|';
constexpr char kNameEnd = '\0';

QString libraryFolder(const QString& programFolder) {
    return QDir(programFolder).filePath(QLatin1String(kLibraryFolderName));
}

// Walks one mask through a folder tree, remembering the real folders already listed.
class FolderWalk {
public:
    FolderWalk(const QString& mask, bool recursive, QList<FoundTest>& found)
        : mask_(mask), recursive_(recursive), found_(found) {}

    void visit(const QString& folder) {
        // The canonical path resolves links, so a folder reached twice, through a link or a loop,
        // is listed only once. An empty result means the folder does not exist.
        const QString realFolder = QFileInfo(folder).canonicalFilePath();
        if (realFolder.isEmpty() || visited_.contains(realFolder)) {
            return;
        }
        visited_.insert(realFolder);
        // Directories bypass the mask, so one pass meets subfolders where the system lists them.
        QDirIterator entries(folder, {mask_},
                             QDir::Files | QDir::AllDirs | QDir::NoDotAndDotDot | QDir::Hidden);
        while (entries.hasNext()) {
            entries.next();
            take(entries.fileInfo());
        }
    }

private:
    void take(const QFileInfo& entry) {
        // Subfolders are entered only when recursive; unreadable files are skipped.
        if (entry.isDir()) {
            if (recursive_) {
                visit(entry.filePath());
            }
        } else if (entry.isReadable()) {
            // The age is kept as decimal text, so it compares byte for byte with the value read
            // from the cache.
            found_.append(
                {entry.filePath(), QByteArray::number(PackedFileAge(entry.lastModified()))});
        }
    }

    QString mask_;
    bool recursive_;
    QList<FoundTest>& found_;
    QSet<QString> visited_;
};

// The loading panel as the build drives it: shown at most once, the bar only ever growing.
class LoadingPanel {
public:
    // Only resets the bar; the panel itself appears only once a file has to be read, or at once
    // when the cache is unusable.
    LoadingPanel(LibraryProgress* sink, qsizetype fileCount) : sink_(sink), fileCount_(fileCount) {
        if (sink_ != nullptr) {
            sink_->setBar(0, percentLabel(0));
        }
    }

    void show() {
        if (sink_ != nullptr && !shown_) {
            shown_ = true;
            sink_->showPanel(QString::fromUtf16(kLibraryPanelCaption));
        }
    }

    void showReading(qsizetype fileIndex) {
        if (sink_ == nullptr) {
            return;
        }
        show();
        // The width grows with the files passed so far. With 10 files, index 5 gives half of
        // kLoadBarWidth. fileCount_ is nonzero here because this is called only from the loop over
        // the found files.
        setWidth(static_cast<int>(
            RoundHalfEven(static_cast<double>(kLoadBarWidth) / static_cast<double>(fileCount_) *
                          static_cast<double>(fileIndex))));
    }

    void finish() {
        // A panel that was never shown, because every entry came from the cache or there is no
        // sink, is neither filled nor hidden.
        if (!shown_) {
            return;
        }
        setWidth(kLoadBarWidth);
        sink_->hidePanel();
    }

private:
    static QString percentLabel(qint64 percent) {
        return QString::number(percent) + QStringLiteral(" %");
    }

    // Repainting an unchanged bar would only slow a large build down.
    void setWidth(int width) {
        if (width == width_) {
            return;
        }
        width_ = width;
        sink_->setBar(width_, percentLabel(RoundHalfEven(width_ / kPercentPerPixel)));
    }

    LibraryProgress* sink_;
    qsizetype fileCount_;
    bool shown_ = false;
    int width_ = 0;
};

struct CacheLine {
    QByteArray key;
    QByteArray value;
};

// A path may itself hold the separator while an age never does, so paths.dat splits at the
// last one; for a path without it that is the first one.
std::optional<CacheLine> splitPathLine(QByteArrayView line) {
    // For example, "a|b.qlm|12345" gives the key "a|b.qlm" and the value "12345".
    const qsizetype separator = line.lastIndexOf(kCacheSeparator);
    if (separator < 0) {
        return std::nullopt;
    }
    return CacheLine{line.first(separator).toByteArray(), line.sliced(separator + 1).toByteArray()};
}

// The zero byte ends the name, so a name holding the separator survives the cache; a line
// without it (edited by hand) splits at its first separator.
std::optional<CacheLine> splitNameLine(QByteArrayView line) {
    // Without a zero byte the search starts at 0. "A|B\0|G" gives the name "A|B" and the value
    // "G"; the zero byte is chopped from the name.
    const qsizetype nameEnd = std::max<qsizetype>(line.indexOf(kNameEnd), 0);
    const qsizetype separator = line.indexOf(kCacheSeparator, nameEnd);
    if (separator < 0) {
        return std::nullopt;
    }
    QByteArrayView name = line.first(separator);
    if (name.endsWith(kNameEnd)) {
        name.chop(1);
    }
    return CacheLine{name.toByteArray(), line.sliced(separator + 1).toByteArray()};
}

using SplitCacheLine = std::optional<CacheLine> (*)(QByteArrayView);

// A cache file as the build found it: its bytes (none when missing or unreadable) and its
// lines that hold a separator.
struct CacheFile {
    std::optional<QByteArray> bytes;
    QList<CacheLine> lines;
};

CacheFile readCacheFile(const QString& path, SplitCacheLine split) {
    // When no bytes come back, lines stay empty, and matches fails for any nonempty scan.
    CacheFile cache{ReadWholeFile(path, kMaxLibraryCacheBytes).bytes, {}};
    if (cache.bytes) {
        ForEachLine(*cache.bytes, [&cache, split](QByteArrayView line) {
            if (std::optional<CacheLine> parts = split(line)) {
                cache.lines.append(std::move(*parts));
            }
        });
    }
    return cache;
}

struct LibraryCache {
    CacheFile paths;  // path and age
    CacheFile names;  // display name and group

    bool matches(qsizetype fileCount) const {
        // Each cache needs exactly one split line per found file, in the same order. A scan that
        // finds nothing never counts as a match, and lines without a separator are dropped, which
        // changes the count.
        return fileCount != 0 && paths.lines.size() == fileCount && names.lines.size() == fileCount;
    }

    bool holds(qsizetype index, const FoundTest& file) const {
        const CacheLine& cached = paths.lines.at(index);
        // The path is stored in CP1251, so it is converted before it is compared; the age must
        // also be equal.
        return cached.value == file.age && FromCp1251(cached.key) == file.path;
    }
};

struct TestEntry {
    QByteArray name;
    QByteArray group;
    LibraryIcon icon = LibraryIcon::TextTest;
};

// A non-empty value of a later key replaces the earlier one.
void takeGroup(const QByteArray& text, bool stopAtSemicolon, QByteArray& group) {
    // The second key is looked up after the first, so its value wins when both are present.
    for (const QByteArray& key : {QByteArray("group"), Cp1251(u"группа")}) {
        QByteArray value = FindKeyValue(text, key, stopAtSemicolon);
        if (!value.isEmpty()) {
            group = std::move(value);
        }
    }
}

// The title line without its first and last character, whatever they are.
QByteArray innerText(const QByteArray& line) {
    // For example, "[Title]" gives "Title"; a line shorter than two characters gives an empty
    // name.
    return line.size() >= 2 ? line.sliced(1, line.size() - 2) : QByteArray();
}

// The title from the first line, then the group from the header lines up to the first
// question. Comments stay in: a commented-out group line still counts.
std::optional<TestEntry> readTextTest(const QString& path) {
    const FileReadResult file = ReadWholeFile(path, kMaxTextTestBytes);
    if (!file.bytes) {
        return std::nullopt;
    }
    enum class Stage { Title, Header, Questions } stage = Stage::Title;
    std::optional<TestEntry> entry;
    ForEachLine(*file.bytes, [&](QByteArrayView cipherLine) {
        if (stage == Stage::Questions) {
            return;
        }
        const QByteArray line = DecipherString(cipherLine);
        if (stage == Stage::Title) {
            const bool bracketed = IsTitleLine(line);
            // When the first line is not a title, no entry is made and the file is not listed.
            stage = bracketed ? Stage::Header : Stage::Questions;
            if (bracketed) {
                entry = TestEntry{innerText(line), {}, LibraryIcon::TextTest};
            }
        } else if (ParseQuestionTag(line)) {
            stage = Stage::Questions;
        } else {
            // entry is set by now, because the Header stage follows only a title line.
            takeGroup(line, false, entry->group);
        }
    });
    return entry;
}

// The header lines are joined with ";" so that a group value ends with its line.
std::optional<TestEntry> readPackedTest(const QString& path) {
    if (ReadSignatureHex(path) != kPackedSignatureHex) {
        return std::nullopt;
    }
    RecordContainer container;
    if (!container.open(path)) {
        return std::nullopt;
    }
    // The title and header are read from items 2 and 3 of the container; a failure reading either
    // leaves the file unlisted.
    const RecordRead titleRecord = ReadItemText(container, 2);
    const RecordRead headerRecord = ReadItemText(container, 3);
    if (!titleRecord.bytes || !headerRecord.bytes) {
        return std::nullopt;
    }
    TestEntry entry;
    entry.name = innerText(DecipherString(*titleRecord.bytes)) + Cp1251(u" [упак.]");
    entry.icon = LibraryIcon::PackedTest;
    // Each kPackedLineJoint becomes ";", so with stopAtSemicolon a group value stops at the end of
    // its line.
    const QByteArray header = NormaliseSeparators(DecipherString(*headerRecord.bytes),
                                                  kPackedLineJoint, ";", false, false);
    takeGroup(header, true, entry.group);
    return entry;
}

// The extensions compare exactly, as the loader's do: a file it could not load is not listed.
std::optional<LibraryIcon> testIcon(const QString& path) {
    if (path.endsWith(QLatin1String(".qlm"))) {
        return LibraryIcon::TextTest;
    }
    if (path.endsWith(QLatin1String(".pqm"))) {
        return LibraryIcon::PackedTest;
    }
    return std::nullopt;
}

std::optional<TestEntry> readTest(const QString& path, LibraryIcon icon) {
    return icon == LibraryIcon::PackedTest ? readPackedTest(path) : readTextTest(path);
}

QByteArray numberedName(const QByteArray& name, qsizetype number) {
    // For example, "Test" with 3 gives "Test [0003]".
    return name + " [" + QByteArray::number(number).rightJustified(4, '0') + ']';
}

// Counts the listed names equal to the name or to the name numbered with the count so far;
// letter case matters.
QByteArray uniqueName(const QByteArrayList& listed, const QByteArray& name) {
    // For example, with "A" and then "A [0001]" already listed, the name "A" raises count to 1 and
    // then to 2, giving "A [0002]".
    qsizetype count = 0;
    QByteArray numbered = numberedName(name, count);
    for (const QByteArray& item : listed) {
        if (item == name || item == numbered) {
            ++count;
            numbered = numberedName(name, count);
        }
    }
    return count == 0 ? name : numbered;
}

QString writeCacheFile(const QDir& folder, const char* name, const QByteArray& content) {
    const QString path = folder.filePath(QLatin1String(name));
    QString error;
    if (WriteFileAtomically(path, content, &error)) {
        return {};
    }
    return QStringLiteral("Не удалось сохранить %1: %2").arg(QDir::toNativeSeparators(path), error);
}

class LibraryWriter {
public:
    // The no-group node is added first, so it leads the tree even when no test falls into it.
    LibraryWriter() { library_.groups.append({Cp1251(kNoGroupName), {}}); }

    const QByteArrayList& names() const { return library_.names; }

    void add(const QString& path, const QByteArray& age, TestEntry entry) {
        if (entry.group.isEmpty()) {
            entry.group = Cp1251(kNoGroupName);
        }
        library_.names.append(entry.name);
        library_.paths.append(path);
        // One-based: the count after appending. RestoreSelection adds 1 to the saved list index to
        // match it.
        const auto position = static_cast<int>(library_.names.size());
        // Groups are matched case-folded through FindTreeNode, so "Math" and "math" share the node
        // named by the first of them seen.
        groupNamed(entry.group).tests.append({entry.name, entry.icon, position});
        // Written in the layout that splitPathLine and splitNameLine read back.
        pathsFile_.append(ToCp1251(path) + kCacheSeparator + age + kLineEnd);
        namesFile_.append(entry.name + kNameEnd + kCacheSeparator + entry.group + kLineEnd);
    }

    // An unchanged cache is left alone: the files keep the same bytes, and an unchanged library
    // then costs no disk writes. Otherwise paths.dat, which is what makes the cache usable,
    // goes first and comes back last, so it never stands beside names it does not describe.
    QString saveCache(const QDir& folder, const LibraryCache& previous) const {
        // A missing cache file has no bytes and never equals the new content, so it is always
        // written.
        if (previous.paths.bytes == pathsFile_ && previous.names.bytes == namesFile_) {
            return {};
        }
        QFile::remove(folder.filePath(QLatin1String(kCachePathsFileName)));
        // If this write fails, paths.dat stays removed, so the next build reads every test again.
        QString error = writeCacheFile(folder, kCacheNamesFileName, namesFile_);
        if (error.isEmpty()) {
            error = writeCacheFile(folder, kCachePathsFileName, pathsFile_);
        }
        return error;
    }

    TestLibrary take() { return std::move(library_); }

private:
    LibraryGroupNode& groupNamed(const QByteArray& group) {
        if (const std::optional<qsizetype> index = FindTreeNode(library_.groups, group)) {
            return library_.groups[*index];
        }
        return library_.groups.emplace_back(LibraryGroupNode{group, {}});
    }

    TestLibrary library_;
    QByteArray pathsFile_;
    QByteArray namesFile_;
};

}  // namespace

// Packs the year offset into bits 25 to 31, the month into 21 to 24, the day into 16 to 20, the
// hour into 11 to 15, the minute into 5 to 10, and half the seconds into 0 to 4.
qint32 PackedFileAge(const QDateTime& modified) {
    const QDateTime local = modified.toLocalTime();
    const QDate date = local.date();
    const QTime time = local.time();
    if (!local.isValid() || date.year() < kFirstPackedYear || date.year() > kLastPackedYear) {
        return -1;
    }
    const auto packedDate = static_cast<quint32>((date.year() - kFirstPackedYear) << 9 |
                                                 date.month() << 5 | date.day());
    const auto packedTime =
        static_cast<quint32>(time.hour() << 11 | time.minute() << 5 | time.second() / 2);
    return static_cast<qint32>(packedDate << 16 | packedTime);
}

void ScanTests(const QString& folder, const QString& mask, bool recursive,
               QList<FoundTest>& found) {
    FolderWalk(mask, recursive, found).visit(folder);
}

LibraryBuild BuildLibrary(const QString& cacheFolder, const QList<FoundTest>& found,
                          LibraryProgress* progress) {
    const QDir folder(cacheFolder);
    const LibraryCache cache{
        readCacheFile(folder.filePath(QLatin1String(kCachePathsFileName)), splitPathLine),
        readCacheFile(folder.filePath(QLatin1String(kCacheNamesFileName)), splitNameLine)};
    // Decided once for the whole build. When it fails, the panel shows at once and every file is
    // read.
    const bool cacheUsable = cache.matches(found.size());
    LoadingPanel panel(progress, found.size());
    if (!cacheUsable) {
        panel.show();
    }
    LibraryWriter writer;
    for (qsizetype index = 0; index < found.size(); ++index) {
        const FoundTest& file = found.at(index);
        const std::optional<LibraryIcon> icon = testIcon(file.path);
        // A file without a known extension is never listed, even when the cache holds it.
        if (icon && cacheUsable && cache.holds(index, file)) {
            const CacheLine& cached = cache.names.lines.at(index);
            // Names taken from the cache are used as they stand; only names read from files pass
            // through uniqueName.
            writer.add(file.path, file.age, {cached.key, cached.value, *icon});
            continue;
        }
        panel.showReading(index);
        // A file that cannot be read is left out. The cache then has fewer lines than files, so
        // the next build reads every file again.
        std::optional<TestEntry> entry = icon ? readTest(file.path, *icon) : std::nullopt;
        if (entry) {
            entry->name = uniqueName(writer.names(), entry->name);
            writer.add(file.path, file.age, std::move(*entry));
        }
    }
    panel.finish();
    LibraryBuild build;
    // Empty when the cache was saved or left unchanged.
    build.cacheError = writer.saveCache(folder, cache);
    build.library = writer.take();
    return build;
}

std::optional<qsizetype> FindTreeNode(const QList<LibraryGroupNode>& tree, const QByteArray& text) {
    // The first node whose name equals the text case-folded wins.
    const auto found = std::find_if(
        tree.cbegin(), tree.cend(),
        [&text](const LibraryGroupNode& node) { return EqualFolded(node.name, text); });
    if (found == tree.cend()) {
        return std::nullopt;
    }
    return found - tree.cbegin();
}

LibrarySelection RestoreSelection(const TestLibrary& library, qint32 listIndex) {
    LibrarySelection selection;
    const qint64 position = qint64{listIndex} + 1;
    for (qsizetype group = 0; group < library.groups.size() && !selection.treeNode; ++group) {
        const QList<LibraryTestNode>& tests = library.groups.at(group).tests;
        const auto test = std::find_if(tests.cbegin(), tests.cend(), [position](const auto& node) {
            return node.position == position;
        });
        if (test != tests.cend()) {
            selection.treeNode = TreeNodeIndex{group, test - tests.cbegin()};
        }
    }
    if (!library.names.isEmpty()) {
        // An index out of range falls back to the first item; an empty library leaves listItem
        // unset.
        selection.listItem = listIndex >= 0 && listIndex < library.names.size() ? listIndex : 0;
    }
    return selection;
}

QString LibraryCacheFolder(const QString& programFolder, const QString& personalCacheFolder) {
    // The personal folder is used only when the program folder is not writable, a personal path is
    // given and it can be created. Otherwise the program folder is used even when it is
    // unwritable, and saveCache then reports the error.
    const bool personal = !FolderIsWritable(programFolder) && !personalCacheFolder.isEmpty() &&
                          CreateFolder(personalCacheFolder);
    return personal ? personalCacheFolder : programFolder;
}

LibraryScan ScanLibrary(const QString& programFolder, qint32 listIndex, LibraryProgress* progress,
                        const QString& personalCacheFolder) {
    const QString testsFolder = libraryFolder(programFolder);
    QList<FoundTest> found;
    // Text tests are scanned before packed ones, and the caches follow this order of the found
    // list.
    ScanTests(testsFolder, QLatin1String(kTextTestMask), true, found);
    ScanTests(testsFolder, QLatin1String(kPackedTestMask), true, found);
    LibraryBuild build =
        BuildLibrary(LibraryCacheFolder(programFolder, personalCacheFolder), found, progress);
    LibraryScan scan;
    scan.selection = RestoreSelection(build.library, listIndex);
    scan.library = std::move(build.library);
    scan.cacheError = std::move(build.cacheError);
    const QFileInfo testsInfo(testsFolder);
    // False only when the library folder exists but cannot be read.
    scan.libraryFresh = !testsInfo.exists() || testsInfo.isReadable();
    return scan;
}

std::optional<QString> CreateLibraryFolder(const QString& programFolder) {
    const QString folder = libraryFolder(programFolder);
    QString reason;
    if (CreateFolder(folder, &reason)) {
        return std::nullopt;
    }
    return FileFailureMessage(folder, reason);
}

}  // namespace quilmar
