#pragma once

#include "widgets/PromptService.h"

#include <QList>
#include <QString>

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

    void scriptAnswers(QList<PromptAnswer> answers) { answers_ = std::move(answers); }
    const QList<RecordedPrompt>& shown() const { return shown_; }
    QStringList shownTexts() const;

private:
    QList<PromptAnswer> answers_;
    QList<RecordedPrompt> shown_;
};

}  // namespace quilmar::test
