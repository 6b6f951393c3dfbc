#pragma once

#include "ThemeDesign.h"

#include <QByteArray>

namespace quilmar::themegen {

// The theme's skin.ini: sections [Skin] and [Color] with every key, CR LF line ends.
QByteArray SkinIniText(const ThemeDesign& theme);

}  // namespace quilmar::themegen
