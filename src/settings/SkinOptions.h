#pragma once

#include "settings/SkinIni.h"

#include <QString>

#include <array>

namespace quilmar {

// The background controls of the theme chooser: the check box "use a background picture"
// and the tile and stretch radio buttons, with what a theme allows deciding which of them
// can be used at all.

enum class SkinOptionControl { BackgroundCheck, TileRadio, StretchRadio };

// Picture states of check boxes and radio buttons; state 2 is also the look of an option
// that is not available.
inline constexpr int kPictureUnchecked = 0;
inline constexpr int kPictureChecked = 1;
inline constexpr int kPictureUncheckedHovered = 2;
inline constexpr int kPictureCheckedHovered = 3;

struct SkinControlState {
    bool checked = false;  // the check box checked, a radio button selected
    bool enabled = false;
    int picture = kPictureUnchecked;
    QString caption;

    bool operator==(const SkinControlState&) const = default;
};

class SkinOptions {
public:
    explicit SkinOptions(const SkinOptionValues& values);

    const SkinControlState& control(SkinOptionControl which) const;

    // Clicking or hovering a disabled control changes nothing; leaving any control shows its
    // resting picture (state 2 while disabled).
    void click(SkinOptionControl which);
    void pointerEntered(SkinOptionControl which);
    void pointerLeft(SkinOptionControl which);

    // What Done writes back into the theme.
    SkinBackgroundChoice choice() const;

private:
    SkinControlState& state(SkinOptionControl which);
    bool available(SkinOptionControl which) const;
    void updateRadios();

    bool tileAllowed_ = true;
    bool stretchAllowed_ = true;
    std::array<SkinControlState, 3> controls_;
};

}  // namespace quilmar
