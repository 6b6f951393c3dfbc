#pragma once

#include <QDir>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

class QPrinter;
class QUrl;

namespace quilmar {

enum class PromptIcon { Error, Warning, Information, Question };
enum class PromptButtons { Ok, OkCancel, YesNo, YesNoCancel };
enum class PromptAnswer { Ok, Cancel, Yes, No };

// One entry of a file dialog's type list.
struct FileFilter {
    QString caption;       // what the list shows, for example "Файл HTML (*.htm)"
    QStringList patterns;  // the files it shows, for example {"*.htm", "*.html"}
    QString extension;     // without the dot; a typed name takes it when the entry is chosen
};

struct SaveFileRequest {
    QString fileName;  // proposed at first; a full path also names the folder
    QList<FileFilter> filters;
    QString folder = QString();  // where the dialog starts; empty: where it last was
};

struct OpenFileRequest {
    QString folder;  // where the dialog starts; empty: where it last was
    QList<FileFilter> filters;
};

struct FolderRequest {
    QString title;   // the dialog's caption
    QString folder;  // where the dialog starts
};

struct SaveFileChoice {
    QString path;
    int filterIndex = 0;  // into SaveFileRequest::filters
};

// Every question or message the program puts to the user passes through here, so logic
// can report without a window and tests can answer without a modal dialog. The caption of
// every message box is the program title.
class PromptService {
public:
    virtual ~PromptService() = default;

    virtual PromptAnswer showMessage(PromptIcon icon, const QString& text,
                                     PromptButtons buttons = PromptButtons::Ok) = 0;

    // Hands a file or web page to the system to open, as a double click there would.
    virtual void openExternally(const QUrl& url) = 0;

    // Asks where to save a file. The dialog never asks about replacing a file itself: the
    // caller decides. Nothing when the user cancels.
    virtual std::optional<SaveFileChoice> chooseSaveFile(const SaveFileRequest& request) = 0;

    // Asks for an existing file to open. Nothing when the user cancels.
    virtual std::optional<QString> chooseOpenFile(const OpenFileRequest& request) = 0;

    // Asks for an existing folder, which may also be typed. Nothing when the user cancels.
    virtual std::optional<QString> chooseFolder(const FolderRequest& request) = 0;

    // Lets the user choose and set up a printer, printing to a file included. False when the
    // user cancels.
    virtual bool choosePrinter(QPrinter& printer) = 0;
};

// The question put before a save replaces an existing file: its name, then "Заменить?" after a
// carriage return.
inline QString ReplaceFileQuestion(const QString& path) {
    return QDir::toNativeSeparators(path) + QStringLiteral(" уже существует.\rЗаменить?");
}

// A file or folder that could not be read, written or made: its name, then the system's
// reason on a line of its own.
inline QString FileFailureMessage(const QString& path, const QString& reason) {
    return QDir::toNativeSeparators(path) + QStringLiteral("\r\n") + reason;
}

}  // namespace quilmar
