/*
 * Turns a question's parameter string into the attachments shown with it and the report notes that
 * name them. ReadQuestionAttachments parses the parameters once; readText and readFile then each
 * fill their half of one QuestionAttachments and write their own two fields of the caller's
 * ReportDecorations. An empty parameter leaves its flag false and its decorations untouched. For a
 * packed test, the screen uses the extracted copy's path, while the report names only the file
 * name. ResolveTestPath turns a written name into a path, preferring the test's folder.
 */
#include "testing/QuestionAttachments.h"

#include "base/Cp1251.h"
#include "content/AttachmentFolder.h"
#include "content/Markup.h"
#include "content/TestParameters.h"

#include <QFileInfo>

namespace quilmar {
namespace {

// An empty path counts as missing without touching the file system, and a folder of that name does
// not count as a file.
bool fileExists(const QString& path) { return !path.isEmpty() && QFileInfo(path).isFile(); }

// A packed test's attachment is reached through its extracted copy; the report names it by
// its file name alone.
QByteArray extractedPath(const QByteArray& value, AttachmentPart part,
                         const AttachmentExtractor& extract) {
    // The extractor's path wins. Without one, the bare file name is used, and a value in which
    // AttachmentFileName finds no name stays as written.
    if (const std::optional<QString> path = extract(part, value)) {
        return ToCp1251(*path);
    }
    const std::optional<QString> fileName = AttachmentFileName(value);
    return fileName ? ToCp1251(*fileName) : value;
}

// Takes the same fallback as extractedPath but never calls the extractor, so the report's name
// does not depend on whether extraction succeeded.
QByteArray packedReportName(const QByteArray& value) {
    const std::optional<QString> fileName = AttachmentFileName(value);
    return fileName ? ToCp1251(*fileName) : value;
}

// Only a value ending exactly in lower-case ".htm" is HTML, so "a.HTM" and "a.html" are both read
// as plain text.
TextAttachmentKind textFileKind(const QByteArray& value) {
    return value.endsWith(".htm") ? TextAttachmentKind::Htm : TextAttachmentKind::Txt;
}

void readText(const QByteArray& value, const QString& currentTestDir, bool packedTest,
              const AttachmentExtractor& extract, QuestionAttachments& attachments,
              ReportDecorations& decorations) {
    attachments.hasText = !value.isEmpty();
    if (!attachments.hasText) {
        return;
    }
    // The kind stays None, and the value is then shown as text itself, unless the value names a
    // file and that file is found after resolving. The kind is judged from the written value, not
    // from the extracted path.
    const bool namesFile = NamesAttachedTextFile(value);
    attachments.textValue =
        packedTest && namesFile ? extractedPath(value, AttachmentPart::Text, extract) : value;
    if (namesFile && fileExists(ResolveTestPath(currentTestDir, attachments.textValue))) {
        attachments.textKind = textFileKind(value);
    }
    QByteArray reportName;
    if (attachments.textKind == TextAttachmentKind::None) {
        // Names the bare file name a packed test falls back to, not the path written in it.
        reportName = NormaliseSeparators(attachments.textValue, "\\n", " ", false, false);
    } else {
        // A found file is reported by its written name, or, in a packed test, by its file name
        // alone.
        reportName = packedTest ? packedReportName(value) : value;
    }
    decorations.AttachedTextName = reportName;
    decorations.AttachedTextNote = Cp1251(u"<br>Прикрепленный текст: ") + reportName;
}

void readFile(const QByteArray& value, bool packedTest, const AttachmentExtractor& extract,
              QuestionAttachments& attachments, ReportDecorations& decorations) {
    attachments.hasFile = !value.isEmpty();
    if (!attachments.hasFile) {
        return;
    }
    // Unlike the text, the file is taken without checking that it exists.
    attachments.fileValue =
        packedTest ? extractedPath(value, AttachmentPart::File, extract) : value;
    const QByteArray reportName = packedTest ? packedReportName(value) : value;
    decorations.AttachedFileName = reportName;
    decorations.AttachedFileNote = Cp1251(u"<br>Прикрепленный файл: ") + reportName;
}

}  // namespace

// currentTestDir is joined without a separator, so it must end with one. Example: "pics\a.txt"
// becomes "pics/a.txt"; with currentTestDir "/t/" the result is "/t/pics/a.txt" when that exists,
// otherwise the bare "pics/a.txt".
QString ResolveTestPath(const QString& currentTestDir, const QByteArray& name) {
    QString path = FromCp1251(name);
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (path.isEmpty()) {
        return path;
    }
    const QString inTestFolder = currentTestDir + path;
    return QFileInfo(inTestFolder).exists() ? inTestFolder : path;
}

QuestionAttachments ReadQuestionAttachments(const QByteArray& params, const QString& currentTestDir,
                                            bool packedTest, const AttachmentExtractor& extract,
                                            ReportDecorations& decorations) {
    const QuestionParams parsed = ParseQuestionParams(params);
    QuestionAttachments attachments;
    readText(parsed.text, currentTestDir, packedTest, extract, attachments, decorations);
    readFile(parsed.file, packedTest, extract, attachments, decorations);
    return attachments;
}

}  // namespace quilmar
