#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace quilmar {

inline constexpr char kAttachmentFolderName[] = "Quilmar";

// The file-name part of an attachment name from a test (after the last '\', '/' or drive
// colon), never able to lead out of a folder; empty when the name has no usable file name.
std::optional<QString> AttachmentFileName(const QByteArray& attachmentName);

// The folder where attachments of packed tests are extracted for the candidate to open: a
// folder of the current user alone, so no one else can read the attachments or slip files or
// links into it, and an attachment name from a test can never place a file anywhere else.
class AttachmentFolder {
public:
    // The folder under the system's temporary location (TMPDIR is honoured).
    static AttachmentFolder system();

    explicit AttachmentFolder(const QString& basePath);

    const QString& path() const { return path_; }

    // Creates the folder for the owner alone, or accepts an existing one only when it is a real
    // folder (not a link) of the current user, whose access it then narrows to the owner.
    bool prepare(QString* errorText = nullptr) const;

    // Where an attachment named in a test goes: the folder plus AttachmentFileName.
    std::optional<QString> targetFor(const QByteArray& attachmentName) const;

    // Deletes the folder with everything in it without following any link: a link inside is
    // removed as a link, and a folder path that is a link or someone else's is left alone.
    // A folder that does not exist counts as removed.
    bool remove(QString* errorText = nullptr) const;

private:
    QString path_;
};

}  // namespace quilmar
