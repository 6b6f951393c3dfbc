#include "analysis/LogCollection.h"

#include "base/FileIo.h"

#include <QDir>
#include <QDirIterator>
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
    collection_.logs.reserve(files_.size());
    filesRead_.reserve(files_.size());
}

void LogCollector::listFolder(const QString& folder, int depth) {
    const QFileInfo info(folder);
    if (!info.isDir() || !info.isReadable() || !info.isExecutable()) {
        collection_.skipped.append({folder, QStringLiteral("папку нельзя прочитать")});
        return;
    }
    if (depth > kMaxFolderDepth) {
        collection_.skipped.append({folder, QStringLiteral("папка вложена слишком глубоко")});
        return;
    }
    // One pass over the folder, stopping at the bound: a school's folder holds thousands of
    // logs. Sorting the paths afterwards is cheaper than having the listing sort its entries.
    QStringList logs;
    QStringList subfolders;
    QDirIterator entries(folder, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    while (entries.hasNext()) {
        const QFileInfo entry = entries.nextFileInfo();
        // Links to folders are not followed, so a link back up cannot make the listing endless.
        if (entry.isDir()) {
            if (!entry.isSymLink()) {
                subfolders.append(entry.filePath());
            }
        } else if (entry.isFile() && entry.fileName().endsWith(u".txt", Qt::CaseInsensitive)) {
            if (files_.size() + logs.size() > kMaxLogFiles) {
                break;
            }
            logs.append(entry.filePath());
        }
    }
    std::ranges::sort(logs);
    files_.append(logs);
    std::ranges::sort(subfolders);
    for (const QString& subfolder : subfolders) {
        if (files_.size() > kMaxLogFiles) {
            return;
        }
        listFolder(subfolder, depth + 1);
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
    const QString fileName = QFileInfo(path).fileName();
    if (const auto original = earlierCopy(path, fileName, *read.bytes)) {
        collection_.skipped.append({path, QStringLiteral("повторяет файл %1").arg(*original)});
        return;
    }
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

// A school gathering the workstations' logs may copy one twice; a run counted twice would tilt
// every figure. A copy keeps the name, whose stamp tells the run; two runs may well have written
// the same text. Contents are hashed only for files alike in name and size, which copies are.
std::optional<QString> LogCollector::earlierCopy(const QString& path, const QString& fileName,
                                                 const QByteArray& bytes) {
    QList<ReadFile>& alike = filesRead_[{fileName, bytes.size()}];
    if (alike.isEmpty()) {
        alike.append({path, std::nullopt});
        return std::nullopt;
    }
    const std::size_t hash = qHash(bytes);
    for (ReadFile& earlier : alike) {
        if (!earlier.contentHash) {
            const FileReadResult again = ReadWholeFile(earlier.path, kMaxLogFileBytes);
            earlier.contentHash = again.bytes ? qHash(*again.bytes) : 0;
        }
        if (*earlier.contentHash == hash) {
            return earlier.path;
        }
    }
    alike.append({path, hash});
    return std::nullopt;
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
