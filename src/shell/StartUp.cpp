/*
 * Holds the start-up steps: loading the settings and the theme, and choosing from the command line
 * which window opens first. LoadSettingsAndTheme fills the context from the two registry keys and
 * applies the theme. DispatchCommandLine turns the arguments into a StartDispatch whose paths are
 * all absolute.
 */
#include "shell/StartUp.h"

#include "base/Cp1251.h"
#include "settings/AppContext.h"
#include "settings/SettingsStore.h"
#include "widgets/Theme.h"
#include "widgets/ThemeFolder.h"

#include <QFileInfo>

#include <utility>

namespace quilmar {

bool LoadSettingsAndTheme(AppContext& context, ThemeFolder& folder, TTheme& theme,
                          PromptService& prompts) {
    const SettingsLoadResult loaded = LoadSettings(context.registry.readKey(), prompts);
    context.settings = loaded.settings;
    // Applied after the loaded settings, so the personal values override them, including the skin
    // used next.
    ApplyPersonalValues(context.personalRegistry.readKey(), context.settings);
    folder.setActiveTheme(FromCp1251(context.settings.Skin));
    // Applied even when loading aborted; both results are combined only at the return.
    const bool themeApplied = theme.ApplyTheme();
    return !loaded.startupAborted && themeApplied;
}

StartDispatch DispatchCommandLine(const QStringList& arguments) {
    if (arguments.size() < 2) {
        return {};
    }
    const QString& first = arguments.at(1);
    if (first == QStringLiteral("/results")) {
        StartDispatch results{StartTarget::Results, {}, {}};
        for (const QString& folder : arguments.mid(2)) {
            // Made absolute against the current directory; a folder that does not exist is still
            // kept.
            results.resultFolders.append(QFileInfo(folder).absoluteFilePath());
        }
        return results;
    }
    for (const auto& [switchText, editor] :
         {std::pair{QStringLiteral("/texteditor"), StartTarget::TextEditor},
          std::pair{QStringLiteral("/editor"), StartTarget::Editor}}) {
        if (first == switchText) {
            // For example, "/editor x.qlm" with no such file opens the editor with an empty
            // testPath.
            const bool withTest = arguments.size() > 2 && QFileInfo(arguments.at(2)).isFile();
            return {
                editor, withTest ? QFileInfo(arguments.at(2)).absoluteFilePath() : QString(), {}};
        }
    }
    const QFileInfo file(first);
    if (!file.isFile()) {
        return {};
    }
    // For example, "/t/a.qlm" gives testPath "/t/a.qlm" and testDir "/t/".
    return {StartTarget::TestFile, file.absoluteFilePath(), file.absolutePath() + u'/'};
}

}  // namespace quilmar
