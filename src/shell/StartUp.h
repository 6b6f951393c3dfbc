#pragma once

namespace quilmar {

class PromptService;
class TTheme;
class ThemeFolder;
struct AppContext;

// Loads the settings into the context, makes their theme current and applies it, even when
// the settings failed. False when the program must end without showing a window.
bool LoadSettingsAndTheme(AppContext& context, ThemeFolder& folder, TTheme& theme,
                          PromptService& prompts);

}  // namespace quilmar
