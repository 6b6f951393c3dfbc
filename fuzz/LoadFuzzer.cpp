// Loading any file as a text test and as a packed test, and extracting a packed test's
// attachments the way the testing run does, into a private folder.

#include "FuzzSupport.h"

#include "content/AttachmentFolder.h"
#include "content/RecordContainer.h"
#include "content/TestLoader.h"
#include "content/TestSlot.h"
#include "testing/AnswerChecker.h"
#include "testing/QuestionAttachments.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>

namespace {

using namespace quilmar;
using fuzz::Require;

// Items 1 to 3 of a packed test hold its markup; each question's item follows.
constexpr qsizetype kFirstQuestionItem = 4;

QString ScratchPath(const QString& name) { return fuzz::ScratchFolder().filePath(name); }

// The attachment folder lives inside its own base so that anything written beside it shows.
const QString& AttachmentBase() {
    static const QString base = [] {
        const QString path = ScratchPath(QStringLiteral("base"));
        Require(QDir().mkpath(path), "the attachment base can be created");
        return path;
    }();
    return base;
}

// Everything under the base must be a plain file or folder inside the attachment folder.
void CheckNothingOutside(const AttachmentFolder& folder) {
    const QString inside = folder.path() + u'/';
    QDirIterator entries(AttachmentBase(),
                         QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                         QDirIterator::Subdirectories);
    while (entries.hasNext()) {
        const QString path = entries.next();
        Require(path == folder.path() || path.startsWith(inside),
                "attachments stay inside their folder");
        Require(!QFileInfo(path).isSymLink(), "no link is made among the attachments");
    }
}

void ExtractQuestionAttachments(const RecordContainer& container, const TestSlot& slot) {
    const AttachmentFolder folder(AttachmentBase());
    for (qsizetype question = 0; question < slot.Questions.size(); ++question) {
        const QuestionRow& row = slot.Questions[question];
        const auto extract = [&](AttachmentPart part,
                                 const QByteArray& name) -> std::optional<QString> {
            const std::optional<QString> target = folder.targetFor(name);
            if (!target || !folder.prepare()) {
                return std::nullopt;
            }
            const ExtractResult result =
                ExtractAttachment(container, question + kFirstQuestionItem, part, *target);
            if (result.outcome != ExtractResult::Outcome::Extracted) {
                return std::nullopt;
            }
            return target;
        };
        ReportDecorations decorations;
        ReadQuestionAttachments(row.Params, fuzz::ScratchFolder().path(), true, extract,
                                decorations);
        extract(AttachmentPart::Image, row.Picture);
        CheckNothingOutside(folder);
    }
    Require(folder.remove(), "the attachment folder can be removed");
}

TestLoadResult LoadAs(const QString& fileName, const QByteArray& content, TestSlot& slot,
                      RecordContainer& container) {
    const QString path = ScratchPath(fileName);
    fuzz::WriteInputFile(path, content);
    const TestLoadResult result = LoadTest(path, slot, container);
    Require(result.loaded || slot.isEmpty(), "a failed load leaves the slot empty");
    Require(!result.loaded || result.questionCount == slot.Questions.size(),
            "a loaded test counts its questions");
    return result;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray input = fuzz::InputBytes(data, size);
    {
        TestSlot slot;
        RecordContainer container;
        LoadAs(QStringLiteral("input.qlm"), input, slot, container);
    }
    TestSlot slot;
    RecordContainer container;
    if (LoadAs(QStringLiteral("input.pqm"), input, slot, container).loaded) {
        ExtractQuestionAttachments(container, slot);
    }
    return 0;
}
