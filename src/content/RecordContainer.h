#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>

#include <optional>

namespace quilmar {

// A packed test (".pqm"): a 4-byte signature, then records up to the end of the file, each a
// signed 32-bit little-endian length and that many bytes. Every four records form an item:
// its text, picture, text attachment and file attachment, in that order.

inline constexpr char kPackedSignature[] = {'P', 'Q', 'M', '\0'};
inline constexpr qsizetype kPackedSignatureSize = sizeof(kPackedSignature);
inline constexpr char kPackedSignatureHex[] = "50514D00";

// An attachment record starting with its marker means the item has no such attachment.
inline constexpr char kNoImageMarker[] = "<//noimage\\\\>";
inline constexpr char kNoTextMarker[] = "<//notext\\\\>";
inline constexpr char kNoFileMarker[] = "<//nofile\\\\>";

// Stands for a line break inside an item's text.
inline constexpr char kPackedLineJoint[] = "<//br\\\\>";

// Every record that cannot be read, whether missing or malformed, gives this text.
inline constexpr char kRecordOutOfBounds[] = "Index Out Of Bounds";

// Far above any real test with its pictures; keeps a stray huge file from exhausting memory.
inline constexpr qint64 kMaxPackedFileBytes = qint64{1} << 30;

struct RecordRead {
    std::optional<QByteArray> bytes;  // empty on failure
    QString error;
};

// One whole packed file held in memory, with the records indexed once so that any record is
// found at once however many precede it.
class RecordContainer {
public:
    // On failure the container is left closed and errorText (when given) says why.
    bool open(const QString& path, QString* errorText = nullptr);
    bool openBytes(QByteArray bytes, QString* errorText = nullptr);
    void close();
    bool isOpen() const { return isOpen_; }

    // Records readable from the start; reading stops at the first malformed one.
    qsizetype recordCount() const;

    // Record n counted from 0 just after the signature.
    RecordRead record(qsizetype index) const;

    // The same bytes without a copy, valid while the container stays open.
    std::optional<QByteArrayView> recordView(qsizetype index) const;

private:
    QByteArray data_;
    // Where each record's length field starts, and after the last one where it ends.
    QList<quint32> boundaries_;
    bool isOpen_ = false;
};

enum class AttachmentPart { Image, Text, File };

struct ExtractResult {
    enum class Outcome { Extracted, Absent, Failed };
    Outcome outcome = Outcome::Failed;
    QString error;  // only when Failed
};

// The text record of item k (counted from 1).
RecordRead ReadItemText(const RecordContainer& container, qsizetype item);
std::optional<QByteArrayView> ItemTextView(const RecordContainer& container, qsizetype item);

// Writes an attachment of item k (counted from 1) to targetPath, replacing any file there and
// creating the target's folder when it is missing. Nothing is written when the item has no
// such attachment.
ExtractResult ExtractAttachment(const RecordContainer& container, qsizetype item,
                                AttachmentPart part, const QString& targetPath);

// The first four bytes of a file as upper-case hex ("50514D00" for a packed test); empty when
// the file is shorter or cannot be read. Only those bytes are read.
QByteArray ReadSignatureHex(const QString& path);

}  // namespace quilmar
