#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace quilmar {

struct FileReadResult {
    std::optional<QByteArray> bytes;  // empty on failure
    QString error;                    // the system's reason, for the user
    bool missing = false;             // the file does not exist
};

// Reads a whole file, refusing one larger than maxBytes so outside input stays bounded.
FileReadResult ReadWholeFile(const QString& path, qint64 maxBytes);

// Writes the whole content to a temporary file in the same folder, syncs it and renames it
// over the target, so a crash, a kill or a full disk never leaves a half-written file. The
// temporaries a killed save left beside the target are removed by the next save. On failure
// the old file is untouched and errorText (when given) receives the system's reason.
bool WriteFileAtomically(const QString& path, const QByteArray& content,
                         QString* errorText = nullptr);

// Writes a new file as WriteFileAtomically does, but never over an existing one: the whole
// content appears under the name only if nothing held it (not even a link), checked in the
// same step as the rename, so a file another program creates meanwhile is kept. On failure
// errorText (when given) receives the system's reason ("File exists" for a taken name).
bool CreateFileAtomically(const QString& path, const QByteArray& content,
                          QString* errorText = nullptr);

// Creates a folder with any missing parents; an existing folder counts as created. On failure
// errorText (when given) receives the system's reason.
bool CreateFolder(const QString& path, QString* errorText = nullptr);

}  // namespace quilmar
