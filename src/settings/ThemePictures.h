#pragma once

#include <QStringList>

namespace quilmar {

// Every picture a theme must hold, in the order in which a theme is checked.
const QStringList& RequiredThemePictures();

}  // namespace quilmar
