/*
 * Packs a text test with its attachments into the packed form, and unpacks a packed test again.
 * PackTest first refuses any line that LinesChangedByPacking finds would read differently once
 * split into packed lines. It then walks the markup: lines before the first question line go to
 * the header, and each later line goes to the current question's block. Each question's picture,
 * text and file are gathered through AttachmentGatherer, which records missing names and read
 * errors in the shared PackOutcome. The written bytes are reopened as a container and compared by
 * PackedReadingDifference before they are handed back. UnpackTest writes the markup as an
 * enciphered text test, then extracts every named attachment from its question's record.
 */
#include "TestPacking.h"

#include "base/Cp1251.h"
#include "base/FileIo.h"
#include "content/AttachmentFolder.h"
#include "content/Markup.h"
#include "content/PackedTest.h"
#include "content/TestLoader.h"
#include "content/TestParameters.h"
#include "content/TextTestFile.h"

#include <QDir>
#include <QFileInfo>

namespace quilmar {
namespace {

// The three attachment names of one question as Windows-1251 bytes; any of them may be empty,
// which means no such attachment.
struct AttachmentNames {
    QByteArray picture;
    QByteArray text;
    QByteArray file;
};

// The attachments a question names, by the rules the testing run follows.
AttachmentNames attachmentNames(const QuestionRow& row) {
    // The text name is kept only when NamesAttachedTextFile accepts it; otherwise it is empty, so
    // no text attachment is gathered or extracted for the question.
    const QuestionParams params = ParseQuestionParams(row.Params);
    return {row.Picture, NamesAttachedTextFile(params.text) ? params.text : QByteArray(),
            params.file};
}

// Holds the caller's PackOutcome by reference, so it must not outlive it. Once failed_ is set it
// stays set for every later gather.
class AttachmentGatherer {
public:
    AttachmentGatherer(QString testFolder, bool allowMissing, PackOutcome& outcome)
        : testFolder_(std::move(testFolder)), allowMissing_(allowMissing), outcome_(outcome) {}

