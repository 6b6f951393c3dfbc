/*
 * Holds a whole packed file in memory and indexes its records once when it is opened: boundaries_
 * lists where each length field starts, so record n lies between boundaries n and n + 1. Items map
 * to records in fours through recordOfItem, and ExtractAttachment writes an attachment record to
 * disk unless it begins with its absence marker. open or openBytes must succeed before any record
 * can be read, and views stay valid only until the next close or open.
 */
#include "content/RecordContainer.h"

#include "base/FileIo.h"

#include <QByteArrayView>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtEndian>

#include <limits>

namespace quilmar {
namespace {

constexpr qsizetype kLengthFieldSize = 4;

// Offsets are kept in 32 bits, which the size limit makes safe.
static_assert(kMaxPackedFileBytes <= std::numeric_limits<quint32>::max());

QString tooLargeError() {
    return QStringLiteral("Файл слишком велик (больше %1 байт)").arg(kMaxPackedFileBytes);
}

// Where the record whose length field starts at `position` ends; empty when the length field
// or the record runs past the data or the length is negative.
std::optional<qsizetype> recordEndAt(const QByteArray& data, qsizetype position) {
    // Both checks are written as differences from the data size, so no sum of position and length
    // can overflow.
    if (data.size() - position < kLengthFieldSize) {
        return std::nullopt;
    }
    const qint32 length = qFromLittleEndian<qint32>(data.constData() + position);
    const qsizetype contentStart = position + kLengthFieldSize;
    if (length < 0 || length > data.size() - contentStart) {
        return std::nullopt;
    }
    return contentStart + length;
}

QList<quint32> indexRecords(const QByteArray& data) {
    QList<quint32> boundaries;
    // Data shorter than the signature gives no boundaries and so no records; the signature bytes
    // are skipped here, not compared.
    if (data.size() < kPackedSignatureSize) {
        return boundaries;
    }
    qsizetype position = kPackedSignatureSize;
    boundaries.append(static_cast<quint32>(position));
    // Stops at the first record that runs past the data, and any bytes after the last whole record
    // are ignored. Example: the signature, a length of 3 with "abc", and two stray bytes give
    // boundaries 4 and 11, which is one record.
    while (const std::optional<qsizetype> end = recordEndAt(data, position)) {
        position = *end;
        boundaries.append(static_cast<quint32>(position));
    }
    return boundaries;
}

RecordRead outOfBounds() { return {std::nullopt, QString::fromLatin1(kRecordOutOfBounds)}; }

QByteArrayView absenceMarker(AttachmentPart part) {
    switch (part) {
        case AttachmentPart::Image:
            return kNoImageMarker;
        case AttachmentPart::Text:
            return kNoTextMarker;
        case AttachmentPart::File:
            return kNoFileMarker;
    }
    return {};
}

// Record index of the record in `slot` (0 to 3) of an item; -1 for an item that cannot exist.
qsizetype recordOfItem(qsizetype item, qsizetype slot) {
    constexpr qsizetype kLargestItem = std::numeric_limits<qsizetype>::max() / 4;
    // Example: item 2, slot 3 gives record 7. The upper bound keeps 4 * (item - 1) from
    // overflowing, and recordView then refuses -1 as out of range.
    return item >= 1 && item <= kLargestItem ? 4 * (item - 1) + slot : -1;
}

qsizetype slotOf(AttachmentPart part) {
    switch (part) {
        case AttachmentPart::Image:
            return 1;
        case AttachmentPart::Text:
            return 2;
        case AttachmentPart::File:
            return 3;
    }
    return -1;
}

ExtractResult failed(QString error) { return {ExtractResult::Outcome::Failed, std::move(error)}; }

}  // namespace

bool RecordContainer::open(const QString& path, QString* errorText) {
    FileReadResult read = ReadWholeFile(path, kMaxPackedFileBytes);
    if (!read.bytes) {
        // Closing first drops any earlier file, so a failed open never leaves the previous
        // contents readable.
        close();
        if (errorText != nullptr) {
            *errorText = read.error;
        }
        return false;
    }
    return openBytes(std::move(*read.bytes), errorText);
}

bool RecordContainer::openBytes(QByteArray bytes, QString* errorText) {
    // The container is closed before the size check, so a too-large input also leaves it closed.
    close();
    if (bytes.size() > kMaxPackedFileBytes) {
        if (errorText != nullptr) {
            *errorText = tooLargeError();
        }
        return false;
    }
    data_ = std::move(bytes);
    boundaries_ = indexRecords(data_);
    isOpen_ = true;
    return true;
}

void RecordContainer::close() {
    data_.clear();
    boundaries_.clear();
    isOpen_ = false;
}

qsizetype RecordContainer::recordCount() const {
    // The last boundary is the end of the final record, not the start of another one.
    return boundaries_.isEmpty() ? 0 : boundaries_.size() - 1;
}

RecordRead RecordContainer::record(qsizetype index) const {
    const std::optional<QByteArrayView> view = recordView(index);
    return view ? RecordRead{view->toByteArray(), {}} : outOfBounds();
}

std::optional<QByteArrayView> RecordContainer::recordView(qsizetype index) const {
    if (index < 0 || index >= recordCount()) {
        return std::nullopt;
    }
    // Skips the 4-byte length field; the record ends where the next length field starts.
    const qsizetype start = boundaries_[index] + kLengthFieldSize;
    return QByteArrayView(data_).sliced(start, boundaries_[index + 1] - start);
}

RecordRead ReadItemText(const RecordContainer& container, qsizetype item) {
    return container.record(recordOfItem(item, 0));
}

std::optional<QByteArrayView> ItemTextView(const RecordContainer& container, qsizetype item) {
    return container.recordView(recordOfItem(item, 0));
}

ExtractResult ExtractAttachment(const RecordContainer& container, qsizetype item,
                                AttachmentPart part, const QString& targetPath) {
    const RecordRead read = container.record(recordOfItem(item, slotOf(part)));
    if (!read.bytes) {
        return failed(read.error);
    }
    // A record that merely begins with the marker also counts as absent, whatever follows the
    // marker.
    if (read.bytes->startsWith(absenceMarker(part))) {
        return {ExtractResult::Outcome::Absent, {}};
    }
    const QString folder = QFileInfo(targetPath).absolutePath();
    // QDir::mkdir makes only the last level of the path, readable, writable and enterable by the
    // owner alone.
    if (!QFileInfo::exists(folder)) {
        QDir().mkdir(folder,
                     QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }
    QString error;
    if (!WriteFileAtomically(targetPath, *read.bytes, &error)) {
        return failed(error);
    }
    return {ExtractResult::Outcome::Extracted, {}};
}

QByteArray ReadSignatureHex(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    const QByteArray head = file.read(kPackedSignatureSize);
    if (head.size() < kPackedSignatureSize) {
        return {};
    }
    // Upper-case hex of the signature bytes, so it can be compared with kPackedSignatureHex.
    return head.toHex().toUpper();
}

}  // namespace quilmar
