#pragma once

#include "ThemeDesign.h"

#include <QString>

namespace quilmar::themegen {

// Draws every required picture of the theme and its skin.ini into skinsFolder/<theme name>.
// Fails, writing nothing, when a required picture has no drawing routine or a routine draws
// a picture nobody requires. Pictures left from an earlier run that are no longer required
// are removed, so the folder holds exactly what a theme needs.
bool WriteTheme(const ThemeDesign& theme, const QString& skinsFolder, QString* errorText);

}  // namespace quilmar::themegen
