#include "base/FileIo.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <system_error>

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace quilmar {
namespace {

QString tooLargeError(qint64 maxBytes) {
    return QStringLiteral("Файл слишком велик (больше %1 байт)").arg(maxBytes);
}

// A save goes to "<name>.part-XXXXXX" beside the target, locked for as long as its writer
// lives; a later save recognises the leftovers of a killed writer by that name and the lock
// nobody holds.
const QLatin1String kTemporaryMarker(".part-");
constexpr int kTemporarySuffixLength = 6;
constexpr int kTemporaryNameAttempts = 100;

QString systemError(int code) { return QString::fromLocal8Bit(std::strerror(code)); }

// A link is written through, so the link stays and the file it names changes.
QString resolvedTarget(const QString& path) {
    const QFileInfo info(path);
    return info.isSymLink() ? info.symLinkTarget() : path;
}

QString randomSuffix() {
    static constexpr char kLetters[] =
        "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    QString suffix;
    for (int i = 0; i < kTemporarySuffixLength; ++i) {
        suffix +=
            QLatin1Char(kLetters[QRandomGenerator::global()->bounded(int(sizeof kLetters) - 1)]);
    }
    return suffix;
}

bool lockExclusively(const QFile& file) { return ::flock(file.handle(), LOCK_EX | LOCK_NB) == 0; }

// The folder's entries are compared by name only, with no look at each file: a folder of a
// thousand tests is listed on every save.
QStringList temporaryNamesOf(const QFileInfo& target) {
    const QByteArray prefix = QFile::encodeName(target.fileName() + kTemporaryMarker);
    const std::size_t nameLength = static_cast<std::size_t>(prefix.size()) + kTemporarySuffixLength;
    QStringList names;
    const std::unique_ptr<DIR, int (*)(DIR*)> folder(
        ::opendir(QFile::encodeName(target.absolutePath()).constData()), ::closedir);
    if (!folder) {
        return names;
    }
    while (const dirent* entry = ::readdir(folder.get())) {
        const bool temporary = std::strlen(entry->d_name) == nameLength &&
                               std::memcmp(entry->d_name, prefix.constData(), prefix.size()) == 0;
        if (temporary) {
            names.append(QFile::decodeName(entry->d_name));
        }
    }
    return names;
}

// Only a temporary whose lock can be taken is abandoned: a live writer still holds its own.
void removeAbandonedTemporaries(const QString& target) {
    const QFileInfo info(target);
    const QDir folder = info.absoluteDir();
    for (const QString& name : temporaryNamesOf(info)) {
        QFile leftover(folder.filePath(name));
        if (leftover.open(QIODevice::ReadOnly) && lockExclusively(leftover)) {
            leftover.remove();
        }
    }
}

bool createTemporary(const QString& target, QFile& temporary, QString& error) {
    for (int attempt = 0; attempt < kTemporaryNameAttempts; ++attempt) {
        temporary.setFileName(target + kTemporaryMarker + randomSuffix());
        if (temporary.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
            if (!lockExclusively(temporary)) {
                error = systemError(errno);
                return false;
            }
            // An existing file keeps its permissions; a new one gets the user's usual ones.
            if (QFileInfo::exists(target)) {
                temporary.setPermissions(QFileInfo(target).permissions());
            }
            return true;
        }
        if (!QFileInfo::exists(temporary.fileName())) {
            error = temporary.errorString();
            return false;
        }
    }
    error = temporary.errorString();
    return false;
}

bool writeAndSync(QFile& temporary, const QByteArray& content, QString& error) {
    if (temporary.write(content) != content.size() || !temporary.flush()) {
        error = temporary.errorString();
        return false;
    }
    if (::fsync(temporary.handle()) != 0) {
        error = systemError(errno);
        return false;
    }
    return true;
}

// A file system without the no-replace rename (it answers EINVAL), or a system that lacks or
// forbids the call (ENOSYS, EPERM in some sandboxes), still has hard links: a link to the
// temporary is just as exclusive.
bool renameWithoutReplacing(const char* from, const char* to) {
    if (::renameat2(AT_FDCWD, from, AT_FDCWD, to, RENAME_NOREPLACE) == 0) {
        return true;
    }
    const int error = errno;
    const bool noSuchRename = error == EINVAL || error == ENOSYS || error == EPERM;
    if (!noSuchRename || ::link(from, to) != 0) {
        return false;
    }
    ::unlink(from);
    return true;
}

enum class ExistingTarget { Replace, Keep };

// The rename is the moment the new content appears, whole; syncing the folder makes the new
// name survive a power cut as well.
bool moveToTarget(QFile& temporary, const QString& target, ExistingTarget existing,
                  QString& error) {
    const QByteArray from = QFile::encodeName(temporary.fileName());
    const QByteArray to = QFile::encodeName(target);
    const bool moved = existing == ExistingTarget::Replace
                           ? ::rename(from.constData(), to.constData()) == 0
                           : renameWithoutReplacing(from.constData(), to.constData());
    if (!moved) {
        error = systemError(errno);
        return false;
    }
    temporary.close();
    const int folder = ::open(QFile::encodeName(QFileInfo(target).absolutePath()).constData(),
                              O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder >= 0) {
        ::fsync(folder);
        ::close(folder);
    }
    return true;
}

bool writeThroughTemporary(const QString& target, const QByteArray& content,
                           ExistingTarget existing, QString* errorText) {
    removeAbandonedTemporaries(target);
    QFile temporary;
    QString error;
    const bool written = createTemporary(target, temporary, error) &&
                         writeAndSync(temporary, content, error) &&
                         moveToTarget(temporary, target, existing, error);
    if (!written) {
        // Only a temporary this save opened is its own to remove.
        if (temporary.isOpen()) {
            temporary.remove();
        }
        if (errorText != nullptr) {
            *errorText = error;
        }
    }
    return written;
}

}  // namespace

FileReadResult ReadWholeFile(const QString& path, qint64 maxBytes) {
    FileReadResult result;
    QFile file(path);
    // Users are told why in the system's own words (a folder is refused by the open too).
    if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered)) {
        result.missing = !QFileInfo::exists(path);
        result.error = file.errorString();
        return result;
    }
    if (file.size() > maxBytes) {
        result.error = tooLargeError(maxBytes);
        return result;
    }
    // One byte more than the file holds shows a file that grows while being read; the buffer
    // is sized by the file, not by the limit.
    QByteArray bytes = file.read(file.size() + 1);
    if (file.error() != QFileDevice::NoError) {
        result.error = file.errorString();
        return result;
    }
    if (bytes.size() > maxBytes) {
        result.error = tooLargeError(maxBytes);
        return result;
    }
    result.bytes = std::move(bytes);
    return result;
}

bool WriteFileAtomically(const QString& path, const QByteArray& content, QString* errorText) {
    return writeThroughTemporary(resolvedTarget(path), content, ExistingTarget::Replace, errorText);
}

// A link at the name is not followed: the name is taken.
bool CreateFileAtomically(const QString& path, const QByteArray& content, QString* errorText) {
    return writeThroughTemporary(path, content, ExistingTarget::Keep, errorText);
}

bool CreateFolder(const QString& path, QString* errorText) {
    // Qt's own folder creation does not say why it failed; the standard library does.
    std::error_code error;
    std::filesystem::create_directories(std::filesystem::path(path.toStdU16String()), error);
    if (error && errorText != nullptr) {
        *errorText = QString::fromLocal8Bit(error.message());
    }
    return !error;
}

}  // namespace quilmar
