#pragma once

#include "widgets/PromptService.h"

namespace quilmar {

// The prompt service of the running program: modal Qt message boxes, file and print dialogs.
class QtPromptService final : public PromptService {
public:
    explicit QtPromptService(QString caption);

    PromptAnswer showMessage(PromptIcon icon, const QString& text, PromptButtons buttons) override;
    void openExternally(const QUrl& url) override;
    std::optional<SaveFileChoice> chooseSaveFile(const SaveFileRequest& request) override;
    bool choosePrinter(QPrinter& printer) override;

private:
    QString caption_;
};

}  // namespace quilmar
