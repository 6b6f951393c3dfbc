#pragma once

#include "settings/SkinIni.h"

namespace quilmar {

// The colours of the text-mode editor's markup and line-number gutter. A theme gives the
// memo its background and text colour (TextBoxBackgroundColor, TextBoxFontColor); the
// markup colours that read on that background are one of two sets, for a light and for a
// dark background.
struct MarkupColours {
    RgbComponents question;     // question tags
    RgbComponents rightAnswer;  // "{A}"
    RgbComponents picture;      // "{P}"
    RgbComponents parameter;    // "{S}" and "{N}"
    RgbComponents comment;
    RgbComponents gutterBackground;
    RgbComponents gutterNumbers;

    bool operator==(const MarkupColours&) const = default;
};

// The editor's own colours: red, green, blue and orange tags and grey comments.
inline constexpr MarkupColours kLightMarkupColours = {
    .question = {255, 0, 0},
    .rightAnswer = {0, 128, 0},
    .picture = {0, 0, 255},
    .parameter = {255, 128, 0},
    .comment = {128, 128, 128},
    .gutterBackground = {236, 236, 236},
    .gutterNumbers = {96, 96, 96},
};

// The same hues lightened until each reads at 4.5:1 or more on the dark theme's memo.
inline constexpr MarkupColours kDarkMarkupColours = {
    .question = {255, 110, 110},
    .rightAnswer = {100, 200, 110},
    .picture = {110, 170, 255},
    .parameter = {255, 170, 60},
    .comment = {150, 155, 165},
    .gutterBackground = {38, 43, 52},
    .gutterNumbers = {150, 156, 168},
};

// Relative luminance of an sRGB colour, 0 for black to 1 for white.
double RelativeLuminance(const RgbComponents& colour);
// (lighter + 0.05) / (darker + 0.05) of the two luminances: 1 for equal colours, 21 for
// black and white; text needs 4.5 to be read with ease.
double ContrastRatio(const RgbComponents& first, const RgbComponents& second);

// A background is dark when white stands out on it more than black does.
bool IsDarkBackground(const RgbComponents& background);

// The set that reads on the memo's background, a window colour (0x00BBGGRR).
const MarkupColours& MarkupColoursOn(quint32 textBoxBackground);

}  // namespace quilmar
