#pragma once

#include <QtGlobal>

namespace quilmar {

class PromptService;
class TStationListener;

// Opens the stations' port on every local address. When it cannot be opened (another
// program holds it, for example) the operator is told and the result is false: the
// program then ends.
bool OpenListener(TStationListener& listener, quint16 port, PromptService& prompts);

}  // namespace quilmar
