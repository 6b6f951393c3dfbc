#pragma once

#include <QString>
#include <QStringList>

namespace quilmar {

class PromptService;
class TTheme;
class ThemeFolder;
struct AppContext;

// Loads the settings into the context, makes their theme current and applies it, even when
// the settings failed. False when the program must end without showing a window.
bool LoadSettingsAndTheme(AppContext& context, ThemeFolder& folder, TTheme& theme,
                          PromptService& prompts);

// The window the program opens with.
enum class StartTarget { StartWindow, TextEditor, Editor, TestFile, Results };

struct StartDispatch {
    StartTarget target = StartTarget::StartWindow;
    // TestFile: the test to take, and its folder with a trailing separator. TextEditor and
    // Editor: the test to open, when the second argument names an existing file.
    QString testPath;
    QString testDir;
    // Results: the folders of logs to read, made absolute; none: the program's own logs.
    QStringList resultFolders = QStringList();
};

// Decides from the first argument after the program's name, compared exactly: the two editor
// switches, the results switch, or an existing file taken as a test; anything else opens the
// start window. Either editor's switch may be followed by a test to open, the results switch by
// the folders to read.
StartDispatch DispatchCommandLine(const QStringList& arguments);

}  // namespace quilmar
