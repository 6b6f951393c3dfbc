#include "authoring/AttachmentPicking.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>

#include <algorithm>
#include <array>

namespace quilmar {
namespace {

constexpr QChar kSlash = u'/';
constexpr QChar kBackslash = u'\\';

constexpr std::array<const char16_t*, 10> kPictureExtensions = {
    u".jpg", u".jpeg", u".jp2", u".j2c", u".j2k", u".tga", u".bmp", u".png", u".tif", u".tiff"};
constexpr std::array<const char16_t*, 2> kTextExtensions = {u".txt", u".htm"};

// A stored name or a typed folder with "/" for both separators, as Qt takes paths.
QString withSlashes(QString path) { return path.replace(kBackslash, kSlash); }

QString withTrailingSeparator(QString folder) {
    if (!folder.endsWith(kSlash)) {
        folder.append(kSlash);
    }
    return QDir::toNativeSeparators(folder);
}

// Everything from the last dot on, the dot included; empty without a dot.
QString extensionOf(const QString& fileName) {
    const qsizetype dot = fileName.lastIndexOf(u'.');
    return dot < 0 ? QString() : fileName.mid(dot);
}

template <std::size_t N>
bool isOneOf(const QString& extension, const std::array<const char16_t*, N>& extensions) {
    return std::any_of(extensions.begin(), extensions.end(), [&extension](const char16_t* listed) {
        return extension == QStringView(listed);
    });
}

QString folderOf(const QString& path) {
    return withTrailingSeparator(QFileInfo(path).absolutePath());
}

// The answer form of a kind whose answers are one-line fields with a browse button.
std::optional<EditFrame> answerFormOf(QuestionKind kind) {
    switch (kind) {
        case QuestionKind::Single:
            return EditFrame::Single;
        case QuestionKind::Multiple:
            return EditFrame::Multiple;
        case QuestionKind::Order:
            return EditFrame::Order;
        case QuestionKind::Match:
            return EditFrame::Match;
        case QuestionKind::Input:
        case QuestionKind::Range:
        case QuestionKind::Belong:
        case QuestionKind::Fact:
            break;
    }
    return std::nullopt;
}

}  // namespace

PickerFiles PickerFilesFor(AttachmentBox box) {
    return box == AttachmentBox::TextFile ? PickerFiles::Text : PickerFiles::AnyFile;
}

QString NormalisePickerFolder(const QString& folder) {
    QString normalised = withSlashes(folder);
    normalised.replace(QStringLiteral("//"), QStringLiteral("/"));
    return withTrailingSeparator(normalised);
}

QString StoredFileName(const QString& storedName) {
    const QString path = withSlashes(storedName);
    return path.mid(path.lastIndexOf(kSlash) + 1);
}

bool PickerListsFile(PickerFiles files, const QString& fileName) {
    switch (files) {
        case PickerFiles::Pictures:
            return isOneOf(extensionOf(fileName), kPictureExtensions);
        case PickerFiles::Text:
            return isOneOf(extensionOf(fileName), kTextExtensions);
        case PickerFiles::AnyFile:
            break;
    }
    return true;
}

PickerListing ListPickerFolder(const QString& folder, PickerFiles files,
                               const QString& currentName) {
    const QString currentFile = StoredFileName(currentName);
    PickerListing listing;
    // Files only (links to files included); hidden ones too, as the system's own listing
    // of every attribute would give them. Sockets, pipes and devices are no attachments.
    QDirIterator entries(withSlashes(folder), QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
    while (entries.hasNext() && listing.names.size() < kMaxPickerFiles) {
        const QString name = entries.nextFileInfo().fileName();
        if (!PickerListsFile(files, name)) {
            continue;
        }
        if (name == currentFile) {
            listing.selected = static_cast<int>(listing.names.size());
        }
        listing.names.append(name);
    }
    return listing;
}

QString TestFolderOf(const QString& editorFile) {
    return editorFile.isEmpty() ? QString() : folderOf(withSlashes(editorFile));
}

// The test folder is removed only where the path begins with it: paths here all begin with
// the root, so the folder's text may also stand further inside a path of another folder.
QString StoredAttachmentName(const QString& chosenPath, const QString& testFolder) {
    if (testFolder.isEmpty() || !chosenPath.startsWith(testFolder)) {
        return chosenPath;
    }
    return chosenPath.mid(testFolder.size());
}

QString PickerStartFolder(const QString& dialogFolder, const QString& fieldText,
                          const QString& editorFile) {
    const QString name = withSlashes(fieldText);
    if (!name.isEmpty()) {
        const QString belowDialogFolder = withSlashes(dialogFolder) + kSlash + name;
        if (!dialogFolder.isEmpty() && QFileInfo(belowDialogFolder).isFile()) {
            return folderOf(belowDialogFolder);
        }
        // A relative name would be looked up in the program's working folder, which says
        // nothing about where the author keeps the test's files.
        if (QDir::isAbsolutePath(name) && QFileInfo(name).isFile()) {
            return folderOf(name);
        }
    }
    return TestFolderOf(editorFile);
}

AttachmentRequest MakeAttachmentRequest(const QString& dialogFolder, const QString& fieldText,
                                        const QString& editorFile) {
    return {PickerStartFolder(dialogFolder, fieldText, editorFile), fieldText,
            TestFolderOf(editorFile)};
}

std::optional<AnswerFieldTarget> AnswerDialogTarget(QuestionKind kind, int answerField) {
    const std::optional<EditFrame> frame = answerFormOf(kind);
    if (!frame) {
        return std::nullopt;
    }
    if (answerField >= 1 && answerField <= kMaxAnswers) {
        return AnswerFieldTarget{*frame, AnswerColumn::Answer, answerField};
    }
    if (*frame == EditFrame::Match && answerField > kMaxAnswers && answerField <= 2 * kMaxAnswers) {
        return AnswerFieldTarget{*frame, AnswerColumn::Variant, answerField - kMaxAnswers};
    }
    return std::nullopt;
}

QString OneLineAnswer(const QString& typedText) {
    QString line = typedText;
    line.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    for (const QChar lineBreak : {QChar(u'\r'), QChar(u'\n'), QChar(QChar::LineSeparator),
                                  QChar(QChar::ParagraphSeparator)}) {
        line.replace(lineBreak, u' ');
    }
    return line;
}

}  // namespace quilmar
