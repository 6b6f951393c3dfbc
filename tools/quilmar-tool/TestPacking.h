#pragma once

#include "content/RecordContainer.h"
#include "content/TestSlot.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace quilmar {

struct PackOutcome {
    std::optional<QByteArray> packedBytes;  // empty when packing failed
    QString error;
    QStringList missingAttachments;  // names as written in the test
};

// Packs a text test with each question's picture, attached text file and attached file,
// looked for beside the test first and then as written. A missing attachment fails the pack
// unless allowMissing, which writes the absence marker instead.
PackOutcome PackTest(const TestSlot& slot, const QString& testFolder, bool allowMissing);

struct UnpackOutcome {
    bool unpacked = false;
    QString error;
    QStringList writtenFiles;
    QStringList skippedNames;  // names with no usable file-name part
};

// Writes the markup as a text test and every attachment, under its file-name part, into
// outputFolder.
UnpackOutcome UnpackTest(const RecordContainer& container, const TestSlot& slot,
                         const QString& outputFolder, const QString& testFileName);

}  // namespace quilmar
