#pragma once

#include "analysis/ResultLog.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <cstddef>
#include <functional>
#include <optional>
#include <utility>

namespace quilmar {

// A file that was not read as a log, and why, for the listing beside the figures.
struct SkippedFile {
    QString path;
    QString reason;
};

struct LogCollection {
    QList<ResultLog> logs;
    QList<SkippedFile> skipped;
    bool cancelled = false;
};

// A log of a few hundred questions is a few hundred kilobytes; a bigger .txt is something else
// and is not read into memory.
inline constexpr qint64 kMaxLogFileBytes = 4 * 1024 * 1024;
// The .txt files taken from all folders together; a school's share of many lessons fits.
inline constexpr int kMaxLogFiles = 200000;
// Folders nested deeper than this are not entered.
inline constexpr int kMaxFolderDepth = 32;

// Reads the logs of the given folders and their subfolders a few files at a time, so that a
// window can show progress and offer to cancel between steps. Nothing is ever written there.
class LogCollector {
public:
    explicit LogCollector(const QStringList& folders);

    int fileCount() const { return static_cast<int>(files_.size()); }
    int readCount() const { return next_; }
    bool finished() const { return next_ == fileCount(); }

    // Reads up to count more files.
    void readNext(int count);
    void cancel() { collection_.cancelled = true; }

    LogCollection take() { return std::move(collection_); }

private:
    struct ReadFile {
        QString path;
        std::optional<std::size_t> contentHash;  // worked out once another file is like it
    };

    void listFolder(const QString& folder, int depth);
    void readFile(const QString& path);
    std::optional<QString> earlierCopy(const QString& path, const QString& fileName,
                                       const QByteArray& bytes);

    QStringList files_;
    int next_ = 0;
    LogTextPool texts_;
    // The files read, by name and size: only files alike in both need their contents compared.
    QHash<std::pair<QString, qsizetype>, QList<ReadFile>> filesRead_;
    LogCollection collection_;
};

// Reads every log at once; progress (when given) is told the files read and the files found
// after each step and may stop the reading by returning false.
LogCollection CollectLogs(const QStringList& folders,
                          const std::function<bool(int done, int total)>& progress = {});

}  // namespace quilmar
