/*
 * Turns a theme's switches and skin colours into the bytes of skin.ini. Each key's name and the
 * member it reads sit together in a constant table, and the table order is the order of lines in
 * the file, so a key is added by adding a row. Colours are written as decimal window values,
 * except the row marked Argb, which is written in hex. Each shade row spreads into kShadeCount
 * numbered keys.
 */
#include "SkinIniText.h"

#include <QStringList>

namespace quilmar::themegen {
namespace {

struct SwitchKey {
    const char* key;
    bool SkinSwitches::*value;
};

// Each switch is written as 1 or 0 under its key, in this order.
constexpr SwitchKey kSwitchKeys[] = {
    {"BackgroundImage", &SkinSwitches::backgroundImage},
    {"BackgroundRepeat", &SkinSwitches::backgroundRepeat},
    {"AllowBackgroundRepeat", &SkinSwitches::allowBackgroundRepeat},
    {"AllowBackgroundStretch", &SkinSwitches::allowBackgroundStretch},
    {"HeaderImage", &SkinSwitches::headerImage},
    {"HeaderRepeat", &SkinSwitches::headerRepeat},
    {"TransparentResult", &SkinSwitches::transparentResult},
    {"TransparentAnswer", &SkinSwitches::transparentAnswer},
};

// Window colours are 0x00BBGGRR in decimal; ImageBackgroundColor alone is 0xAARRGGBB.
enum class ColourLayout { Window, Argb };

// The layout defaults to Window, so only rows that name Argb are written in hex.
struct ColourKey {
    const char* key;
    QColor SkinColours::*value;
    ColourLayout layout = ColourLayout::Window;
};

constexpr ColourKey kColourKeys[] = {
    {"BackgroundColor", &SkinColours::background},
    {"HeaderBackgroundColor", &SkinColours::headerBackground},
    {"ImageBackgroundColor", &SkinColours::imageBackground, ColourLayout::Argb},
    {"ToolTipBackgroundColor", &SkinColours::toolTipBackground},
    {"FontColor", &SkinColours::font},
    {"TopPanelBackgroundColor", &SkinColours::topPanelBackground},
    {"TopPanelFontColor", &SkinColours::topPanelFont},
    {"LineColor", &SkinColours::line},
    {"TextBoxBackgroundColor", &SkinColours::textBoxBackground},
    {"TextBoxFontColor", &SkinColours::textBoxFont},
    {"ActiveFontColor", &SkinColours::activeFont},
    {"LabelInfoFontColor", &SkinColours::labelInfoFont},
    {"InfoFontColor", &SkinColours::infoFont},
    {"QuestionFontColor", &SkinColours::questionFont},
    {"AnswerFontColor", &SkinColours::answerFont},
    {"AnswerActiveFontColor", &SkinColours::answerActiveFont},
    {"ErrorFontColor", &SkinColours::errorFont},
    {"NoImageBackgroundColor", &SkinColours::noImageBackground},
    {"NoImageFontColor", &SkinColours::noImageFont},
};

struct ShadeRowKey {
    const char* keyStem;
    Shades SkinColours::*value;
};

// Each stem gets the numbers 1 to kShadeCount, giving CursorColor1 to CursorColor5 in shade order.
constexpr ShadeRowKey kShadeRowKeys[] = {
    {"CursorColor", &SkinColours::cursor},
    {"FieldBackgroundColor", &SkinColours::fieldBackground},
};

// Red goes in the low byte and blue in the third, and alpha is dropped. QColor(208, 62, 14) gives
// 14·65536 + 62·256 + 208 = 933584.
QString WindowColourValue(const QColor& colour) {
    const quint32 value = static_cast<quint32>(colour.blue()) << 16 |
                          static_cast<quint32>(colour.green()) << 8 |
                          static_cast<quint32>(colour.red());
    return QString::number(value);
}

// Writes eight upper-case hex digits with leading zeros after "0x". QColor(237, 236, 205, 255)
// gives 0xFFEDECCD.
QString ArgbValue(const QColor& colour) {
    return QStringLiteral("0x") +
           QStringLiteral("%1").arg(colour.rgba(), 8, 16, QLatin1Char('0')).toUpper();
}

QString Entry(const QString& key, const QString& value) { return key + '=' + value; }

QStringList SkinSection(const SkinSwitches& switches) {
    QStringList lines = {QStringLiteral("[Skin]")};
    for (const SwitchKey& item : kSwitchKeys) {
        lines.append(Entry(item.key, QString::number((switches.*item.value) ? 1 : 0)));
    }
    return lines;
}

QStringList ColorSection(const SkinColours& colours) {
    QStringList lines = {QStringLiteral("[Color]")};
    for (const ColourKey& item : kColourKeys) {
        const QColor& colour = colours.*item.value;
        lines.append(Entry(item.key, item.layout == ColourLayout::Argb
                                         ? ArgbValue(colour)
                                         : WindowColourValue(colour)));
    }
    for (const ShadeRowKey& row : kShadeRowKeys) {
        const Shades& shades = colours.*row.value;
        for (int index = 0; index < kShadeCount; ++index) {
            lines.append(
                Entry(row.keyStem + QString::number(index + 1), WindowColourValue(shades[index])));
        }
    }
    return lines;
}

}  // namespace

QByteArray SkinIniText(const ThemeDesign& theme) {
    // An empty line separates the [Skin] section from the [Color] section.
    const QStringList lines =
        SkinSection(theme.switches) + QStringList{QString()} + ColorSection(theme.skin);
    // Lines are joined with CR LF, and one more is added so the last line ends too. Every key and
    // value is ASCII, so the Latin-1 encoding keeps the bytes unchanged.
    return (lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toLatin1();
}

}  // namespace quilmar::themegen
