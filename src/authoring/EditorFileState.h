#pragma once

#include <QString>

namespace quilmar {

// What both editors know about the file a test belongs to: the file it was last opened from or
// saved to, whether it has changed since, where the file dialogs start and the name a save
// proposes. Each editor's caption starts with its own name.
class EditorFileState {
public:
    // testsFolder: where the file dialogs start until one of them has been used.
    EditorFileState(QString testsFolder, QString captionPrefix);

    const QString& editorFile() const { return editorFile_; }
    bool editorSaved() const { return editorSaved_; }

    // No file and nothing to save.
    void reset();
    void changed() { editorSaved_ = false; }
    // The test now is the file's: it was just opened from it or saved to it.
    void attachFile(const QString& path);

    // Both file dialogs start where either of them was last used.
    void rememberFolderOf(const QString& path);
    QString dialogFolder() const;

    // The file the test came from, or the title made fit to be a file name + ".qlm".
    QString proposedFileName(const QString& title) const;
    // Saving onto another existing file than the test's own asks first.
    bool asksBeforeReplacing(const QString& path) const;

    // The editor's name, followed by " - " and the file name once there is a file.
    QString caption() const;

private:
    QString testsFolder_;
    QString captionPrefix_;
    QString rememberedFolder_;
    QString editorFile_;
    bool editorSaved_ = true;
};

}  // namespace quilmar
