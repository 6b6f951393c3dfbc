#include "base/FileIo.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <filesystem>
#include <system_error>

namespace quilmar {
namespace {

QString tooLargeError(qint64 maxBytes) {
    return QStringLiteral("Файл слишком велик (больше %1 байт)").arg(maxBytes);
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
    QSaveFile file(path);
    const bool written =
        file.open(QIODevice::WriteOnly) && file.write(content) == content.size() && file.commit();
    if (!written && errorText != nullptr) {
        *errorText = file.errorString();
    }
    return written;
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
