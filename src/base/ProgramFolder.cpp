/*
 * Decides where the program folder lies and where the user's own cache and settings folders are.
 * FindProgramFolder tries the environment variable first, then the executable's folder, then the
 * system folder. Only a named folder that is missing yields an error; the system folder is
 * returned without being checked.
 */
#include "base/ProgramFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <unistd.h>

namespace quilmar {

namespace {

ProgramFolder NamedProgramFolder(const QString& named) {
    // A relative value such as "data/q" is taken from the current folder, and cleanPath removes
    // "." and ".." steps before the check.
    const QFileInfo folder(QDir::cleanPath(QDir::current().absoluteFilePath(named)));
    if (!folder.isDir()) {
        return {
            {},
            QStringLiteral("Папка программы не найдена:\r%1\rЕё задаёт переменная окружения %2.")
                .arg(QDir::toNativeSeparators(folder.absoluteFilePath()),
                     QString::fromLatin1(kProgramHomeVariable))};
    }
    return {folder.absoluteFilePath(), {}};
}

}  // namespace

ProgramFolder FindProgramFolder(const QString& executableFolder, const QString& systemFolder) {
    const QString named = qEnvironmentVariable(kProgramHomeVariable);
    if (!named.isEmpty()) {
        return NamedProgramFolder(named);
    }
    const QDir executableDir(executableFolder);
    // The executable's folder counts only when a Skins folder exists in it.
    if (QFileInfo(executableDir.filePath(QString::fromLatin1(kThemesFolderName))).isDir()) {
        return {executableDir.absolutePath(), {}};
    }
    return {systemFolder, {}};
}

QString PersonalCacheFolder() {
    return QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
}

QString PersonalConfigFolder() {
    return QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation);
}

// Asks the system rather than reading the permission bits, so that groups, access lists and a
// file system mounted read-only all count.
bool FolderIsWritable(const QString& folder) {
    return ::access(QFile::encodeName(folder).constData(), W_OK | X_OK) == 0;
}

}  // namespace quilmar
