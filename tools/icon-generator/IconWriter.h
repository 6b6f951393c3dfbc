#pragma once

#include "IconDesign.h"

#include <QImage>
#include <QString>

namespace quilmar::icongen {

// The pixel sizes of the hicolor icon theme that desktops look up.
inline constexpr int kIconSizes[] = {16, 22, 24, 32, 48, 64, 128, 256};

QImage DrawIcon(const IconDesign& icon, int size);
QByteArray ScalableIcon(const IconDesign& icon);

// Writes the icon into an icon theme folder (hicolor/<size>x<size>/<context>/<name>.png for
// each size and hicolor/scalable/<context>/<name>.svg). On failure errorText says why.
bool WriteIcon(const IconDesign& icon, const QString& themeFolder, QString* errorText);

}  // namespace quilmar::icongen
