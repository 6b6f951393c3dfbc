/*
 * Replays scripted replies to the program's prompts and dialogs while logging each request, so
 * tests can check what the code asked for without any window opening. Each kind of dialog takes
 * from its own queue, front first. An empty queue gives Ok for messages and no choice for file and
 * folder dialogs.
 */
#include "support/RecordingPromptService.h"

#include <QPrinter>

namespace quilmar::test {

PromptAnswer RecordingPromptService::showMessage(PromptIcon icon, const QString& text,
                                                 PromptButtons buttons) {
    shown_.append({icon, text, buttons});
    // takeFirst consumes the script, so a list of two answers serves exactly the next two prompts
    // and later ones get Ok.
    return answers_.isEmpty() ? PromptAnswer::Ok : answers_.takeFirst();
}

QStringList RecordingPromptService::shownTexts() const {
    QStringList texts;
    for (const RecordedPrompt& prompt : shown_) {
        texts.append(prompt.text);
    }
    return texts;
}

std::optional<SaveFileChoice> RecordingPromptService::chooseSaveFile(
    const SaveFileRequest& request) {
    saveRequests_.append(request);
    return saveChoices_.isEmpty() ? std::nullopt : saveChoices_.takeFirst();
}

std::optional<QString> RecordingPromptService::chooseOpenFile(const OpenFileRequest& request) {
    openRequests_.append(request);
    return openChoices_.isEmpty() ? std::nullopt : openChoices_.takeFirst();
}

std::optional<QString> RecordingPromptService::chooseFolder(const FolderRequest& request) {
    folderRequests_.append(request);
    return folderChoices_.isEmpty() ? std::nullopt : folderChoices_.takeFirst();
}

bool RecordingPromptService::choosePrinter(QPrinter& printer) {
    // The count grows even when the dialog is cancelled, so a test can tell a cancelled print from
    // no print at all.
    ++printDialogs_;
    if (pdfPath_.isEmpty()) {
        return false;
    }
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdfPath_);
    return true;
}

}  // namespace quilmar::test
