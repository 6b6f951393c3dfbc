#pragma once

#include <QString>

namespace quilmar {

// What a picture button does, said in words for assistive technology: the theme draws the
// caption into the picture, so the picture's family name is all the program knows of it.
// The name begins with the caption the shipped themes draw, so that a user who sees the
// caption can say it to speech input; signs without a caption get words. Empty for a family
// the program never shows as a button (the owner names those).
QString PictureButtonName(const QString& pictureName);

}  // namespace quilmar
