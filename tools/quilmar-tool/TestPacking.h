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
// unless allowMissing, which writes the absence marker instead. A test with lines that the
// packed form would read differently is refused, naming them; the packed bytes are given
// only when they read back as the same test.
PackOutcome PackTest(const TestSlot& slot, const QString& testFolder, bool allowMissing);

// The indexes of the markup lines (title line first) that the packed form would read with
// another meaning: split at CR, LF, VT, FF and the joint, without the spaces that start a line
// and without empty lines, they would change the title, the test parameters or the questions.
// A change that leaves the loaded test as it is (an empty line dropped, an indented header
// line or an indented line after a question's fifth answer that starts no question, an
// indented line with a comment, which is trimmed anyway) is no reason to refuse.
QList<qsizetype> LinesChangedByPacking(const QByteArrayList& markupLines);

// What a packed test reads back differently from its source (title, test parameters or
// questions), or nothing when it reads back as the same test.
std::optional<QString> PackedReadingDifference(const TestSlot& source,
                                               const RecordContainer& packed);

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
