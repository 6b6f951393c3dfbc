#pragma once

#include "widgets/PromptService.h"

class QApplication;
class QTranslator;

namespace quilmar {

// Standard dialog buttons ("Да", "Нет", "Отмена") come from Qt's own Russian translation;
// the translator must live as long as the application.
void InstallDialogTranslation(QApplication& application, QTranslator& translator);

// The prompt service of the running program: modal Qt message boxes, file, folder and print
// dialogs.
class QtPromptService final : public PromptService {
public:
    explicit QtPromptService(QString caption);

    PromptAnswer showMessage(PromptIcon icon, const QString& text, PromptButtons buttons) override;
    void openExternally(const QUrl& url) override;
    std::optional<SaveFileChoice> chooseSaveFile(const SaveFileRequest& request) override;
    std::optional<QString> chooseOpenFile(const OpenFileRequest& request) override;
    std::optional<QString> chooseFolder(const FolderRequest& request) override;
    bool choosePrinter(QPrinter& printer) override;

private:
    QString caption_;
};

}  // namespace quilmar
