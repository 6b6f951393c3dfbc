#pragma once

namespace quilmar {

class PromptService;

// The program once its application object is set up: finds the program folder, builds the
// windows, loads the settings and the theme, opens the first window the command line asks for
// and runs until the program ends. Returns the exit code.
int RunProgram(PromptService& prompts);

}  // namespace quilmar
