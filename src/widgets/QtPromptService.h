#pragma once

#include "widgets/PromptService.h"

namespace quilmar {

// The prompt service of the running program: modal Qt message boxes.
class QtPromptService final : public PromptService {
public:
    explicit QtPromptService(QString caption);

    PromptAnswer showMessage(PromptIcon icon, const QString& text, PromptButtons buttons) override;
    void openExternally(const QUrl& url) override;

private:
    QString caption_;
};

}  // namespace quilmar
