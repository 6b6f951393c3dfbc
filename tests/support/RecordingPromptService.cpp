#include "support/RecordingPromptService.h"

namespace quilmar::test {

PromptAnswer RecordingPromptService::showMessage(PromptIcon icon, const QString& text,
                                                 PromptButtons buttons) {
    shown_.append({icon, text, buttons});
    return answers_.isEmpty() ? PromptAnswer::Ok : answers_.takeFirst();
}

QStringList RecordingPromptService::shownTexts() const {
    QStringList texts;
    for (const RecordedPrompt& prompt : shown_) {
        texts.append(prompt.text);
    }
    return texts;
}

}  // namespace quilmar::test
