#pragma once

#include <QStringList>

namespace quilmar {

// Every picture a theme must hold, in the order in which a theme is checked.
const QStringList& RequiredThemePictures();

// The full paths of the required pictures missing from a theme folder, in list order.
QStringList MissingThemePictures(const QString& themeFolder);

// The message for one missing picture: its full path, then why the program cannot go on.
QString MissingThemePictureMessage(const QString& picturePath);

}  // namespace quilmar
