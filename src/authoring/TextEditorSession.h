#pragma once

#include "authoring/EditorFileState.h"

#include <QByteArray>
#include <QByteArrayList>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>

namespace quilmar {

// The text is checked as it is typed only while it is shorter than this many lines; longer
// texts are checked when they are opened and saved.
inline constexpr qsizetype kLiveCheckLineLimit = 1000;

inline bool ChecksLive(qsizetype lineCount) { return lineCount < kLiveCheckLineLimit; }

// The memo's font sizes in points, in the order of the menu; the design size is the second.
inline constexpr std::array<int, 4> kEditorFontSizes = {8, 10, 12, 14};
inline constexpr int kEditorDesignFontSize = 10;

// The memo's lines in the form a test file holds them. Windows-1251 cannot hold every
// character the memo can, and a test must not lose one silently, so the first line with such
// a character (1-based) refuses the whole text.
struct EditorFileLines {
    std::optional<QByteArrayList> lines;
    qsizetype unwritableLine = 0;
};
EditorFileLines EncodeEditorLines(const QStringList& lines);

QString UnsavedChangesQuestion();
// Asked before a text with an error is saved; message is the check's (Windows-1251).
QString SaveDespiteErrorQuestion(const QByteArray& message);
QString UnwritableLineMessage(qsizetype lineNumber);

// What the text-mode editor knows about the test it edits, and the decisions it takes
// without its window: the file the text came from, whether the text is saved, where the
// file dialogs start, the name a save proposes and when a save or a discard must ask.
class TextEditorSession {
public:
    // testsFolder: where the file dialogs start until one of them has been used.
    explicit TextEditorSession(QString testsFolder);

    const QString& editorFile() const { return file_.editorFile(); }
    bool editorSaved() const { return file_.editorSaved(); }

    // No file and nothing to save: a new or emptied text.
    void reset() { file_.reset(); }
    void textChanged() { file_.changed(); }
    // The text now is the file's: it was just opened from it or saved to it.
    void attachFile(const QString& path) { file_.attachFile(path); }

    // Both file dialogs start where either of them was last used.
    void rememberFolderOf(const QString& path) { file_.rememberFolderOf(path); }
    QString dialogFolder() const { return file_.dialogFolder(); }

    // New, Open and Close ask first only when there is something that would be lost.
    bool asksBeforeDiscarding(bool textEmpty) const;
    // The file the text came from, or the title (line 1 without its first and last
    // character) made fit to be a file name.
    QString proposedFileName(const QString& titleLine) const;
    // Saving onto another existing file than the text's own asks first.
    bool asksBeforeReplacing(const QString& path) const { return file_.asksBeforeReplacing(path); }

    // "Редактор тестов (текстовый режим)", followed by the file name once there is a file.
    QString caption() const { return file_.caption(); }

private:
    EditorFileState file_;
};

}  // namespace quilmar
