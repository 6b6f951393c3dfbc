#include "TestPacking.h"

#include "base/Cp1251.h"
#include "base/FileIo.h"
#include "content/AttachmentFolder.h"
#include "content/Markup.h"
#include "content/PackedTest.h"
#include "content/TestParameters.h"
#include "content/TextTestFile.h"

#include <QDir>
#include <QFileInfo>

namespace quilmar {
namespace {

struct AttachmentNames {
    QByteArray picture;
    QByteArray text;
    QByteArray file;
};

// The attachments a question names, by the rules the testing run follows.
AttachmentNames attachmentNames(const QuestionRow& row) {
    const QuestionParams params = ParseQuestionParams(row.Params);
    return {row.Picture, NamesAttachedTextFile(params.text) ? params.text : QByteArray(),
            params.file};
}

class AttachmentGatherer {
public:
    AttachmentGatherer(QString testFolder, bool allowMissing, PackOutcome& outcome)
        : testFolder_(std::move(testFolder)), allowMissing_(allowMissing), outcome_(outcome) {}

    // The attachment's bytes, nothing for no name, or nothing (and a note) when it is missing.
    std::optional<QByteArray> gather(const QByteArray& name) {
        if (name.isEmpty()) {
            return std::nullopt;
        }
        const QString written = FromCp1251(name).replace(u'\\', u'/');
        for (const QString& candidate : {QDir(testFolder_).filePath(written), written}) {
            if (!QFileInfo(candidate).isFile()) {
                continue;
            }
            FileReadResult file = ReadWholeFile(candidate, kMaxPackedFileBytes);
            if (!file.bytes) {
                failed_ = true;
                outcome_.error = QStringLiteral("«%1»: %2").arg(candidate, file.error);
            }
            return std::move(file.bytes);
        }
        outcome_.missingAttachments.append(FromCp1251(name));
        failed_ = failed_ || !allowMissing_;
        return std::nullopt;
    }

    bool failed() const { return failed_; }

private:
    QString testFolder_;
    bool allowMissing_;
    PackOutcome& outcome_;
    bool failed_ = false;
};

bool isQuestionLine(const QByteArray& line) {
    return ParseQuestionTag(StripComment(line)).has_value();
}

}  // namespace

PackOutcome PackTest(const TestSlot& slot, const QString& testFolder, bool allowMissing) {
    PackOutcome outcome;
    AttachmentGatherer gatherer(testFolder, allowMissing, outcome);
    QByteArrayList headerLines;
    QList<PackedQuestion> questions;
    for (qsizetype index = 1; index < slot.SlotLines.size(); ++index) {
        const QByteArray& line = slot.SlotLines.at(index);
        if (isQuestionLine(line)) {
            const AttachmentNames names = attachmentNames(slot.Questions.at(questions.size()));
            PackedQuestion question;
            question.image = gatherer.gather(names.picture);
            question.text = gatherer.gather(names.text);
            question.file = gatherer.gather(names.file);
            questions.append(question);
        }
        (questions.isEmpty() ? headerLines : questions.last().blockLines).append(line);
    }
    if (gatherer.failed()) {
        if (outcome.error.isEmpty()) {
            outcome.error = QStringLiteral("не найдены вложения: %1")
                                .arg(outcome.missingAttachments.join(QStringLiteral(", ")));
        }
        return outcome;
    }
    outcome.packedBytes =
        WritePackedTest(slot.SlotLines.value(0), headerLines, questions, &outcome.error);
    return outcome;
}

UnpackOutcome UnpackTest(const RecordContainer& container, const TestSlot& slot,
                         const QString& outputFolder, const QString& testFileName) {
    UnpackOutcome outcome;
    const QDir folder(outputFolder);
    if (!folder.mkpath(QStringLiteral("."))) {
        outcome.error = QStringLiteral("не удаётся создать папку «%1»").arg(outputFolder);
        return outcome;
    }
    const QString testPath = folder.filePath(testFileName);
    if (!WriteFileAtomically(testPath, EncipherTextTest(slot.SlotLines), &outcome.error)) {
        return outcome;
    }
    outcome.writtenFiles.append(testPath);
    for (qsizetype question = 0; question < slot.Questions.size(); ++question) {
        const AttachmentNames names = attachmentNames(slot.Questions.at(question));
        const std::pair<QByteArray, AttachmentPart> parts[] = {
            {names.picture, AttachmentPart::Image},
            {names.text, AttachmentPart::Text},
            {names.file, AttachmentPart::File}};
        for (const auto& [name, part] : parts) {
            if (name.isEmpty()) {
                continue;
            }
            const std::optional<QString> fileName = AttachmentFileName(name);
            if (!fileName) {
                outcome.skippedNames.append(FromCp1251(name));
                continue;
            }
            const QString target = folder.filePath(*fileName);
            const ExtractResult extracted =
                ExtractAttachment(container, question + 4, part, target);
            if (extracted.outcome == ExtractResult::Outcome::Failed) {
                outcome.error = extracted.error;
                return outcome;
            }
            if (extracted.outcome == ExtractResult::Outcome::Extracted) {
                outcome.writtenFiles.append(target);
            }
        }
    }
    outcome.unpacked = true;
    return outcome;
}

}  // namespace quilmar
