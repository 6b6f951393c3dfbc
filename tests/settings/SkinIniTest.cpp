/*
 * Tests reading and writing the skin ini in a theme folder. ReadSkinTheme gives what the program
 * applies, ReadSkinOptionValues gives the four values the background chooser shows, and
 * WriteSkinBackgroundChoice rewrites only the background choice. Each test writes the file into a
 * temporary folder and passes that folder as the theme. Reading compares section and key names
 * ignoring case and surrounding spaces, takes the first matching section and the first matching
 * key, and falls back to defaults for a missing, empty or oversized file. Writing edits values in
 * place or appends missing keys or a section, and refuses oversized files without changing them.
 * The colour helpers split Windows and ARGB values into their components.
 */
#include "settings/SkinIni.h"

#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>

namespace quilmar {
namespace {

using test::TempFolder;

class SkinIniTest : public ::testing::Test {
protected:
    // The theme folder is taken from the ini file's own path, so it is the directory that holds
    // the file, whatever kSkinIniFileName is.
    QString themeFolder() const { return QFileInfo(folder_.path(kSkinIniFileName)).path(); }
    QString themeWith(const QByteArray& content) const {
        folder_.write(kSkinIniFileName, content);
        return themeFolder();
    }
    QByteArray content() const { return folder_.read(kSkinIniFileName); }
    // Passes the theme folder, not the file path, and writes only the background image and repeat
    // choice.
    bool write(bool backgroundImage, bool backgroundRepeat, QString* error = nullptr) const {
        return WriteSkinBackgroundChoice(themeFolder(), {backgroundImage, backgroundRepeat}, error);
    }

