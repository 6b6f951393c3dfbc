#pragma once

#include <QColor>
#include <QString>

#include <array>
#include <vector>

namespace quilmar::themegen {

inline constexpr int kShadeCount = 5;
using Shades = std::array<QColor, kShadeCount>;

// The colours the program reads from skin.ini, named by the role the program gives them.
struct SkinColours {
    QColor background;
    QColor headerBackground;
    QColor imageBackground;  // the only one written with its alpha
    QColor toolTipBackground;
    QColor font;
    QColor topPanelBackground;
    QColor topPanelFont;
    QColor line;
    QColor textBoxBackground;
    QColor textBoxFont;
    QColor activeFont;
    QColor labelInfoFont;
    QColor infoFont;
    QColor questionFont;
    QColor answerFont;
    QColor answerActiveFont;
    QColor errorFont;
    QColor noImageBackground;
    QColor noImageFont;
    Shades cursor;           // from the text colour to the resting colour
    Shades fieldBackground;  // from the selected row to a row at rest
};

// The switches of the [Skin] section.
struct SkinSwitches {
    bool backgroundImage = true;
    bool backgroundRepeat = false;
    bool allowBackgroundRepeat = true;
    bool allowBackgroundStretch = true;
    bool headerImage = true;
    bool headerRepeat = true;
    bool transparentResult = false;
    bool transparentAnswer = true;
};

// Inks of one kind of button, at rest and under the mouse.
struct ButtonInks {
    QColor fill;
    QColor fillHover;
    QColor edge;
    QColor edgeHover;
    QColor text;
};

// Inks of check boxes, radio buttons and the row and entry frames.
struct MarkerInks {
    QColor face;
    QColor faceHover;
    QColor edge;
    QColor edgeHover;
    QColor tick;
};

// Everything a theme is drawn from. Pictures take their colours from here only, so a second
// theme is a second set of values and never a second set of drawing code.
struct ThemeDesign {
    QString folderName;
    SkinSwitches switches;
    SkinColours skin;
    ButtonInks primary;  // the main action of a window
    ButtonInks quiet;    // every other action
    MarkerInks marker;
    QColor headerTop;
    QColor headerBottom;
    QColor headerRule;  // the line where the header meets the question frames
    QColor backdropLight;
    QColor backdropDark;
    QColor backdropGrain;
    QColor right;
    QColor wrong;
    QColor neutral;
    QColor accent;
    QColor onColour;  // text and glyphs on right, wrong and accent fills
    // The thinnest line, in pixels, of a marker's edge and mark and of the row and entry
    // frames; 0 leaves them as each picture family draws them.
    qreal leastStroke = 0;
};

const std::vector<ThemeDesign>& Themes();

}  // namespace quilmar::themegen