    // The attachment's bytes, nothing for no name, or nothing (and a note) when it is missing.
    std::optional<QByteArray> gather(const QByteArray& name) {
        if (name.isEmpty()) {
            return std::nullopt;
        }
        // Names are stored as Windows-1251 bytes; backslashes become slashes so that a
        // Windows-style relative path joins onto the folder through QDir.
        const QString written = FromCp1251(name).replace(u'\\', u'/');
        // The path beside the test is tried first, then the name as written (relative to the
        // working directory, or absolute). The first regular file wins, and if it cannot be read,
        // the pack fails whatever allowMissing says.
        for (const QString& candidate : {QDir(testFolder_).filePath(written), written}) {
            if (!QFileInfo(candidate).isFile()) {
                continue;
            }
            FileReadResult file = ReadWholeFile(candidate, kMaxPackedFileBytes);
            if (!file.bytes) {
                failed_ = true;
                outcome_.error = QStringLiteral("«%1»: %2").arg(candidate, file.error);
            }
            // After a read failure file.bytes is empty, so the caller gets nothing here and
            // outcome_.error already holds the reason.
            return std::move(file.bytes);
        }
        // Neither candidate is a file: the name is always listed as missing, but it counts as a
        // failure only without allowMissing.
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

// A line counts as a question line when, with its comment stripped, it parses as a question tag.
bool isQuestionLine(const QByteArray& line) {
    return ParseQuestionTag(StripComment(line)).has_value();
}

// Only the space character is skipped; a leading tab is kept.
QByteArray withoutLeadingSpaces(const QByteArray& line) {
    qsizetype start = 0;
    while (start < line.size() && line.at(start) == ' ') {
        ++start;
    }
    return line.sliced(start);
}

// Why the packed form reads a line differently, in the author's words.
QString packedChange(const QByteArray& line) {
    // Picks the reason shown for a refused line. If splitting gives anything other than the
    // unindented line alone, the line holds a break. Otherwise only leading spaces differ, and an
    // all-space line gives an empty list. Example: "  abc" splits to {"abc"}, the same as the
    // unsplit form, so the reason is leading spaces.
    const QByteArray unindented = withoutLeadingSpaces(line);
    const QByteArrayList unsplit =
        unindented.isEmpty() ? QByteArrayList() : QByteArrayList{unindented};
    if (SplitPackedMarkup(line) != unsplit) {
        return QStringLiteral("разрыв строки внутри");
    }
    return unindented.isEmpty() ? QStringLiteral("одни пробелы")
                                : QStringLiteral("пробелы в начале");
}

// Control characters shown by their pictures (␋ for a vertical tab), so that the message stays
// one line and shows what would break the line.
QString printableLine(const QByteArray& line) {
    // Each code point below U+0020 becomes U+2400 plus its value; for example a tab (9) becomes
    // U+2409.
    QString text = FromCp1251(line);
    for (QChar& character : text) {
        if (character.unicode() < u' ') {
            character = QChar(u'\u2400' + character.unicode());
        }
    }
    return text;
}

// The indexes are zero-based and shown one-based, so index 3 is named "строка 4"; all changed
// lines are joined into one message.
QString changedLinesError(const QByteArrayList& lines, const QList<qsizetype>& changed) {
    QStringList named;
    for (const qsizetype index : changed) {
        named.append(QStringLiteral("строка %1 «%2» (%3)")
                         .arg(index + 1)
                         .arg(printableLine(lines.at(index)), packedChange(lines.at(index))));
    }
    return QStringLiteral(
               "упакованный тест читался бы иначе из-за строк: %1. Уберите пробелы в начале этих "
               "строк, удалите строки из одних пробелов, а строки со знаками CR, LF, VT, FF или "
               "«<//br\\\\>» разбейте на отдельные строки без этих знаков")
        .arg(named.join(QStringLiteral(", ")));
}

// Only the question being read can still change, so the earlier ones are dropped to keep
// copying the reading state cheap.
void keepLastQuestionOnly(TestSlot& slot) {
    // Keeps only the last question, the one still being read.
    if (slot.Questions.size() > 1) {
        slot.Questions.remove(0, slot.Questions.size() - 1);
    }
}

}  // namespace

// The title line is judged on its own: it must split into exactly itself, so even a leading space
// or a break inside it is reported as index 0. An empty list returns nothing changed.
QList<qsizetype> LinesChangedByPacking(const QByteArrayList& markupLines) {
    QList<qsizetype> changed;
    if (markupLines.isEmpty()) {
        return changed;
    }
    const QByteArray& title = markupLines.first();
    if (SplitPackedMarkup(title) != QByteArrayList{title}) {
        changed.append(0);
    }
    // Each line is read both ways from the state the text reading has reached; the author
    // fixes every named line, so the text reading is the one to go on from.
    TestSlot asText;
    MarkupLineReader textReader;
    for (qsizetype index = 1; index < markupLines.size(); ++index) {
        keepLastQuestionOnly(asText);
        // Both the slot and the reader are copied, so the packed reading of each line starts
        // exactly where the text reading stands.
        TestSlot asPacked = asText;
        MarkupLineReader packedReader = textReader;
        const QByteArray& line = markupLines.at(index);
        // One text line may become no packed line (empty or all spaces), one line, or several.
        for (const QByteArray& packedLine : SplitPackedMarkup(line)) {
            packedReader.readLine(packedLine, asPacked);
        }
        textReader.readLine(line, asText);
        // Reader state is compared as well as the slot, so a line that changes nothing yet but
        // would change how later lines read is still named.
        if (asPacked != asText || packedReader != textReader) {
            changed.append(index);
        }
    }
    return changed;
}

// Reads the markup back out of the container, parses it as a fresh slot, and compares in order the
// title, the header, the question count, then each question. The first difference found is the one
// returned.
std::optional<QString> PackedReadingDifference(const TestSlot& source,
                                               const RecordContainer& packed) {
    QString error;
    std::optional<QByteArrayList> lines = ReadPackedMarkup(packed, &error);
    if (!lines) {
        return QStringLiteral("упакованный тест не читается: %1").arg(error);
    }
    TestSlot readBack;
    readBack.SlotLines = std::move(*lines);
    ParseTestLines(readBack);
    const auto differs = [](const QString& what) {
        return QStringLiteral("упакованный тест читается не так, как исходный: %1").arg(what);
    };
    // value(0) yields empty bytes for an empty list, so two tests with no lines compare equal here
    // rather than failing.
    if (readBack.SlotLines.value(0) != source.SlotLines.value(0)) {
        return differs(QStringLiteral("название"));
    }
    if (readBack.Header != source.Header) {
        return differs(QStringLiteral("параметры теста"));
    }
    if (readBack.Questions.size() != source.Questions.size()) {
        // For example "вопросов 4 вместо 5" when the packed form loses a question.
        return differs(QStringLiteral("вопросов %1 вместо %2")
                           .arg(readBack.Questions.size())
                           .arg(source.Questions.size()));
    }
    for (qsizetype question = 0; question < source.Questions.size(); ++question) {
        if (readBack.Questions.at(question) != source.Questions.at(question)) {
            return differs(QStringLiteral("вопрос %1").arg(question + 1));
        }
    }
    return std::nullopt;
}

// Every failing path returns with packedBytes empty and error set; only the final step fills
// packedBytes.
PackOutcome PackTest(const TestSlot& slot, const QString& testFolder, bool allowMissing) {
    PackOutcome outcome;
    // Changed lines are refused before any attachment is read from disk.
    const QList<qsizetype> changed = LinesChangedByPacking(slot.SlotLines);
    if (!changed.isEmpty()) {
        outcome.error = changedLinesError(slot.SlotLines, changed);
        return outcome;
    }
    AttachmentGatherer gatherer(testFolder, allowMissing, outcome);
    QByteArrayList headerLines;
    QList<PackedQuestion> questions;
    // Index 0, the title, is left out here and passed to WritePackedTest on its own.
    for (qsizetype index = 1; index < slot.SlotLines.size(); ++index) {
        const QByteArray& line = slot.SlotLines.at(index);
        if (isQuestionLine(line)) {
            // questions.size() indexes slot.Questions, so question lines in SlotLines must match
            // slot.Questions one for one and in order, as ParseTestLines builds them.
            const AttachmentNames names = attachmentNames(slot.Questions.at(questions.size()));
            PackedQuestion question;
            // All three names are gathered even after a failure, so every missing name ends up in
            // the list.
            question.image = gatherer.gather(names.picture);
            question.text = gatherer.gather(names.text);
            question.file = gatherer.gather(names.file);
            questions.append(question);
        }
        (questions.isEmpty() ? headerLines : questions.last().blockLines).append(line);
    }
    if (gatherer.failed()) {
        // A read error set by gather takes precedence; only when there is none are the missing
        // names listed.
        if (outcome.error.isEmpty()) {
            outcome.error = QStringLiteral("не найдены вложения: %1")
                                .arg(outcome.missingAttachments.join(QStringLiteral(", ")));
        }
        return outcome;
    }
    std::optional<QByteArray> packed =
        WritePackedTest(slot.SlotLines.value(0), headerLines, questions, &outcome.error);
    // The bytes are reopened as a container and read back, so a pack that would load as another
    // test yields no bytes.
    RecordContainer container;
    if (!packed || !container.openBytes(*packed, &outcome.error)) {
        return outcome;
    }
    if (const std::optional<QString> difference = PackedReadingDifference(slot, container)) {
        outcome.error = *difference;
        return outcome;
    }
    outcome.packedBytes = std::move(packed);
    return outcome;
}

UnpackOutcome UnpackTest(const RecordContainer& container, const TestSlot& slot,
                         const QString& outputFolder, const QString& testFileName) {
    UnpackOutcome outcome;
    const QDir folder(outputFolder);
    // mkpath(".") creates the folder together with any missing parents, and succeeds when it
    // already exists.
    if (!folder.mkpath(QStringLiteral("."))) {
        outcome.error = QStringLiteral("не удаётся создать папку «%1»").arg(outputFolder);
        return outcome;
    }
    const QString testPath = folder.filePath(testFileName);
    // The test file is written first; if that fails, no attachment is extracted.
    if (!WriteFileAtomically(testPath, EncipherTextTest(slot.SlotLines), &outcome.error)) {
        return outcome;
    }
    outcome.writtenFiles.append(testPath);
    for (qsizetype question = 0; question < slot.Questions.size(); ++question) {
        const AttachmentNames names = attachmentNames(slot.Questions.at(question));
        // For each question the attachments are extracted in the order picture, text, file.
        const std::pair<QByteArray, AttachmentPart> parts[] = {
            {names.picture, AttachmentPart::Image},
            {names.text, AttachmentPart::Text},
            {names.file, AttachmentPart::File}};
        for (const auto& [name, part] : parts) {
            if (name.isEmpty()) {
                continue;
            }
            // A name without a usable file-name part is listed in skippedNames and does not stop
            // the unpack.
            const std::optional<QString> fileName = AttachmentFileName(name);
            if (!fileName) {
                outcome.skippedNames.append(FromCp1251(name));
                continue;
            }
            // Every attachment goes straight into the output folder under its file-name part, so
            // two questions naming the same file name write to the same target path.
            const QString target = folder.filePath(*fileName);
            const ExtractResult extracted =
                ExtractAttachment(container, question + 4, part, target);
            if (extracted.outcome == ExtractResult::Outcome::Failed) {
                outcome.error = extracted.error;
                return outcome;
            }
            // Any outcome other than Failed or Extracted writes nothing and lists nothing.
            if (extracted.outcome == ExtractResult::Outcome::Extracted) {
                outcome.writtenFiles.append(target);
            }
        }
    }
    // unpacked is set only once every question has been gone through without a failure.
    outcome.unpacked = true;
    return outcome;
}

}  // namespace quilmar
