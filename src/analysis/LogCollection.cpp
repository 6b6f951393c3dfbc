#include "analysis/LogCollection.h"

#include "base/FileIo.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <variant>

namespace quilmar {
namespace {

constexpr int kFilesPerStep = 64;

}  // namespace

LogCollector::LogCollector(const QStringList& folders) {
    for (const QString& folder : folders) {
        listFolder(folder, 0);
    }
    if (files_.size() > kMaxLogFiles) {
        collection_.skipped.append(
            {QString(), QStringLiteral("файлов больше %1: прочитаны первые %1").arg(kMaxLogFiles)});
        files_.resize(kMaxLogFiles);
    }
}

void LogCollector::listFolder(const QString& folder, int depth) {
    const QDir dir(folder);
    const QFileInfo info(folder);
    if (!info.isDir() || !info.isReadable() || !info.isExecutable()) {
        collection_.skipped.append({folder, QStringLiteral("папку нельзя прочитать")});
        return;
    }
    if (depth > kMaxFolderDepth) {
        collection_.skipped.append({folder, QStringLiteral("папка вложена слишком глубоко")});
        return;
    }
    const QStringList names =
        dir.entryList({QStringLiteral("*.txt")}, QDir::Files | QDir::Hidden, QDir::Name);
    for (const QString& name : names) {
        if (files_.size() > kMaxLogFiles) {
            return;
        }
        files_.append(dir.filePath(name));
    }
    // Links to folders are not followed, so a link back up cannot make the listing endless.
    for (const QString& sub : dir.entryList(
             QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks | QDir::Hidden, QDir::Name)) {
        listFolder(dir.filePath(sub), depth + 1);
    }
}

void LogCollector::readNext(int count) {
    const int end = std::min(fileCount(), next_ + count);
    for (; next_ < end && !collection_.cancelled; ++next_) {
        readFile(files_[next_]);
    }
}

void LogCollector::readFile(const QString& path) {
    const FileReadResult read = ReadWholeFile(path, kMaxLogFileBytes);
    if (!read.bytes) {
        collection_.skipped.append({path, read.error});
        return;
    }
    // A school gathering the workstations' logs may copy one twice; a run counted twice would
    // tilt every figure. A copy keeps the name, whose stamp tells the run; two runs may well
    // have written the same text.
    const QString fileName = QFileInfo(path).fileName();
    const QString content =
        QStringLiteral("%1|%2|%3").arg(fileName).arg(qHash(*read.bytes)).arg(read.bytes->size());
    if (const auto original = contentsRead_.constFind(content); original != contentsRead_.cend()) {
        collection_.skipped.append({path, QStringLiteral("повторяет файл %1").arg(*original)});
        return;
    }
    contentsRead_.insert(content, path);
    auto parsed = ParseResultLog(*read.bytes, &texts_);
    if (const auto* refusal = std::get_if<LogRefusal>(&parsed)) {
        collection_.skipped.append({path, refusal->reason});
        return;
    }
    ResultLog log = std::get<ResultLog>(std::move(parsed));
    log.path = path;
    log.fileName = fileName;
    log.taken = LogFileStamp(log.fileName);
    collection_.logs.append(std::move(log));
}

LogCollection CollectLogs(const QStringList& folders,
                          const std::function<bool(int done, int total)>& progress) {
    LogCollector collector(folders);
    while (!collector.finished()) {
        collector.readNext(kFilesPerStep);
        if (progress && !progress(collector.readCount(), collector.fileCount())) {
            collector.cancel();
            break;
        }
    }
    return collector.take();
}

}  // namespace quilmar
