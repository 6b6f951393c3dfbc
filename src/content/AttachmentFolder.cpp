/*
 * Keeps a private folder for saved attachments under a base folder, and turns attachment names
 * into file names inside it. prepare creates the folder when needed, refuses a link or another
 * user's folder, and narrows its mode to the owner. remove empties the folder depth-first and then
 * deletes it. Both work through descriptors opened without following links, so each step acts on
 * the folder that was checked. Errors reach the caller as text with the shown path and the
 * system's reason.
 */
#include "content/AttachmentFolder.h"

#include "base/Cp1251.h"

#include <QDir>
#include <QFile>

#include <algorithm>
#include <cerrno>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quilmar {
namespace {

// Read, write and search for the owner alone (0700).
constexpr mode_t kOwnerOnly = S_IRWXU;
// Permission bits together with setuid, setgid and sticky, so a folder with any of those set does
// not count as owner-only.
constexpr mode_t kModeBits = 07777;

// Closes the descriptor it holds when it goes out of scope.
class Descriptor {
public:
    explicit Descriptor(int descriptor) : descriptor_(descriptor) {}
    ~Descriptor() {
        if (descriptor_ >= 0) {
            ::close(descriptor_);
        }
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;

    int get() const { return descriptor_; }
    bool isValid() const { return descriptor_ >= 0; }

private:
    int descriptor_;
};

// Always returns false, so callers can return its result directly; the text is stored only when a
// place for it is given.
bool fail(QString* errorText, const QString& text) {
    if (errorText != nullptr) {
        *errorText = text;
    }
    return false;
}

bool failWithSystemError(QString* errorText, const QString& path, int error) {
    return fail(errorText, QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(path),
                                                        qt_error_string(error)));
}

// Opens a folder; a link in the last step of the path is refused rather than followed.
int openFolderAt(int parentDescriptor, const char* name) {
    return ::openat(parentDescriptor, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
}

QString openFolderError(const QString& path, int error) {
    const QString shownPath = QDir::toNativeSeparators(path);
    // ELOOP comes from O_NOFOLLOW meeting a link, and ENOTDIR from O_DIRECTORY meeting another
    // kind of entry; any other error keeps the system's reason.
    switch (error) {
        case ELOOP:
            return QStringLiteral("Папка вложений %1 является ссылкой").arg(shownPath);
        case ENOTDIR:
            return QStringLiteral("Папка вложений %1 не является папкой").arg(shownPath);
        default:
            return QStringLiteral("%1: %2").arg(shownPath, qt_error_string(error));
    }
}

// Checks through the open descriptor, so the folder checked is the folder then used.
bool checkOwnFolder(int descriptor, const QString& path, struct stat& status, QString* errorText) {
    if (::fstat(descriptor, &status) != 0) {
        return failWithSystemError(errorText, path, errno);
    }
    // The effective user is compared, since the chmod and the removals run with that user's
    // rights.
    if (status.st_uid != ::geteuid()) {
        return fail(errorText, QStringLiteral("Папка вложений %1 принадлежит другому пользователю")
                                   .arg(QDir::toNativeSeparators(path)));
    }
    return true;
}

std::optional<QByteArrayList> entryNames(int folderDescriptor, const QString& path,
                                         QString* errorText) {
    // The listing owns (and closes) a descriptor of its own.
    const int listingDescriptor = ::dup(folderDescriptor);
    DIR* listing = listingDescriptor >= 0 ? ::fdopendir(listingDescriptor) : nullptr;
    if (listing == nullptr) {
        // errno is saved before close can change it; after a failed fdopendir the duplicate is
        // still ours to close.
        const int error = errno;
        if (listingDescriptor >= 0) {
            ::close(listingDescriptor);
        }
        failWithSystemError(errorText, path, error);
        return std::nullopt;
    }
    // All names are read before any is removed, so removals never change a listing that is still
    // being read.
    QByteArrayList names;
    while (const dirent* entry = ::readdir(listing)) {
        const QByteArray name(entry->d_name);
        if (name != "." && name != "..") {
            names.append(name);
        }
    }
    ::closedir(listing);
    return names;
}

// Declared ahead because removeEntry and removeContents call each other for nested folders.
bool removeContents(int folderDescriptor, const QString& path, QString* errorText);

bool removeEntry(int folderDescriptor, const QString& folderPath, const QByteArray& name,
                 QString* errorText) {
    const QString entryPath = folderPath + u'/' + QFile::decodeName(name);
    struct stat status {};
    // With AT_SYMLINK_NOFOLLOW a link is seen as itself, so the link is unlinked and what it names
    // is left alone.
    if (::fstatat(folderDescriptor, name.constData(), &status, AT_SYMLINK_NOFOLLOW) != 0) {
        return failWithSystemError(errorText, entryPath, errno);
    }
    const bool isFolder = S_ISDIR(status.st_mode);
    if (isFolder) {
        // Opened without following links, so an entry that became a link after the stat fails to
        // open instead of leading elsewhere.
        const Descriptor subfolder(openFolderAt(folderDescriptor, name.constData()));
        if (!subfolder.isValid()) {
            return failWithSystemError(errorText, entryPath, errno);
        }
        if (!removeContents(subfolder.get(), entryPath, errorText)) {
            return false;
        }
    }
    // A folder needs AT_REMOVEDIR and is empty by now; any other entry is unlinked.
    if (::unlinkat(folderDescriptor, name.constData(), isFolder ? AT_REMOVEDIR : 0) != 0) {
        return failWithSystemError(errorText, entryPath, errno);
    }
    return true;
}

bool removeContents(int folderDescriptor, const QString& path, QString* errorText) {
    const std::optional<QByteArrayList> names = entryNames(folderDescriptor, path, errorText);
    if (!names) {
        return false;
    }
    // all_of stops at the first failure, which keeps that error text and leaves the remaining
    // entries in place.
    return std::all_of(names->cbegin(), names->cend(), [&](const QByteArray& name) {
        return removeEntry(folderDescriptor, path, name, errorText);
    });
}

}  // namespace

std::optional<QString> AttachmentFileName(const QByteArray& attachmentName) {
    // A zero byte cannot stand in a file name.
    if (attachmentName.contains('\0')) {
        return std::nullopt;
    }
    // The part after the last backslash, slash or colon is kept, so "C:\dir\a.txt" gives "a.txt".
    // When there is none of these, lastIndexOf gives -1 and the whole name is kept.
    const qsizetype lastSeparator =
        std::max({attachmentName.lastIndexOf('\\'), attachmentName.lastIndexOf('/'),
                  attachmentName.lastIndexOf(':')});
    const QByteArray fileName = attachmentName.mid(lastSeparator + 1);
    // An empty tail (a name ending in a separator) or a dot name would not name a file inside the
    // folder.
    if (fileName.isEmpty() || fileName == "." || fileName == "..") {
        return std::nullopt;
    }
    return FromCp1251(fileName);
}

AttachmentFolder AttachmentFolder::system() { return AttachmentFolder(QDir::tempPath()); }

AttachmentFolder::AttachmentFolder(const QString& basePath)
    : path_(QDir::cleanPath(basePath + u'/' + QLatin1String(kAttachmentFolderName))) {}

bool AttachmentFolder::prepare(QString* errorText) const {
    const QByteArray nativePath = QFile::encodeName(path_);
    // EEXIST lets an existing entry pass; the open below decides whether it is a folder that can
    // be used.
    if (::mkdir(nativePath.constData(), kOwnerOnly) != 0 && errno != EEXIST) {
        return failWithSystemError(errorText, path_, errno);
    }
    const Descriptor folder(openFolderAt(AT_FDCWD, nativePath.constData()));
    if (!folder.isValid()) {
        return fail(errorText, openFolderError(path_, errno));
    }
    struct stat status {};
    if (!checkOwnFolder(folder.get(), path_, status, errorText)) {
        return false;
    }
    // The creation mode is narrowed by the umask, and an existing folder may be open to others.
    const bool ownerOnly = (status.st_mode & kModeBits) == kOwnerOnly;
    // A folder with mode 0755 fails the check and is set to 0700; a folder that is already 0700 is
    // left as it is.
    if (!ownerOnly && ::fchmod(folder.get(), kOwnerOnly) != 0) {
        return failWithSystemError(errorText, path_, errno);
    }
    return true;
}

// Only the bare file name is joined to the folder path, so the target lies directly in the folder.
// Whether the file exists is not checked.
std::optional<QString> AttachmentFolder::targetFor(const QByteArray& attachmentName) const {
    const std::optional<QString> fileName = AttachmentFileName(attachmentName);
    if (!fileName) {
        return std::nullopt;
    }
    return path_ + u'/' + *fileName;
}

bool AttachmentFolder::remove(QString* errorText) const {
    const QByteArray nativePath = QFile::encodeName(path_);
    const Descriptor folder(openFolderAt(AT_FDCWD, nativePath.constData()));
    if (!folder.isValid()) {
        const int error = errno;
        // A folder that is not there counts as removed.
        return error == ENOENT || fail(errorText, openFolderError(path_, error));
    }
    struct stat status {};
    if (!checkOwnFolder(folder.get(), path_, status, errorText) ||
        !removeContents(folder.get(), path_, errorText)) {
        return false;
    }
    // rmdir never follows a link and removes only an empty folder.
    if (::rmdir(nativePath.constData()) != 0) {
        return failWithSystemError(errorText, path_, errno);
    }
    return true;
}

}  // namespace quilmar
