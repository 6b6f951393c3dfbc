#pragma once

#include "Glyphs.h"
#include "ThemeDesign.h"

#include <QImage>
#include <QSize>
#include <QString>

#include <variant>

namespace quilmar::themegen {

// How a picture leaves the places where nothing is drawn: real transparency, or the
// see-through magenta for the pictures the program keys out itself.
enum class Behind { Alpha, SeeThrough };

enum class Tone { Primary, Quiet, Muted };
enum class Outline { Rounded, Round, Bare };

struct ButtonLook {
    QSize size;
    Tone tone = Tone::Quiet;
    Outline outline = Outline::Rounded;
    Behind behind = Behind::Alpha;
    qreal captionPixels = 0;  // 0: the largest size that fits
};

using ButtonContent = std::variant<QString, Glyph>;

QImage DrawButton(const ThemeDesign& theme, const ButtonLook& look, const ButtonContent& content,
                  bool hover);

// The caption size at which the caption fills the button; buttons of one size take the
// smallest of their captions' sizes, so that a row of them reads evenly.
qreal FittingCaptionPixels(const QSize& size, const QString& caption);

enum class MarkerShape { Box, Circle };

struct MarkerLook {
    QSize size;
    qreal side = 0;  // of the box or circle, centred in the picture
    MarkerShape shape = MarkerShape::Box;
    Behind behind = Behind::Alpha;
};

// States: 0 unchecked, 1 checked, 2 unchecked under the mouse, 3 checked under the mouse.
QImage DrawMarker(const ThemeDesign& theme, const MarkerLook& look, int state);

enum class FrameStyle { Row, Entry };

struct FrameLook {
    int corner = 0;  // side of a corner piece, and thickness of an edge piece
    FrameStyle style = FrameStyle::Row;
};

// Pieces are numbered clockwise from the top-left corner: 1 top-left corner, 2 top edge,
// 3 top-right corner, 4 right edge, 5 bottom-right corner, 6 bottom edge, 7 bottom-left
// corner, 8 left edge. Edges are one pixel long so that the program can stretch them.
inline constexpr int kFramePieceCount = 8;
QImage DrawFramePiece(const ThemeDesign& theme, const FrameLook& look, int piece, bool hover);

QImage DrawBadge(const QSize& size, const QString& caption, const QColor& fill, const QColor& ink);

// The outcome sign of the testing window, drawn on the header band it stands on.
enum class SignFill { Hollow, Solid };
QImage DrawResultSign(const ThemeDesign& theme, const QSize& size, Glyph glyph,
                      const QColor& colour, SignFill fill);

QImage DrawLinkTab(const ThemeDesign& theme, const QSize& size, const QString& caption);

enum class KindSketch { Single, Multiple, Input, Range, Belong, Order, Match, Fact };

QImage DrawKindTile(const ThemeDesign& theme, const QSize& size, const QString& caption,
                    KindSketch sketch, bool hover);

}  // namespace quilmar::themegen
