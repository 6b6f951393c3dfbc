/*
 * Checks how RecordContainer reads a packed file: a four-byte signature, then records that are
 * each a four-byte little-endian length followed by that many bytes. Records are reached by index,
 * and the scan stops at the first record whose length is unusable, so only whole records before it
 * count. On top of the container, ReadItemText and ExtractAttachment treat every four records as
 * one item, and a part whose record starts with its own marker counts as absent. ReadSignatureHex
 * reads just the first four bytes of a file.
 */
#include "content/RecordContainer.h"

#include "support/TempFolder.h"

#include <QFile>
#include <QFileInfo>
#include <QtEndian>

#include <gtest/gtest.h>

#include <limits>

namespace quilmar {
namespace {

// Every unreadable index, whatever the cause, reports this same text.
const QString kOutOfBounds = QStringLiteral("Index Out Of Bounds");

// Builds a record's length prefix: four bytes, little-endian, signed, so a negative length can be
// written too.
QByteArray lengthField(qint32 length) {
    char bytes[4];
    qToLittleEndian(length, bytes);
    return QByteArray(bytes, 4);
}

QByteArray withSignature(const QByteArray& body) { return QByteArray("PQM\0", 4) + body; }

// Lays out a well-formed file: the signature, then each record as its length field and its bytes.
QByteArray packedRecords(const QByteArrayList& records) {
    QByteArray body;
    for (const QByteArray& record : records) {
        body += lengthField(static_cast<qint32>(record.size())) + record;
    }
    return withSignature(body);
}

// openBytes is expected to succeed even on empty or malformed bytes; faults show up only as fewer
// readable records.
RecordContainer openedOn(const QByteArray& bytes) {
    RecordContainer container;
    EXPECT_TRUE(container.openBytes(bytes));
    return container;
}

void expectOutOfBounds(const RecordRead& read) {
    EXPECT_FALSE(read.bytes.has_value());
    EXPECT_EQ(read.error, kOutOfBounds);
}

TEST(RecordContainerTest, MarkersAreTheExactBytesFilesHold) {
    // Each "\\\\" in the source is two backslashes, so "<//br" plus two backslashes plus ">" is 5
    // + 2 + 1 = 8 bytes, and the no-image marker is 10 + 2 + 1 = 13.
    EXPECT_EQ(QByteArray(kNoImageMarker), QByteArray("<//noimage") + "\\\\" + ">");
    EXPECT_EQ(QByteArray(kNoTextMarker), QByteArray("<//notext") + "\\\\" + ">");
    EXPECT_EQ(QByteArray(kNoFileMarker), QByteArray("<//nofile") + "\\\\" + ">");
    EXPECT_EQ(QByteArray(kPackedLineJoint), QByteArray("<//br") + "\\\\" + ">");
    EXPECT_EQ(QByteArray(kPackedLineJoint).size(), 8);
    EXPECT_EQ(QByteArray(kNoImageMarker).size(), 13);
    EXPECT_EQ(QByteArray(kPackedSignature, kPackedSignatureSize).toHex().toUpper(),
              QByteArray(kPackedSignatureHex));
}

TEST(RecordContainerTest, ReadsRecordsInAnyOrderAndEmptyRecordsAsEmptyBytes) {
    const RecordContainer container = openedOn(packedRecords({"first", "", "third"}));
    EXPECT_EQ(container.recordCount(), 3);
    EXPECT_EQ(container.record(2).bytes, QByteArray("third"));
    EXPECT_EQ(container.record(0).bytes, QByteArray("first"));
    // An empty record comes back as present but empty bytes, not as a missing value, so callers
    // can tell it from an index past the end.
    const RecordRead empty = container.record(1);
    ASSERT_TRUE(empty.bytes.has_value());
    EXPECT_TRUE(empty.bytes->isEmpty());
    expectOutOfBounds(container.record(3));
    expectOutOfBounds(container.record(-1));
    expectOutOfBounds(container.record(std::numeric_limits<qsizetype>::max()));
}

struct MalformedCase {
    const char* name;
    QByteArray data;
    // The expected records are compared in order, and the index just past them must be out of
    // bounds.
    QByteArrayList readable;  // the records before the first that cannot be read
};

class RecordContainerMalformed : public ::testing::TestWithParam<MalformedCase> {};

// Nothing beyond a malformed record can be reached: its length is needed to skip it.
TEST_P(RecordContainerMalformed, ReadsOnlyTheWholeRecordsBeforeTheFault) {
    const MalformedCase& malformed = GetParam();
    const RecordContainer container = openedOn(malformed.data);
    EXPECT_EQ(container.recordCount(), malformed.readable.size());
    for (qsizetype index = 0; index < malformed.readable.size(); ++index) {
        EXPECT_EQ(container.record(index).bytes, malformed.readable[index]) << index;
    }
    expectOutOfBounds(container.record(malformed.readable.size()));
    expectOutOfBounds(container.record(malformed.readable.size() + 1));
}

INSTANTIATE_TEST_SUITE_P(
    RecordContainer, RecordContainerMalformed,
    ::testing::Values(
        MalformedCase{"Empty", QByteArray(), {}},
        MalformedCase{"ShorterThanSignature", QByteArray("PQM"), {}},
        MalformedCase{"SignatureOnly", withSignature({}), {}},
        MalformedCase{"LengthFieldCutShort",
                      withSignature(lengthField(2) + "ab" + QByteArray("\x01\x00", 2)),
                      {"ab"}},
        MalformedCase{"RecordCutShort", withSignature(lengthField(5) + "abc"), {}},
        MalformedCase{"NegativeLength",
                      withSignature(lengthField(1) + "a" + lengthField(-1) + lengthField(1) + "b"),
                      {"a"}},
        MalformedCase{"HugeLength", withSignature(lengthField(0x7FFFFFFF) + "abcd"), {}},
        MalformedCase{"NoSignatureCheck", QByteArray("XXXX") + lengthField(1) + "z", {"z"}}),
    [](const auto& info) { return std::string(info.param.name); });

// However a file is cut short, the records wholly before the cut stay readable and no other.
TEST(RecordContainerTest, EveryTruncationKeepsExactlyTheWholeRecords) {
    const QByteArrayList records = {"alpha", "", "be", "gamma!"};
    const QByteArray full = packedRecords(records);
    for (qsizetype cut = 0; cut <= full.size(); ++cut) {
        const RecordContainer container = openedOn(full.left(cut));
        // end is where the current record stops. For "alpha" it is 4 + 4 + 5 = 13, so cuts 0 to 12
        // hide it; the empty record ends at 17, "be" at 23, and "gamma!" at 33, the full size.
        qsizetype end = kPackedSignatureSize;
        for (qsizetype index = 0; index < records.size(); ++index) {
            end += 4 + records[index].size();
            const RecordRead read = container.record(index);
            if (end <= cut) {
                EXPECT_EQ(read.bytes, records[index]) << cut << " " << index;
            } else {
                EXPECT_EQ(read.error, kOutOfBounds) << cut << " " << index;
            }
        }
    }
}

TEST(RecordContainerTest, ItemTextIsTheFirstOfEveryFourRecords) {
    // Items are numbered from 1, and item n's text is record 4 * (n - 1): item 2 reads record 4,
    // "t2", and item 3 would need record 8, which does not exist.
    const RecordContainer container = openedOn(packedRecords({"t1", "i1", "x1", "f1", "t2"}));
    EXPECT_EQ(ReadItemText(container, 1).bytes, QByteArray("t1"));
    EXPECT_EQ(ReadItemText(container, 2).bytes, QByteArray("t2"));
    for (const qsizetype item :
         {qsizetype{0}, qsizetype{-1}, qsizetype{3}, std::numeric_limits<qsizetype>::max()}) {
        expectOutOfBounds(ReadItemText(container, item));
    }
}

TEST(RecordContainerTest, OpensFilesAndForgetsThemOnClose) {
    test::TempFolder folder;
    const QString path = folder.write("test.pqm", packedRecords({"one"}));
    RecordContainer container;
    // Opening from a path is checked as well as opening from bytes; close drops the records, so
    // reading afterwards behaves like an index past the end.
    ASSERT_TRUE(container.open(path));
    EXPECT_TRUE(container.isOpen());
    EXPECT_EQ(container.record(0).bytes, QByteArray("one"));
    container.close();
    EXPECT_FALSE(container.isOpen());
    expectOutOfBounds(container.record(0));
}

TEST(RecordContainerTest, AFailedOpenLeavesTheContainerClosed) {
    test::TempFolder folder;
    QFile oversized(folder.path("huge.pqm"));
    ASSERT_TRUE(oversized.open(QIODevice::WriteOnly));
    // One byte over kMaxPackedFileBytes, so the open is refused for its size, not for missing
    // data.
    ASSERT_TRUE(oversized.resize(kMaxPackedFileBytes + 1));  // sparse: costs no disk
    oversized.close();

    for (const QString& path : {folder.path("missing.pqm"), oversized.fileName()}) {
        // The container starts open on other records, so the test shows that a failed open also
        // drops what was there before.
        RecordContainer container = openedOn(packedRecords({"old"}));
        QString error;
        EXPECT_FALSE(container.open(path, &error));
        EXPECT_FALSE(error.isEmpty()) << path.toStdString();
        EXPECT_FALSE(container.isOpen());
        expectOutOfBounds(container.record(0));
    }
}

class RecordContainerExtractTest : public ::testing::Test {
protected:
    // Item 1 has every attachment, item 2 none.
    RecordContainer container_ = openedOn(packedRecords(
        {"text", "IMAGE", "NOTES", "FILE", "text2", kNoImageMarker, kNoTextMarker, kNoFileMarker}));
    test::TempFolder folder_;
};

TEST_F(RecordContainerExtractTest, WritesPresentPartsAndNothingForAbsentOnes) {
    const struct {
        AttachmentPart part;
        QByteArray content;
    } parts[] = {{AttachmentPart::Image, "IMAGE"},
                 {AttachmentPart::Text, "NOTES"},
                 {AttachmentPart::File, "FILE"}};
    for (const auto& [part, content] : parts) {
        const QString target = folder_.path("present");
        const ExtractResult present = ExtractAttachment(container_, 1, part, target);
        EXPECT_EQ(present.outcome, ExtractResult::Outcome::Extracted);
        EXPECT_EQ(folder_.read("present"), content);

        // An absent part must not create the target file at all, not even an empty one.
        const ExtractResult absent = ExtractAttachment(container_, 2, part, folder_.path("absent"));
        EXPECT_EQ(absent.outcome, ExtractResult::Outcome::Absent);
        EXPECT_FALSE(QFileInfo::exists(folder_.path("absent")));
    }
}

// Only a part's own marker means absence; other bytes are content, however alike.
TEST_F(RecordContainerExtractTest, MarkerIsMatchedAsTheStartOfItsOwnPart) {
    const struct {
        QByteArray record;
        ExtractResult::Outcome outcome;
    } cases[] = {
        {QByteArray(kNoImageMarker) + "trailing", ExtractResult::Outcome::Absent},
        {QByteArray(kNoImageMarker).chopped(1), ExtractResult::Outcome::Extracted},
        {kNoTextMarker, ExtractResult::Outcome::Extracted},
        {QByteArray(" ") + kNoImageMarker, ExtractResult::Outcome::Extracted},
    };
    for (const auto& [record, outcome] : cases) {
        const RecordContainer container = openedOn(packedRecords({"text", record}));
        const QString target = folder_.path("image");
        // The target is removed before each case, so its existence reflects only this case's
        // outcome.
        QFile::remove(target);
        EXPECT_EQ(ExtractAttachment(container, 1, AttachmentPart::Image, target).outcome, outcome)
            << record.toStdString();
        EXPECT_EQ(QFileInfo::exists(target), outcome == ExtractResult::Outcome::Extracted);
    }
}

TEST_F(RecordContainerExtractTest, CreatesAMissingFolderAndReplacesAnOldFile) {
    // The old content is longer than "FILE", so reading back exactly "FILE" shows the file was
    // replaced whole, with no old tail left.
    folder_.write("old", "previous content that is longer");
    EXPECT_EQ(ExtractAttachment(container_, 1, AttachmentPart::File, folder_.path("old")).outcome,
              ExtractResult::Outcome::Extracted);
    EXPECT_EQ(folder_.read("old"), QByteArray("FILE"));

    const QString nested = folder_.path("new/notes.txt");
    EXPECT_EQ(ExtractAttachment(container_, 1, AttachmentPart::Text, nested).outcome,
              ExtractResult::Outcome::Extracted);
    EXPECT_EQ(folder_.read("new/notes.txt"), QByteArray("NOTES"));
}

TEST_F(RecordContainerExtractTest, ReportsMissingRecordsAndWriteFailures) {
    // Item 3's image would be record 9, past the eight records, so the read error is passed
    // through as the failure reason and nothing is written.
    const ExtractResult missing =
        ExtractAttachment(container_, 3, AttachmentPart::Image, folder_.path("x"));
    EXPECT_EQ(missing.outcome, ExtractResult::Outcome::Failed);
    EXPECT_EQ(missing.error, kOutOfBounds);
    EXPECT_FALSE(QFileInfo::exists(folder_.path("x")));

    // The target's folder cannot be created where a file already stands.
    folder_.write("plain", "x");
    const ExtractResult unwritable =
        ExtractAttachment(container_, 1, AttachmentPart::Image, folder_.path("plain/image.png"));
    EXPECT_EQ(unwritable.outcome, ExtractResult::Outcome::Failed);
    EXPECT_FALSE(unwritable.error.isEmpty());
}

TEST(RecordContainerSignatureTest, GivesTheFirstFourBytesOrNothing) {
    test::TempFolder folder;
    // A file written with the packed layout gives the upper-case hex of its four signature bytes.
    EXPECT_EQ(ReadSignatureHex(folder.write("packed", packedRecords({"a"}))),
              QByteArray("50514D00"));
    EXPECT_EQ(ReadSignatureHex(folder.write("other", "\x01\xab\xcdZtail")), QByteArray("01ABCD5A"));
    // Fewer than four bytes, a missing file or an empty path all give empty bytes instead of a
    // partial result.
    EXPECT_EQ(ReadSignatureHex(folder.write("short", "PQM")), QByteArray());
    EXPECT_EQ(ReadSignatureHex(folder.write("empty", "")), QByteArray());
    EXPECT_EQ(ReadSignatureHex(folder.path("missing")), QByteArray());
    EXPECT_EQ(ReadSignatureHex(folder.path("")), QByteArray());
}

}  // namespace
}  // namespace quilmar
