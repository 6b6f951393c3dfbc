#include "base/ProgramFolder.h"

#include <QDir>
#include <QFileInfo>

namespace quilmar {

namespace {

ProgramFolder NamedProgramFolder(const QString& named) {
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
    if (QFileInfo(executableDir.filePath(QString::fromLatin1(kThemesFolderName))).isDir()) {
        return {executableDir.absolutePath(), {}};
    }
    return {systemFolder, {}};
}

}  // namespace quilmar
