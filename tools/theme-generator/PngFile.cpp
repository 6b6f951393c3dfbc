/*
 * Encodes into an in-memory buffer and decodes it again before WriteFileAtomically is reached, so
 * a null image, a failed encode or a size mismatch returns false without touching the file.
 */
#include "PngFile.h"

#include "base/FileIo.h"

#include <QBuffer>
#include <QByteArray>

namespace quilmar::themegen {

bool WritePng(const QImage& image, const QString& path, QString* errorText) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (image.isNull() || !image.save(&buffer, "PNG")) {
        *errorText = QStringLiteral("cannot encode %1 as PNG").arg(path);
        return false;
    }
    const QImage decoded = QImage::fromData(bytes, "PNG");
    if (decoded.size() != image.size()) {
        *errorText = QStringLiteral("%1 does not decode back to its own size").arg(path);
        return false;
    }
    return WriteFileAtomically(path, bytes, errorText);
}

}  // namespace quilmar::themegen
