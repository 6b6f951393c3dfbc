#pragma once

#include "ThemeDesign.h"

#include <QImage>
#include <QRectF>
#include <QSize>

class QPainter;

namespace quilmar::themegen {

// The testing window's header band; also the ground of the pictures that stand on it.
void PaintHeaderBand(QPainter& painter, const ThemeDesign& theme, const QRectF& area);

// Pictures of which a theme holds one each. All take their size from the caller.
QImage DrawHeader(const ThemeDesign& theme, const QSize& size);
QImage DrawTiledBackdrop(const ThemeDesign& theme, const QSize& size);
QImage DrawStretchedBackdrop(const ThemeDesign& theme, const QSize& size);
QImage DrawWrongStrip(const ThemeDesign& theme, const QSize& size);
QImage DrawToolTip(const ThemeDesign& theme, const QSize& size);
QImage DrawTestIcon(const ThemeDesign& theme, const QSize& size);
QImage DrawMouseIcon(const ThemeDesign& theme, const QSize& size);
QImage DrawKeyIcon(const ThemeDesign& theme, const QSize& size);
QImage DrawLogo(const ThemeDesign& theme, const QSize& size);
QImage DrawWebLogo(const ThemeDesign& theme, const QSize& size);
QImage DrawVersionBadge(const ThemeDesign& theme, const QSize& size);
QImage DrawInfoSign(const ThemeDesign& theme, const QSize& size);

}  // namespace quilmar::themegen
