#pragma once

#include <QString>

namespace quilmar {

// What a picture button does, said in words for assistive technology: the theme draws the
// caption into the picture, so the picture's family name is all the program knows of it.
// Empty for a family without a caption of its own (the owner names those).
QString PictureButtonName(const QString& pictureName);

}  // namespace quilmar
