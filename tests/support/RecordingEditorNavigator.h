#pragma once

#include "authoring/ui/EditorNavigator.h"
#include "settings/ui/PasswordWindows.h"

#include <QString>
#include <QStringList>

namespace quilmar::test {

// Stands in for the program around an editor: opens at once or through the editor password
// window, and counts the closings.
class RecordingEditorNavigator final : public EditorNavigator {
public:
    void openTestFile(TestFileOpener& editor, const QString& path) override {
        opened.append(path);
        if (passwordPrompt != nullptr) {
            passwordPrompt->openTestFile(editor, path);
        } else {
            editor.OpenTestFile(path);
        }
    }
    void editorClosed() override { ++closed; }

    TfrmAccessEditor* passwordPrompt = nullptr;
    QStringList opened;
    int closed = 0;
};

}  // namespace quilmar::test
