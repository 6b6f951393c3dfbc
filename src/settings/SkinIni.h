#pragma once

#include <QString>
#include <QtGlobal>

#include <array>

namespace quilmar {

// A theme's switches and colours, kept in skin.ini in the theme folder: a Windows INI file
// whose values are 32-bit whole numbers, decimal or hexadecimal after "$", "0x" or "0X".
// Sections and keys are found without regard to letter case; the first matching section and
// the first occurrence of a key in it count. Anything missing or unreadable gives the default.

inline constexpr char kSkinIniFileName[] = "skin.ini";

// Larger files are not a theme's; they read as missing and are never rewritten.
inline constexpr qint64 kMaxSkinIniBytes = 1024 * 1024;

inline constexpr int kSkinShadeCount = 5;
using SkinShades = std::array<quint32, kSkinShadeCount>;

// Window colours are 0x00BBGGRR; ImageBackgroundColor alone is 0xAARRGGBB.
struct SkinColors {
    quint32 BackgroundColor = 13495533;
    quint32 HeaderBackgroundColor = 933584;
    quint32 ImageBackgroundColor = 0xFFEDECCD;
    quint32 ToolTipBackgroundColor = 12447730;
    quint32 FontColor = 3947580;
    quint32 TopPanelBackgroundColor = 3947580;
    quint32 TopPanelFontColor = 13495533;
    quint32 LineColor = 8421504;
    quint32 TextBoxBackgroundColor = 15464440;
    quint32 TextBoxFontColor = 3947580;
    quint32 ActiveFontColor = 933584;
    quint32 LabelInfoFontColor = 13495533;
    quint32 InfoFontColor = 16777215;
    quint32 QuestionFontColor = 13495533;
    quint32 AnswerFontColor = 3752514;
    quint32 AnswerActiveFontColor = 3752514;
    quint32 ErrorFontColor = 255;
    quint32 NoImageBackgroundColor = 4819688;
    quint32 NoImageFontColor = 13495533;
    // CursorColor1 to CursorColor5, darkest first; the last is the resting colour.
    SkinShades CursorColors = {3752514, 6122091, 8623767, 11257286, 13495533};
    // FieldBackgroundColor1 to FieldBackgroundColor5.
    SkinShades FieldBackgroundColors = {11059650, 11520459, 12310487, 12837346, 13495533};

    bool operator==(const SkinColors&) const = default;
};

// The theme as it is applied. A missing BackgroundRepeat means stretching here, while the
// theme chooser reads it as tiling (SkinOptionValues); a theme file that lacks the key shows
// the difference until the chooser writes it.
struct SkinTheme {
    bool BackgroundImage = true;
    bool BackgroundRepeat = false;
    bool AllowBackgroundRepeat = true;
    bool AllowBackgroundStretch = true;
    bool HeaderImage = true;
    bool HeaderRepeat = true;
    bool TransparentResult = false;
    bool TransparentAnswer = true;
    SkinColors Colors;

    bool operator==(const SkinTheme&) const = default;
};

// The four values the theme chooser reads; every one defaults to true.
struct SkinOptionValues {
    bool AllowBackgroundRepeat = true;
    bool AllowBackgroundStretch = true;
    bool BackgroundImage = true;
    bool BackgroundRepeat = true;

    bool operator==(const SkinOptionValues&) const = default;
};

// What the theme chooser writes back into the theme.
struct SkinBackgroundChoice {
    bool BackgroundImage = true;
    bool BackgroundRepeat = true;

    bool operator==(const SkinBackgroundChoice&) const = default;
};

QString SkinIniPath(const QString& themeFolder);

SkinTheme ReadSkinTheme(const QString& themeFolder);
SkinOptionValues ReadSkinOptionValues(const QString& themeFolder);

// Sets the two keys in the first [Skin] section (in place when present, otherwise after the
// section's last key), adding the section or the file when missing; every other byte of the
// file stays. Returns false, leaving the file as it was, when it cannot be read (an oversized
// file included) or written; errorText (when given) then says why.
bool WriteSkinBackgroundChoice(const QString& themeFolder, const SkinBackgroundChoice& choice,
                               QString* errorText = nullptr);

struct RgbComponents {
    int red = 0;
    int green = 0;
    int blue = 0;

    bool operator==(const RgbComponents&) const = default;
};

struct ArgbComponents {
    int alpha = 0;
    int red = 0;
    int green = 0;
    int blue = 0;

    bool operator==(const ArgbComponents&) const = default;
};

// A window colour 0x00BBGGRR as 0xRRGGBB; the top byte is ignored.
quint32 WindowColorToRgb(quint32 windowColor);
RgbComponents WindowColorComponents(quint32 windowColor);
ArgbComponents ArgbColorComponents(quint32 argb);

}  // namespace quilmar
