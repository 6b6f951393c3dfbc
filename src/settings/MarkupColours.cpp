/*
 * Picks the markup colour set for the text-mode editor's memo from contrast alone. Each sRGB
 * channel is made linear and weighted into a relative luminance, and two luminances give a
 * contrast ratio. A background counts as dark when white contrasts with it more than black does.
 * MarkupColoursOn first turns the window colour into components.
 */
#include "settings/MarkupColours.h"

#include <algorithm>
#include <cmath>

namespace quilmar {
namespace {

constexpr RgbComponents kWhite = {255, 255, 255};
constexpr RgbComponents kBlack = {0, 0, 0};

// One sRGB channel as linear light.
double linearChannel(int value) {
    const double share = value / 255.0;
    // Below the 0.04045 break the curve is a straight line; above it the power curve holds, so 255
    // gives share 1 and exactly 1.
    return share <= 0.04045 ? share / 12.92 : std::pow((share + 0.055) / 1.055, 2.4);
}

}  // namespace

double RelativeLuminance(const RgbComponents& colour) {
    return 0.2126 * linearChannel(colour.red) + 0.7152 * linearChannel(colour.green) +
           0.0722 * linearChannel(colour.blue);
}

double ContrastRatio(const RgbComponents& first, const RgbComponents& second) {
    const double one = RelativeLuminance(first);
    const double other = RelativeLuminance(second);
    return (std::max(one, other) + 0.05) / (std::min(one, other) + 0.05);
}

bool IsDarkBackground(const RgbComponents& background) {
    // The comparison is strict, so a background that ties between white and black gets the light
    // set.
    return ContrastRatio(background, kWhite) > ContrastRatio(background, kBlack);
}

const MarkupColours& MarkupColoursOn(quint32 textBoxBackground) {
    return IsDarkBackground(WindowColorComponents(textBoxBackground)) ? kDarkMarkupColours
                                                                      : kLightMarkupColours;
}

}  // namespace quilmar
