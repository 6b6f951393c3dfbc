/*
 * Keeps the editor's file path, saved flag and remembered dialog folder together. reset and
 * attachFile both mark the test saved, and proposedFileName, asksBeforeReplacing and caption all
 * read editorFile_, so they follow whichever of the two ran last.
 */
#include "authoring/EditorFileState.h"

#include "authoring/EditorFiles.h"

#include <QFileInfo>

namespace quilmar {

EditorFileState::EditorFileState(QString testsFolder, QString captionPrefix)
    : testsFolder_(std::move(testsFolder)), captionPrefix_(std::move(captionPrefix)) {}

void EditorFileState::reset() {
    editorFile_.clear();
    editorSaved_ = true;
}

void EditorFileState::attachFile(const QString& path) {
    editorFile_ = path;
    editorSaved_ = true;
}

void EditorFileState::rememberFolderOf(const QString& path) {
    rememberedFolder_ = QFileInfo(path).absolutePath();
}

// Until rememberFolderOf has run, dialogs start in the tests folder.
QString EditorFileState::dialogFolder() const {
    return rememberedFolder_.isEmpty() ? testsFolder_ : rememberedFolder_;
}

QString EditorFileState::proposedFileName(const QString& title) const {
    if (!editorFile_.isEmpty()) {
        return editorFile_;
    }
    return SanitizeFileName(title) + QString::fromLatin1(kTestFileExtension);
}

// Saving onto the test's own file never asks, even though it exists. An existing "b.qlm" asks when
// the test's file is "a.qlm".
bool EditorFileState::asksBeforeReplacing(const QString& path) const {
    return path != editorFile_ && QFileInfo::exists(path);
}

QString EditorFileState::caption() const {
    if (editorFile_.isEmpty()) {
        return captionPrefix_;
    }
    return captionPrefix_ + QStringLiteral(" - ") + QFileInfo(editorFile_).fileName();
}

}  // namespace quilmar
