#pragma once

#include "ThemeDesign.h"

#include <QImage>
#include <QSize>
#include <QString>

#include <functional>

namespace quilmar::themegen {

using PictureSource = std::function<QImage(const QString& fileName)>;

// A miniature of the testing window built from the theme's own pictures, for the theme
// chooser.
QImage DrawPreview(const ThemeDesign& theme, const QSize& size, const PictureSource& picture);

}  // namespace quilmar::themegen
