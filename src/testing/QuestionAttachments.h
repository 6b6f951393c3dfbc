#pragma once

#include "content/RecordContainer.h"
#include "testing/AnswerChecker.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <optional>

namespace quilmar {

enum class TextAttachmentKind { None, Txt, Htm };

// The text and file attached to the question on screen.
struct QuestionAttachments {
    bool hasText = false;
    bool hasFile = false;
    TextAttachmentKind textKind = TextAttachmentKind::None;
    QByteArray textValue;  // the text itself (kind None) or the file's name or path
    QByteArray fileValue;
};

// A name written in a test as a path: backslashes become separators, and a name found in the
// test's folder is taken from there.
QString ResolveTestPath(const QString& currentTestDir, const QByteArray& name);

// Where a packed test's attachment of the question on screen was put; empty when the test is
// not packed or the item holds no such attachment.
using AttachmentExtractor =
    std::function<std::optional<QString>(AttachmentPart part, const QByteArray& name)>;

// Reads the "text"/"текст" and "file"/"файл" parameters of a question and fills the report's
// attachment notes; a packed test's attachments are extracted on the way.
QuestionAttachments ReadQuestionAttachments(const QByteArray& params, const QString& currentTestDir,
                                            bool packedTest, const AttachmentExtractor& extract,
                                            ReportDecorations& decorations);

}  // namespace quilmar
