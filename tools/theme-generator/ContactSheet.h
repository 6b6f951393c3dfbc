#pragma once

#include <QString>

namespace quilmar::themegen {

// One PNG with every picture of a theme folder in a grid, each with its file name and size
// under it, so that a whole theme can be judged at one glance. Transparent parts show as a
// chequer; very small pictures are magnified.
bool WriteContactSheet(const QString& themeFolder, const QString& outputPath, QString* errorText);

}  // namespace quilmar::themegen
