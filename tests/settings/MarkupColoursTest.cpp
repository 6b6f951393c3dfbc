/*
 * Tests the editor's markup colours: ContrastRatio against known ratios, IsDarkBackground at its
 * boundary, and MarkupColoursOn picking the light or dark set from a theme's memo background as
 * ReadSkinTheme reads it from skin.ini. It also checks that the dark set's colours, the dark
 * theme's text colour and both gutters reach kReadableContrast. ShippedThemeColours reads the
 * themes under the Skins folder of the directory named by the QUILMAR_PROGRAM_DIR macro.
 */
#include "settings/MarkupColours.h"

#include "support/TempFolder.h"

#include <QDir>

#include <gtest/gtest.h>

#include <string>

namespace quilmar {
namespace {

constexpr RgbComponents kWhite = {255, 255, 255};
constexpr RgbComponents kBlack = {0, 0, 0};
// The lowest contrast ratio the readability test accepts.
constexpr double kReadableContrast = 4.5;

SkinColors ShippedThemeColours(const char* theme) {
    const QDir skins(QDir(QString::fromUtf8(QUILMAR_PROGRAM_DIR)).filePath("Skins"));
    return ReadSkinTheme(skins.filePath(QString::fromUtf8(theme))).Colors;
}

// Swapping the two colours gives the same ratio, equal colours give 1, and results may be off by
// at most 0.005.
TEST(MarkupColoursTest, ContrastRatioFollowsRelativeLuminance) {
    const struct {
        RgbComponents first;
        RgbComponents second;
        double ratio;
    } cases[] = {
        {kBlack, kWhite, 21.0},      {kWhite, kBlack, 21.0},      {{60, 60, 60}, {60, 60, 60}, 1.0},
        {{0, 0, 255}, kWhite, 8.59}, {{255, 0, 0}, kWhite, 4.00}, {{128, 128, 128}, kWhite, 3.95},
        {{0, 128, 0}, kWhite, 5.14},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.first.red) + "," + std::to_string(c.first.green) + "," +
                     std::to_string(c.first.blue));
        EXPECT_NEAR(ContrastRatio(c.first, c.second), c.ratio, 0.005);
    }
}

// The boundary lies between grey 118, which is light, and grey 117, which is dark; pure blue
// counts as dark and yellow as light.
TEST(MarkupColoursTest, ABackgroundIsDarkWhenWhiteStandsOutMore) {
    const struct {
        RgbComponents background;
        bool dark;
    } cases[] = {
        {kWhite, false},      {kBlack, true},           {{248, 247, 235}, false},
        {{28, 32, 39}, true}, {{118, 118, 118}, false}, {{117, 117, 117}, true},
        {{0, 0, 255}, true},  {{255, 255, 0}, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(IsDarkBackground(c.background), c.dark)
            << c.background.red << "," << c.background.green << "," << c.background.blue;
    }
}

// The theme decides through its memo background; a skin.ini without one, as themes written
// before there was a dark set, gets the program's light background and the light set.
TEST(MarkupColoursTest, EachThemeGetsTheSetForItsMemoBackground) {
    test::TempFolder folder;
    // The [Color] section has a background but no memo colour key, so the light fallback is used.
    folder.write("skin.ini", "[Color]\r\nBackgroundColor=0\r\n");
    const struct {
        std::string theme;
        quint32 background;
        const MarkupColours* colours;
    } cases[] = {
        {"Default", ShippedThemeColours("Default").TextBoxBackgroundColor, &kLightMarkupColours},
        {"Тёмная", ShippedThemeColours("Тёмная").TextBoxBackgroundColor, &kDarkMarkupColours},
        {"without a memo colour", ReadSkinTheme(folder.path("")).Colors.TextBoxBackgroundColor,
         &kLightMarkupColours},
    };
    for (const auto& c : cases) {
        // Addresses are compared, so MarkupColoursOn must return one of the two shared sets and
        // not a copy.
        EXPECT_EQ(&MarkupColoursOn(c.background), c.colours) << c.theme;
    }
}

// The light set keeps the editor's own tag colours as they always were; every colour chosen
// for the dark theme, and the gutter of both sets, reads at 4.5:1 or more.
TEST(MarkupColoursTest, EveryColourChosenForTheDarkThemeAndEachGutterIsReadable) {
    const SkinColors dark = ShippedThemeColours("Тёмная");
    // The theme's stored colour is turned into components with WindowColorComponents before any
    // contrast is measured.
    const RgbComponents memo = WindowColorComponents(dark.TextBoxBackgroundColor);
    const MarkupColours& set = kDarkMarkupColours;
    const struct {
        const char* what;
        RgbComponents ink;
        RgbComponents ground;
    } readings[] = {
        {"question tag", set.question, memo},
        {"{A}", set.rightAnswer, memo},
        {"{P}", set.picture, memo},
        {"{S} and {N}", set.parameter, memo},
        {"comment", set.comment, memo},
        {"text", WindowColorComponents(dark.TextBoxFontColor), memo},
        {"dark gutter", set.gutterNumbers, set.gutterBackground},
        {"light gutter", kLightMarkupColours.gutterNumbers, kLightMarkupColours.gutterBackground},
    };
    for (const auto& reading : readings) {
        EXPECT_GE(ContrastRatio(reading.ink, reading.ground), kReadableContrast) << reading.what;
    }
}

}  // namespace
}  // namespace quilmar
