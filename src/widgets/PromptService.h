#pragma once

#include <QString>

class QUrl;

namespace quilmar {

enum class PromptIcon { Error, Warning, Information, Question };
enum class PromptButtons { Ok, OkCancel, YesNo, YesNoCancel };
enum class PromptAnswer { Ok, Cancel, Yes, No };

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
};

}  // namespace quilmar
