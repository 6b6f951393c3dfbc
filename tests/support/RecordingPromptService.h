#pragma once

#include "widgets/PromptService.h"

#include <QList>
#include <QString>
#include <QUrl>

namespace quilmar::test {

struct RecordedPrompt {
    PromptIcon icon;
    QString text;
    PromptButtons buttons;
};

// Answers every prompt with the next scripted answer (Ok once the script runs out) and
// keeps what was shown, so tests never block on a modal dialog.
class RecordingPromptService final : public PromptService {
public:
    PromptAnswer showMessage(PromptIcon icon, const QString& text, PromptButtons buttons) override;
    void openExternally(const QUrl& url) override { opened_.append(url); }

    void scriptAnswers(QList<PromptAnswer> answers) { answers_ = std::move(answers); }
    const QList<RecordedPrompt>& shown() const { return shown_; }
    QStringList shownTexts() const;
    const QList<QUrl>& opened() const { return opened_; }

private:
    QList<PromptAnswer> answers_;
    QList<RecordedPrompt> shown_;
    QList<QUrl> opened_;
};

}  // namespace quilmar::test
