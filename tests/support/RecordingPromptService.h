#pragma once

#include "widgets/PromptService.h"

#include <QList>
#include <QString>
#include <QUrl>

#include <optional>

namespace quilmar::test {

struct RecordedPrompt {
    PromptIcon icon;
    QString text;
    PromptButtons buttons;
};

// Answers every prompt with the next scripted answer (Ok once the script runs out) and
// keeps what was shown, so tests never block on a modal dialog. Save, open and folder dialogs take
// the next scripted choice of their kind (cancel once the script runs out); print dialogs
// print to the PDF file set by printToPdf (cancel while none is set).
class RecordingPromptService final : public PromptService {
public:
    PromptAnswer showMessage(PromptIcon icon, const QString& text, PromptButtons buttons) override;
    void openExternally(const QUrl& url) override { opened_.append(url); }
    std::optional<SaveFileChoice> chooseSaveFile(const SaveFileRequest& request) override;
    std::optional<QString> chooseOpenFile(const OpenFileRequest& request) override;
    std::optional<QString> chooseFolder(const FolderRequest& request) override;
    bool choosePrinter(QPrinter& printer) override;

    void scriptAnswers(QList<PromptAnswer> answers) { answers_ = std::move(answers); }
    const QList<RecordedPrompt>& shown() const { return shown_; }
    QStringList shownTexts() const;
    const QList<QUrl>& opened() const { return opened_; }

    void scriptSaveChoices(QList<std::optional<SaveFileChoice>> choices) {
        saveChoices_ = std::move(choices);
    }
    const QList<SaveFileRequest>& saveRequests() const { return saveRequests_; }

    void scriptOpenChoices(QList<std::optional<QString>> choices) {
        openChoices_ = std::move(choices);
    }
    const QList<OpenFileRequest>& openRequests() const { return openRequests_; }

    void scriptFolderChoices(QList<std::optional<QString>> choices) {
        folderChoices_ = std::move(choices);
    }
    const QList<FolderRequest>& folderRequests() const { return folderRequests_; }

    // An empty path cancels the print dialogs that follow.
    void printToPdf(const QString& path) { pdfPath_ = path; }
    int printDialogs() const { return printDialogs_; }

private:
    QList<PromptAnswer> answers_;
    QList<RecordedPrompt> shown_;
    QList<QUrl> opened_;
    QList<std::optional<SaveFileChoice>> saveChoices_;
    QList<SaveFileRequest> saveRequests_;
    QList<std::optional<QString>> openChoices_;
    QList<OpenFileRequest> openRequests_;
    QList<std::optional<QString>> folderChoices_;
    QList<FolderRequest> folderRequests_;
    QString pdfPath_;
    int printDialogs_ = 0;
};

}  // namespace quilmar::test