    TempFolder folder_;
};

TEST_F(SkinIniTest, MissingFileSectionOrKeyGivesTheDefaults) {
    // A null entry stands for no file at all, the empty string for an empty file, and the last
    // entry for sections that hold no keys.
    for (const char* content : {static_cast<const char*>(nullptr), "", "[Skin]\r\n[Color]\r\n"}) {
        const QString theme = content == nullptr ? themeFolder() : themeWith(content);
        const SkinTheme read = ReadSkinTheme(theme);
        EXPECT_EQ(read, SkinTheme{}) << (content ? content : "no file");
        // The chooser defaults all four of its values to true, while the applied theme defaults
        // repeat to false, as the checks below show.
        EXPECT_EQ(ReadSkinOptionValues(theme), (SkinOptionValues{true, true, true, true}));
    }
    const SkinTheme defaults;
    EXPECT_TRUE(defaults.BackgroundImage);
    EXPECT_FALSE(defaults.BackgroundRepeat);
    EXPECT_TRUE(defaults.HeaderImage);
    EXPECT_TRUE(defaults.HeaderRepeat);
    EXPECT_FALSE(defaults.TransparentResult);
    EXPECT_TRUE(defaults.TransparentAnswer);
}

TEST_F(SkinIniTest, OversizedFileReadsAsMissing) {
    QByteArray huge = "[Skin]\r\nHeaderImage=0\r\n";
    // Appending kMaxSkinIniBytes comment characters pushes the file past the limit, so
    // HeaderImage=0 is ignored and the default of true remains.
    huge.append(QByteArray(kMaxSkinIniBytes, ';'));
    EXPECT_TRUE(ReadSkinTheme(themeWith(huge)).HeaderImage);
}

TEST_F(SkinIniTest, ReadsDecimalAndHexadecimalNumbers) {
    // Text that fails to parse leaves the default background colour, so each rejected case expects
    // that default.
    constexpr quint32 kDefault = SkinColors{}.BackgroundColor;
    // Signed 32-bit decimals keep their two's-complement bits, so -1 reads as 0xFFFFFFFF and
    // -2147483648 as 0x80000000, and one past either end is rejected. A $ or 0x prefix marks
    // hexadecimal of up to 32 bits. A sign before or after the prefix, a space after it, trailing
    // text or a comment, and fractions are all rejected.
    const struct {
        const char* text;
        quint32 expected;
    } cases[] = {
        {"123", 123},
        {"  42  ", 42},
        {"+7", 7},
        {"-1", 0xFFFFFFFF},
        {"2147483647", 0x7FFFFFFF},
        {"-2147483648", 0x80000000},
        {"$1A", 26},
        {"0x1a", 26},
        {"0X1A", 26},
        {"$FFEDECCD", 0xFFEDECCD},
        {"$00000010", 16},
        {"", kDefault},
        {"abc", kDefault},
        {"12abc", kDefault},
        {"1.5", kDefault},
        {"1 ; a comment", kDefault},
        {"2147483648", kDefault},
        {"-2147483649", kDefault},
        {"$100000000", kDefault},
        {"$", kDefault},
        {"0x", kDefault},
        {"-$1A", kDefault},
        {"$-1A", kDefault},
        {"0x 1A", kDefault},
    };
    for (const auto& [text, expected] : cases) {
        const QString theme = themeWith(QByteArray("[Color]\r\nBackgroundColor=") + text + "\r\n");
        EXPECT_EQ(ReadSkinTheme(theme).Colors.BackgroundColor, expected) << text;
    }
}

TEST_F(SkinIniTest, ReadsBooleansAsZeroOrAnyOtherNumber) {
    // TransparentResult defaults to false, TransparentAnswer to true.
    const struct {
        const char* text;
        bool result;
        bool answer;
    } cases[] = {
        {"0", false, false}, {"1", true, true},     {"-1", true, true},
        {"2", true, true},   {"$0", false, false},  {"0x10", true, true},
        {"", false, true},   {"true", false, true}, {"yes", false, true},
    };
    for (const auto& [text, result, answer] : cases) {
        const SkinTheme theme = ReadSkinTheme(themeWith(QByteArray("[Skin]\r\nTransparentResult=") +
                                                        text + "\r\nTransparentAnswer=" + text));
        EXPECT_EQ(theme.TransparentResult, result) << text;
        EXPECT_EQ(theme.TransparentAnswer, answer) << text;
    }
}

TEST_F(SkinIniTest, FindsSectionsAndKeysAsTheWindowsProfileDoes) {
    // The ignored lines here are a key before any section, keys in other sections, a comment, a
    // line without '=', and a key with an empty name. Bare LF line ends and a last line with no
    // line end are read as well.
    const SkinTheme theme =
        ReadSkinTheme(themeWith("HeaderImage=0\r\n"
                                "[Other]\r\n"
                                "TransparentResult=1\r\n"
                                "[ skin ]\r\n"
                                "  headerrepeat = 0  \r\n"
                                "HEADERREPEAT=1\r\n"
                                ";TransparentAnswer=0\r\n"
                                "a line that means nothing\r\n"
                                "=0\r\n"
                                "[SKIN]\r\n"
                                "BackgroundImage=0\r\n"
                                "[color]\n"
                                "backgroundcolor=$10\n"
                                "CursorColor3=1\n"
                                "FieldBackgroundColor5=2"));
    EXPECT_TRUE(theme.HeaderImage);         // before any section
    EXPECT_FALSE(theme.TransparentResult);  // in another section
    EXPECT_FALSE(theme.HeaderRepeat);       // the first occurrence wins
    EXPECT_TRUE(theme.TransparentAnswer);   // a comment
    EXPECT_TRUE(theme.BackgroundImage);     // only the first [Skin] section counts
    // backgroundcolor=$10 in a lower-case [color] section reads as 16.
    EXPECT_EQ(theme.Colors.BackgroundColor, 16u);
    // Each numbered key sets one of five shades. CursorColor3 replaces the third cursor shade and
    // FieldBackgroundColor5 the fifth background shade, while the other shades keep their
    // defaults.
    EXPECT_EQ(theme.Colors.CursorColors, (SkinShades{3752514, 6122091, 1, 11257286, 13495533}));
    EXPECT_EQ(theme.Colors.FieldBackgroundColors,
              (SkinShades{11059650, 11520459, 12310487, 12837346, 2}));
}

TEST_F(SkinIniTest, BackgroundRepeatDefaultsToStretchWhenAppliedAndTileInTheChooser) {
    // Without a valid BackgroundRepeat, the applied theme stretches (false) while the chooser
    // offers tiling (true). A junk value counts as absent for both.
    const struct {
        const char* line;
        bool applied;
        bool chooser;
    } cases[] = {
        {"HeaderImage=1", false, true},
        {"BackgroundRepeat=junk", false, true},
        {"BackgroundRepeat=0", false, false},
        {"BackgroundRepeat=1", true, true},
    };
    for (const auto& [line, applied, chooser] : cases) {
        const QString theme = themeWith(QByteArray("[Skin]\r\n") + line + "\r\n");
        EXPECT_EQ(ReadSkinTheme(theme).BackgroundRepeat, applied) << line;
        EXPECT_EQ(ReadSkinOptionValues(theme).BackgroundRepeat, chooser) << line;
    }
}

TEST_F(SkinIniTest, ChooserReadsItsFourValues) {
    const QString theme = themeWith(
        "[Skin]\r\nAllowBackgroundRepeat=0\r\nAllowBackgroundStretch=1\r\n"
        "BackgroundImage=0\r\nBackgroundRepeat=0\r\n");
    // Only AllowBackgroundStretch is 1, so only the second field reads true.
    EXPECT_EQ(ReadSkinOptionValues(theme), (SkinOptionValues{false, true, false, false}));
}

TEST(SkinIniColorTest, DefaultColoursHaveTheirRgbComponents) {
    const SkinColors colors;
    const struct {
        const char* name;
        quint32 value;
        RgbComponents rgb;
    } cases[] = {
        {"BackgroundColor", colors.BackgroundColor, {237, 236, 205}},
        {"HeaderBackgroundColor", colors.HeaderBackgroundColor, {208, 62, 14}},
        {"ToolTipBackgroundColor", colors.ToolTipBackgroundColor, {242, 239, 189}},
        {"FontColor", colors.FontColor, {60, 60, 60}},
        {"TopPanelBackgroundColor", colors.TopPanelBackgroundColor, {60, 60, 60}},
        {"TopPanelFontColor", colors.TopPanelFontColor, {237, 236, 205}},
        {"LineColor", colors.LineColor, {128, 128, 128}},
        {"TextBoxBackgroundColor", colors.TextBoxBackgroundColor, {248, 247, 235}},
        {"TextBoxFontColor", colors.TextBoxFontColor, {60, 60, 60}},
        {"ActiveFontColor", colors.ActiveFontColor, {208, 62, 14}},
        {"LabelInfoFontColor", colors.LabelInfoFontColor, {237, 236, 205}},
        {"InfoFontColor", colors.InfoFontColor, {255, 255, 255}},
        {"QuestionFontColor", colors.QuestionFontColor, {237, 236, 205}},
        {"AnswerFontColor", colors.AnswerFontColor, {66, 66, 57}},
        {"AnswerActiveFontColor", colors.AnswerActiveFontColor, {66, 66, 57}},
        {"ErrorFontColor", colors.ErrorFontColor, {255, 0, 0}},
        {"NoImageBackgroundColor", colors.NoImageBackgroundColor, {232, 138, 73}},
        {"NoImageFontColor", colors.NoImageFontColor, {237, 236, 205}},
        {"CursorColor1", colors.CursorColors.front(), {66, 66, 57}},
        {"CursorColor5", colors.CursorColors.back(), {237, 236, 205}},
        {"FieldBackgroundColor5", colors.FieldBackgroundColors.back(), {237, 236, 205}},
    };
    for (const auto& [name, value, rgb] : cases) {
        // A Windows colour keeps red in the low byte and blue in bits 16 to 23. The conversion
        // therefore swaps them into the 0xRRGGBB order built here.
        EXPECT_EQ(WindowColorComponents(value), rgb) << name;
        EXPECT_EQ(WindowColorToRgb(value),
                  static_cast<quint32>(rgb.red << 16 | rgb.green << 8 | rgb.blue))
            << name;
    }
    EXPECT_EQ(ArgbColorComponents(colors.ImageBackgroundColor),
              (ArgbComponents{255, 237, 236, 205}));
}

TEST(SkinIniColorTest, WindowColourIgnoresItsTopByte) {
    // For 0xFF0000FF the top byte is dropped and the low byte FF, which is red, moves to the top
    // of 0xRRGGBB, giving 0xFF0000.
    EXPECT_EQ(WindowColorToRgb(0xFF0000FF), 0xFF0000u);
    EXPECT_EQ(WindowColorComponents(0x80FF0000), (RgbComponents{0, 0, 255}));
    // ARGB keeps its alpha byte, so 0x80102030 splits into alpha 128, red 16, green 32 and blue
    // 48.
    EXPECT_EQ(ArgbColorComponents(0x80102030), (ArgbComponents{128, 16, 32, 48}));
}

TEST_F(SkinIniTest, WritingReplacesTheFirstValuesInPlaceAndKeepsTheRest) {
    // Only the first BackgroundRepeat and the first BackgroundImage of the first Skin section
    // change, and each keeps its spelling and spacing. The [Color] key, the duplicate
    // BackgroundImage and the later [Skin] section all stay as they are.
    const QByteArray before =
        "; theme \"Blue\"\r\n"
        "[Color]\r\n"
        "BackgroundImage=1\r\n"
        "BackgroundColor=$00FF00\r\n"
        "\r\n"
        "[skin]\r\n"
        "backgroundrepeat =  1\r\n"
        "HeaderImage=0 ; keep\r\n"
        "BACKGROUNDIMAGE=1\r\n"
        "BackgroundImage=1\r\n"
        "\r\n"
        "[Skin]\r\n"
        "BackgroundImage=1\r\n";
    themeWith(before);
    ASSERT_TRUE(write(false, false));
    QByteArray expected = before;
    expected.replace("backgroundrepeat =  1", "backgroundrepeat =  0");
    expected.replace("BACKGROUNDIMAGE=1", "BACKGROUNDIMAGE=0");
    EXPECT_EQ(content(), expected);
    const SkinOptionValues read = ReadSkinOptionValues(themeFolder());
    EXPECT_FALSE(read.BackgroundImage);
    EXPECT_FALSE(read.BackgroundRepeat);
}

TEST_F(SkinIniTest, WritingAddsMissingKeysAfterTheLastKeyOfTheSection) {
    // The missing BackgroundRepeat goes right after the section's last key, before the blank line
    // and comment that come before the next section.
    themeWith(
        "[Skin]\r\n"
        "HeaderImage=1\r\n"
        "BackgroundImage=0\r\n"
        "\r\n"
        "; colours\r\n"
        "[Color]\r\n"
        "FontColor=1\r\n");
    ASSERT_TRUE(write(true, true));
    EXPECT_EQ(content(),
              "[Skin]\r\n"
              "HeaderImage=1\r\n"
              "BackgroundImage=1\r\n"
              "BackgroundRepeat=1\r\n"
              "\r\n"
              "; colours\r\n"
              "[Color]\r\n"
              "FontColor=1\r\n");
}

TEST_F(SkinIniTest, WritingAddsTheSectionOrTheFile) {
    const QByteArray added = "[Skin]\r\nBackgroundImage=1\r\nBackgroundRepeat=0\r\n";
    const struct {
        const char* before;  // no file for nullptr
        // A missing or empty file gets a new section. A bare header with no line end is completed.
        // A section holding only comments gets its keys right after its header. Another section's
        // last line gains a line end, and a blank line comes before the new section unless one is
        // already there.
        QByteArray after;
    } cases[] = {
        {nullptr, added},
        {"", added},
        {"[Skin]", added},
        {"; empty section\r\n[Skin]\r\n; end\r\n",
         "; empty section\r\n[Skin]\r\nBackgroundImage=1\r\nBackgroundRepeat=0\r\n; end\r\n"},
        {"[Color]\r\nFontColor=1", "[Color]\r\nFontColor=1\r\n\r\n" + added},
        {"[Color]\r\n\r\n", "[Color]\r\n\r\n" + added},
    };
    for (const auto& [before, after] : cases) {
        // Each case starts with no file, so nothing from the previous case can carry over.
        QFile::remove(folder_.path(kSkinIniFileName));
        if (before != nullptr) {
            themeWith(before);
        }
        ASSERT_TRUE(write(true, false)) << (before ? before : "no file");
        EXPECT_EQ(content(), after) << (before ? before : "no file");
    }
}

TEST_F(SkinIniTest, FailedWritesReportTheReasonAndLeaveTheFile) {
    QString error;
    // A theme folder that does not exist is not created. The write fails and gives a reason.
    EXPECT_FALSE(WriteSkinBackgroundChoice(folder_.path("no-such-theme"), {}, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(folder_.path("no-such-theme")));

    // An oversized file is refused rather than rewritten, and its content must stay byte for byte
    // as it was.
    QByteArray huge = "[Skin]\r\nBackgroundImage=0\r\n";
    huge.append(QByteArray(kMaxSkinIniBytes, ';'));
    themeWith(huge);
    error.clear();
    EXPECT_FALSE(write(true, true, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(content(), huge);
}

}  // namespace
}  // namespace quilmar
