// The high-contrast theme: every text stands at least 7:1 against what it is drawn on, the
// ratio computed from the sRGB relative luminance of the two colours.

#include "../../tools/theme-generator/ThemeDesign.h"
#include "settings/SkinIni.h"
#include "widgets/Theme.h"

#include <QDir>
#include <QImage>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace quilmar {
namespace {

// Names both the theme's folder under Skins and the folderName that the theme design list is
// searched by.
const QString kContrastTheme = QStringLiteral("Контрастная");
constexpr double kLeastRatio = 7.0;

// Turns an sRGB channel in 0..1 into linear light, using a straight line below the threshold and a
// 2.4 power curve above it. For example, 0.5 becomes (0.555 / 1.055)^2.4 ≈ 0.214.
double Linear(double channel) {
    return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
}

// The three weights sum to 1, so white gives 1 and black gives 0.
double RelativeLuminance(const QColor& colour) {
    return 0.2126 * Linear(colour.redF()) + 0.7152 * Linear(colour.greenF()) +
           0.0722 * Linear(colour.blueF());
}

// Taking the larger luminance over the smaller makes the result the same in either argument order.
// The 0.05 added to each side keeps the ratio finite on black, so it ranges from 1 (same colour)
// to 21 (1.05 / 0.05, white on black).
double ContrastRatio(const QColor& first, const QColor& second) {
    const double a = RelativeLuminance(first);
    const double b = RelativeLuminance(second);
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

TEST(ContrastRatioTest, FollowsTheLuminanceFormula) {
    struct Case {
        QColor first;
        QColor second;
        double ratio;
    };
    // Grey 119 has a luminance of about 0.1845, so against white the ratio is 1.05 / 0.2345 ≈
    // 4.48.
    const Case cases[] = {
        {Qt::white, Qt::black, 21.0},
        {Qt::black, Qt::white, 21.0},
        {QColor(119, 119, 119), Qt::white, 4.48},
        {QColor(255, 255, 0), Qt::black, 19.56},
        {QColor(0, 0, 255), Qt::white, 8.59},
        {QColor(10, 20, 30), QColor(10, 20, 30), 1.0},
    };
    for (const Case& each : cases) {
        EXPECT_NEAR(ContrastRatio(each.first, each.second), each.ratio, 0.01)
            << each.first.name().toStdString() << " on " << each.second.name().toStdString();
    }
}

// The label only names the pair in a failure message.
struct ColourPair {
    const char* what;
    QColor text;
    QColor ground;
};

// Uses one non-fatal EXPECT per pair, so a single run reports every unreadable pair, not just the
// first one.
void ExpectReadable(const QList<ColourPair>& pairs) {
    for (const ColourPair& pair : pairs) {
        EXPECT_GE(ContrastRatio(pair.text, pair.ground), kLeastRatio)
            << pair.what << ": " << pair.text.name().toStdString() << " on "
            << pair.ground.name().toStdString();
    }
}

// The program folder comes from the build-time macro QUILMAR_PROGRAM_DIR, so the test checks the
// theme as it ships with the program.
QString ContrastThemeFolder() {
    return QDir(QString::fromUtf8(QUILMAR_PROGRAM_DIR))
        .filePath(QStringLiteral("Skins/") + kContrastTheme);
}

// The colours as the program reads them from the theme's skin.ini.
TEST(ContrastThemeTest, EveryTextColourOfSkinIniStandsOutFromItsBackground) {
    const SkinTheme theme = ReadSkinTheme(ContrastThemeFolder());
    const SkinColors& c = theme.Colors;
    const auto q = [](quint32 colour) { return WindowQColor(colour); };
    QList<ColourPair> pairs = {
        {"window text", q(c.FontColor), q(c.BackgroundColor)},
        {"title strip", q(c.TopPanelFontColor), q(c.TopPanelBackgroundColor)},
        {"edit fields", q(c.TextBoxFontColor), q(c.TextBoxBackgroundColor)},
        {"links and highlighted figures", q(c.ActiveFontColor), q(c.BackgroundColor)},
        {"focus ring on edit fields", q(c.ActiveFontColor), q(c.TextBoxBackgroundColor)},
        {"errors", q(c.ErrorFontColor), q(c.BackgroundColor)},
        {"question", q(c.QuestionFontColor), q(c.HeaderBackgroundColor)},
        {"counter captions", q(c.LabelInfoFontColor), q(c.HeaderBackgroundColor)},
        {"counters", q(c.InfoFontColor), q(c.HeaderBackgroundColor)},
        {"answers", q(c.AnswerFontColor), q(c.BackgroundColor)},
        {"answer under the mouse", q(c.AnswerActiveFontColor), q(c.BackgroundColor)},
        {"prompt bubble", q(c.AnswerFontColor), q(c.ToolTipBackgroundColor)},
        {"missing picture", q(c.NoImageFontColor), q(c.NoImageBackgroundColor)},
    };
    // Each row shade is checked against both the resting and the mouse-over answer colour, because
    // either one can be drawn on it.
    for (const quint32 shade : c.FieldBackgroundColors) {
        pairs.append({"row text on its shade", q(c.AnswerFontColor), q(shade)});
        pairs.append({"row text under the mouse", q(c.AnswerActiveFontColor), q(shade)});
    }
    ExpectReadable(pairs);
}

// The inks the pictures draw their captions, figures and signs with, on their fills.
TEST(ContrastThemeTest, EveryCaptionOfThePicturesStandsOutFromItsFill) {
    const auto design =
        std::ranges::find(themegen::Themes(), kContrastTheme, &themegen::ThemeDesign::folderName);
    // A fatal assertion here stops the test before the end iterator could be dereferenced.
    ASSERT_NE(design, themegen::Themes().end());
    QList<ColourPair> pairs;
    // Both button ink sets are checked with their text on the resting fill and on the hover fill.
    for (const auto& [name, inks] :
         {std::pair{"main buttons", design->primary}, std::pair{"other buttons", design->quiet}}) {
        pairs.append({name, inks.text, inks.fill});
        pairs.append({name, inks.text, inks.fillHover});
    }
    // The neutral ink is drawn on the quiet buttons' fills, so it is checked against both of them.
    pairs.append({"unavailable buttons", design->neutral, design->quiet.fill});
    pairs.append({"unavailable buttons", design->neutral, design->quiet.fillHover});
    pairs.append({"marks", design->marker.tick, design->marker.face});
    pairs.append({"marks under the mouse", design->marker.tick, design->marker.faceHover});
    pairs.append({"verdicts and signs", design->onColour, design->right});
    pairs.append({"verdicts and signs", design->onColour, design->wrong});
    // The header is a gradient, so the question font is checked against both of its ends.
    pairs.append({"header", design->skin.questionFont, design->headerTop});
    pairs.append({"header", design->skin.questionFont, design->headerBottom});
    ExpectReadable(pairs);
    // The least stroke width is checked apart from the colours, against 3.
    EXPECT_GE(design->leastStroke, 3) << "marks and frames";
}

// Every pixel a text is drawn over in the pictures that stand behind text.
TEST(ContrastThemeTest, ThePicturesBehindTextAreDarkEnoughEverywhere) {
    const SkinTheme theme = ReadSkinTheme(ContrastThemeFolder());
    const QColor question = WindowQColor(theme.Colors.QuestionFontColor);
    const QColor answer = WindowQColor(theme.Colors.AnswerFontColor);
    const QColor active = WindowQColor(theme.Colors.AnswerActiveFontColor);
    struct Backdrop {
        const char* picture;
        QRect textArea;  // empty: the whole picture
        QList<QColor> inks;
        bool shown;
    };
    // The name in the result window's header strip is centred in its middle.
    const QList<Backdrop> backdrops = {
        {"resultheader.png", QRect(0, 10, 337, 21), {question}, true},
        {"tooltip.png", QRect(16, 16, 425, 169), {answer}, true},
        {"header.png", QRect(0, 0, 128, 76), {question}, theme.HeaderImage},
        {"bgr_stretch.png", QRect(), {answer, active}, theme.BackgroundImage},
        {"bgr_multiply.png", QRect(), {answer, active}, theme.BackgroundImage},
    };
    for (const Backdrop& backdrop : backdrops) {
        // A picture the theme does not show is never behind text, so it is skipped.
        if (!backdrop.shown) {
            continue;
        }
        const QImage image(QDir(ContrastThemeFolder()).filePath(backdrop.picture));
        // A missing or unreadable picture ends the whole test here.
        ASSERT_FALSE(image.isNull()) << backdrop.picture;
        // An empty rectangle means the text can fall anywhere, so every pixel of the picture is
        // checked.
        const QRect area = backdrop.textArea.isEmpty() ? image.rect() : backdrop.textArea;
        // The search starts at 21, the highest ratio the formula can give, so any real pixel can
        // only lower it.
        double least = 21;
        // QRect's bottom and right are inclusive, hence the <= bounds. For example, QRect(0, 10,
        // 337, 21) covers rows 10 through 30.
        for (int y = area.top(); y <= area.bottom(); ++y) {
            for (int x = area.left(); x <= area.right(); ++x) {
                const QColor pixel = image.pixelColor(x, y);
                // Every ink drawn on this picture is checked at every pixel, so the worst pairing
                // anywhere in the area decides the result.
                for (const QColor& ink : backdrop.inks) {
                    least = std::min(least, ContrastRatio(ink, pixel));
                }
            }
        }
        EXPECT_GE(least, kLeastRatio) << backdrop.picture;
    }
}

}  // namespace
}  // namespace quilmar
