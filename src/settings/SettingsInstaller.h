#pragma once

#include "settings/RegistryFile.h"

#include <QString>

namespace quilmar {

enum class InitialPassword {
    ChooseOnFirstUse,  // the options ask for a new password the first time
    Off,               // no password
};

enum class OverwritePolicy { KeepExisting, Overwrite };

struct InstallOutcome {
    bool installed = false;
    QString error;  // why nothing was written
};

// Writes the Password value and all the settings at the values the reader falls back to,
// the set-up step the program relies on (it never creates its settings itself).
InstallOutcome InstallSettings(const RegistryFile& registry, InitialPassword password,
                               OverwritePolicy policy);

}  // namespace quilmar
