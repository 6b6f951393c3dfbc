#pragma once

#include <QImage>
#include <QString>

namespace quilmar::themegen {

// Encodes the picture as PNG, checks that the bytes decode to the same picture size and
// replaces the file atomically. On failure errorText says why.
bool WritePng(const QImage& image, const QString& path, QString* errorText);

}  // namespace quilmar::themegen
