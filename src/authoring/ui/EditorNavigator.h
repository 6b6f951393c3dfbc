#pragma once

#include <QString>

namespace quilmar {

class TestFileOpener;

// What a test editor needs from the rest of the program.
class EditorNavigator {
public:
    virtual ~EditorNavigator() = default;

    // Opens an existing test in the editor: at once, or once the editor password has been
    // given while one guards the tests.
    virtual void openTestFile(TestFileOpener& editor, const QString& path) = 0;
    // The editor has closed: the options menu returns, or the program ends when it was
    // started for this editor.
    virtual void editorClosed() = 0;
};

}  // namespace quilmar
