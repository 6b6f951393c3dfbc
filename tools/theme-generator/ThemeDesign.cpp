/*
 * Holds the values of the three themes the generator writes: the program's default, a dark one and
 * a high-contrast one. Each theme is a function that fills a ThemeDesign by hand, with its skin
 * colours built by a separate function. Themes builds all three once and hands out the same list
 * after that. Shade rows are either listed outright or spread between two colours by
 * ShadesBetween, and in every theme they end at the skin background.
 */
#include "ThemeDesign.h"

namespace quilmar::themegen {
namespace {

// Evenly spaced steps from one colour to another, both ends included.
Shades ShadesBetween(const QColor& first, const QColor& last) {
    Shades shades;
    for (int step = 0; step < kShadeCount; ++step) {
        // For five steps the share runs 0, 0.25, 0.5, 0.75 and 1, so the first and last shades
        // equal the two ends, and kShadeCount must stay above 1 since it is the divisor less one.
        // Going from (226, 228, 220) to (40, 45, 54), step 2 lands at about (133, 136.5, 137).
        const double share = static_cast<double>(step) / (kShadeCount - 1);
        // Only red, green and blue are blended, so every shade comes out fully opaque.
        shades[step] = QColor::fromRgbF(
            static_cast<float>(first.redF() + (last.redF() - first.redF()) * share),
            static_cast<float>(first.greenF() + (last.greenF() - first.greenF()) * share),
            static_cast<float>(first.blueF() + (last.blueF() - first.blueF()) * share));
    }
    return shades;
}

// The program's own default colours, so that a theme without skin.ini and this one agree.
SkinColours DefaultSkinColours() {
    SkinColours skin;
    skin.background = QColor(237, 236, 205);
    skin.headerBackground = QColor(208, 62, 14);
    // This colour is written with its alpha as ARGB, so alpha 255 is spelled out here.
    skin.imageBackground = QColor(237, 236, 205, 255);
    skin.toolTipBackground = QColor(242, 239, 189);
    skin.font = QColor(60, 60, 60);
    skin.topPanelBackground = QColor(60, 60, 60);
    skin.topPanelFont = QColor(237, 236, 205);
    skin.line = QColor(128, 128, 128);
    skin.textBoxBackground = QColor(248, 247, 235);
    skin.textBoxFont = QColor(60, 60, 60);
    skin.activeFont = QColor(208, 62, 14);
    skin.labelInfoFont = QColor(237, 236, 205);
    skin.infoFont = QColor(255, 255, 255);
    skin.questionFont = QColor(237, 236, 205);
    skin.answerFont = QColor(66, 66, 57);
    skin.answerActiveFont = QColor(66, 66, 57);
    skin.errorFont = QColor(255, 0, 0);
    skin.noImageBackground = QColor(232, 138, 73);
    skin.noImageFont = QColor(237, 236, 205);
    // Both rows run in five steps and end at the background colour, matching the rows that
    // DarkSkinColours and ContrastSkinColours build with ShadesBetween.
    skin.cursor = {QColor(66, 66, 57), QColor(107, 106, 93), QColor(151, 150, 131),
                   QColor(198, 197, 171), QColor(237, 236, 205)};
    skin.fieldBackground = {QColor(194, 193, 168), QColor(203, 201, 175), QColor(215, 215, 187),
                            QColor(226, 225, 195), QColor(237, 236, 205)};
    return skin;
}

ThemeDesign DefaultTheme() {
    ThemeDesign theme;
    // The folder name also names the theme's subfolder when ThemeWriter writes it.
    theme.folderName = QStringLiteral("Default");
    theme.skin = DefaultSkinColours();
    // The order follows ButtonInks: fill, fill under the mouse, edge, edge under the mouse, and
    // text.
    theme.primary = {QColor(44, 108, 116), QColor(60, 138, 146), QColor(30, 80, 87),
                     QColor(208, 62, 14), QColor(250, 248, 232)};
    theme.quiet = {QColor(246, 245, 226), QColor(255, 254, 242), QColor(150, 156, 140),
                   QColor(44, 108, 116), QColor(36, 88, 95)};
    // The order follows MarkerInks: face, face under the mouse, edge, edge under the mouse, and
    // tick.
    theme.marker = {QColor(252, 251, 240), QColor(226, 240, 236), QColor(112, 118, 106),
                    QColor(44, 108, 116), QColor(44, 108, 116)};
    theme.headerTop = QColor(48, 98, 108);
    theme.headerBottom = QColor(30, 68, 76);
    theme.headerRule = QColor(208, 62, 14);
    theme.backdropLight = QColor(245, 244, 222);
    theme.backdropDark = QColor(226, 225, 190);
    theme.backdropGrain = QColor(214, 212, 176);
    theme.right = QColor(56, 142, 74);
    theme.wrong = QColor(196, 50, 38);
    theme.neutral = QColor(150, 160, 150);
    theme.accent = QColor(208, 62, 14);
    theme.onColour = QColor(255, 253, 240);
    return theme;
}

SkinColours DarkSkinColours() {
    SkinColours skin;
    skin.background = QColor(40, 45, 54);
    skin.headerBackground = QColor(24, 28, 36);
    skin.imageBackground = QColor(40, 45, 54, 255);
    skin.toolTipBackground = QColor(58, 66, 82);
    skin.font = QColor(222, 224, 218);
    skin.topPanelBackground = QColor(22, 25, 31);
    skin.topPanelFont = QColor(232, 232, 222);
    skin.line = QColor(98, 106, 122);
    skin.textBoxBackground = QColor(28, 32, 39);
    skin.textBoxFont = QColor(226, 228, 220);
    skin.activeFont = QColor(244, 176, 66);
    skin.labelInfoFont = QColor(168, 180, 198);
    skin.infoFont = QColor(255, 255, 255);
    skin.questionFont = QColor(242, 242, 234);
    skin.answerFont = QColor(226, 228, 220);
    skin.answerActiveFont = QColor(250, 196, 96);
    skin.errorFont = QColor(255, 112, 100);
    skin.noImageBackground = QColor(196, 122, 50);
    skin.noImageFont = QColor(252, 248, 238);
    // Cursor shades run from the answer text colour to the background. Field shades run from a
    // blue-grey selected row to the background.
    skin.cursor = ShadesBetween(skin.answerFont, skin.background);
    skin.fieldBackground = ShadesBetween(QColor(82, 94, 118), skin.background);
    return skin;
}

ThemeDesign DarkTheme() {
    ThemeDesign theme;
    theme.folderName = QStringLiteral("Тёмная");
    theme.skin = DarkSkinColours();
    theme.primary = {QColor(74, 98, 164), QColor(98, 126, 198), QColor(52, 70, 124),
                     QColor(244, 176, 66), QColor(246, 246, 240)};
    theme.quiet = {QColor(54, 61, 74), QColor(68, 77, 94), QColor(92, 100, 118),
                   QColor(244, 176, 66), QColor(226, 228, 220)};
    theme.marker = {QColor(30, 34, 42), QColor(52, 60, 76), QColor(132, 140, 158),
                    QColor(244, 176, 66), QColor(244, 176, 66)};
    theme.headerTop = QColor(30, 35, 45);
    theme.headerBottom = QColor(18, 21, 28);
    theme.headerRule = QColor(244, 176, 66);
    theme.backdropLight = QColor(48, 54, 65);
    theme.backdropDark = QColor(33, 37, 45);
    theme.backdropGrain = QColor(56, 63, 76);
    theme.right = QColor(76, 168, 92);
    theme.wrong = QColor(214, 76, 66);
    theme.neutral = QColor(110, 120, 138);
    theme.accent = QColor(244, 176, 66);
    theme.onColour = QColor(255, 255, 250);
    return theme;
}

// White and yellow on black: every text reaches at least 7:1 against what it stands on, and
// marks and frames are drawn at least 3 pixels wide.
SkinColours ContrastSkinColours() {
    const QColor black(0, 0, 0);
    const QColor white(255, 255, 255);
    const QColor yellow(255, 255, 0);
    SkinColours skin;
    skin.background = black;
    skin.headerBackground = black;
    skin.imageBackground = QColor(0, 0, 0, 255);
    skin.toolTipBackground = QColor(0, 0, 64);
    skin.font = white;
    skin.topPanelBackground = QColor(0, 0, 64);
    skin.topPanelFont = yellow;
    skin.line = white;
    skin.textBoxBackground = black;
    skin.textBoxFont = white;
    skin.activeFont = yellow;
    skin.labelInfoFont = white;
    skin.infoFont = yellow;
    skin.questionFont = white;
    skin.answerFont = white;
    skin.answerActiveFont = yellow;
    skin.errorFont = QColor(255, 140, 140);
    skin.noImageBackground = QColor(0, 0, 64);
    skin.noImageFont = white;
    skin.cursor = ShadesBetween(skin.answerFont, skin.background);
    skin.fieldBackground = ShadesBetween(QColor(0, 0, 170), skin.background);
    return skin;
}

ThemeDesign ContrastTheme() {
    ThemeDesign theme;
    theme.folderName = QStringLiteral("Контрастная");
    // Both image switches are written as 0 in the [Skin] section of this theme's skin.ini.
    theme.switches.backgroundImage = false;
    theme.switches.headerImage = false;
    theme.skin = ContrastSkinColours();
    const QColor black(0, 0, 0);
    const QColor white(255, 255, 255);
    const QColor yellow(255, 255, 0);
    const QColor navy(0, 0, 110);
    // In each ink set the fill is black and its hover fill is navy, with yellow or white for
    // edges, text and ticks.
    theme.primary = {black, navy, yellow, white, yellow};
    theme.quiet = {black, navy, white, yellow, white};
    theme.marker = {black, navy, white, yellow, yellow};
    theme.headerTop = black;
    theme.headerBottom = black;
    theme.headerRule = yellow;
    theme.backdropLight = black;
    theme.backdropDark = black;
    // The grain is only just above black, so the dot grid barely shows on the black backdrop.
    theme.backdropGrain = QColor(24, 24, 24);
    theme.right = QColor(0, 100, 0);
    theme.wrong = QColor(170, 0, 0);
    theme.neutral = QColor(200, 200, 200);
    theme.accent = yellow;
    theme.onColour = white;
    // Three pixels, where the other themes leave 0 and so keep each picture family's own widths.
    theme.leastStroke = 3;
    return theme;
}

}  // namespace

const std::vector<ThemeDesign>& Themes() {
    // A function-local static is built on the first call, once even if threads race, and kept
    // until exit, so the returned reference stays valid. The order of the list is Default, Dark,
    // Contrast.
    static const std::vector<ThemeDesign> themes = {DefaultTheme(), DarkTheme(), ContrastTheme()};
    return themes;
}

}  // namespace quilmar::themegen
