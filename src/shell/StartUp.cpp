#include "shell/StartUp.h"

#include "base/Cp1251.h"
#include "settings/SettingsStore.h"
#include "settings/AppContext.h"
#include "widgets/Theme.h"
#include "widgets/ThemeFolder.h"

namespace quilmar {

bool LoadSettingsAndTheme(AppContext& context, ThemeFolder& folder, TTheme& theme,
                          PromptService& prompts) {
    const SettingsLoadResult loaded = LoadSettings(context.registry.readKey(), prompts);
    context.settings = loaded.settings;
    folder.setActiveTheme(FromCp1251(context.settings.Skin));
    const bool themeApplied = theme.ApplyTheme();
    return !loaded.startupAborted && themeApplied;
}

}  // namespace quilmar
