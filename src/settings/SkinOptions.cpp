/*
 * Holds what the theme chooser's check box and its tile and stretch radio buttons show, and
 * updates it on clicks and pointer moves. The constructor derives captions, availability and
 * checks from the theme's SkinOptionValues. click, pointerEntered and pointerLeft then change
 * checked, enabled and picture. After every change, updateRadios ties both radio buttons' enabled
 * state to the check box, and choice() reads the result back for writing.
 */
#include "settings/SkinOptions.h"

namespace quilmar {
namespace {

using enum SkinOptionControl;

constexpr SkinOptionControl kControls[] = {BackgroundCheck, TileRadio, StretchRadio};
constexpr SkinOptionControl kRadios[] = {TileRadio, StretchRadio};

QString normalCaption(SkinOptionControl which) {
    switch (which) {
        case BackgroundCheck:
            return QStringLiteral("Использовать фоновое изображение при тестировании");
        case TileRadio:
            return QStringLiteral("Замостить");
        case StretchRadio:
            return QStringLiteral("Растянуть");
    }
    return {};
}

QString unavailableCaption(SkinOptionControl which) {
    return which == BackgroundCheck ? QStringLiteral("(опция недоступна для этой темы)")
                                    : QStringLiteral("(недоступно)");
}

SkinOptionControl otherRadio(SkinOptionControl radio) {
    return radio == TileRadio ? StretchRadio : TileRadio;
}

// A disabled control always rests on kPictureUncheckedHovered, whatever its checked flag.
int restingPicture(const SkinControlState& control) {
    if (!control.enabled) {
        return kPictureUncheckedHovered;
    }
    return control.checked ? kPictureChecked : kPictureUnchecked;
}

// Reached only for enabled controls, since click and pointerEntered both return early on disabled
// ones.
int hoveredPicture(const SkinControlState& control) {
    return control.checked ? kPictureCheckedHovered : kPictureUncheckedHovered;
}

}  // namespace

SkinOptions::SkinOptions(const SkinOptionValues& values)
    : tileAllowed_(values.AllowBackgroundRepeat), stretchAllowed_(values.AllowBackgroundStretch) {
    for (const SkinOptionControl which : kControls) {
        state(which).caption = available(which) ? normalCaption(which) : unavailableCaption(which);
    }
    SkinControlState& check = state(BackgroundCheck);
    check.enabled = available(BackgroundCheck);
    // An unavailable check box stays unchecked even when the theme has BackgroundImage set.
    check.checked = check.enabled && values.BackgroundImage;
    check.picture = restingPicture(check);
    // The theme's own choice counts only when it offers both kinds.
    state(TileRadio).checked = tileAllowed_ && (!stretchAllowed_ || values.BackgroundRepeat);
    // With only stretch offered, tile is false and stretch true whatever BackgroundRepeat says.
    // With both offered, BackgroundRepeat=1 picks tile. With neither, both stay unchecked.
    state(StretchRadio).checked = stretchAllowed_ && (!tileAllowed_ || !values.BackgroundRepeat);
    updateRadios();
}

const SkinControlState& SkinOptions::control(SkinOptionControl which) const {
    return controls_[static_cast<std::size_t>(which)];
}

void SkinOptions::click(SkinOptionControl which) {
    SkinControlState& clicked = state(which);
    if (!clicked.enabled) {
        return;
    }
    if (which == BackgroundCheck) {
        clicked.checked = !clicked.checked;
    } else {
        clicked.checked = true;
        // Selecting a radio button clears the other, so at most one stays selected.
        state(otherRadio(which)).checked = false;
    }
    // updateRadios resets both radios to resting pictures, so the clicked control's hovered
    // picture must be set after it while the pointer is still over it.
    updateRadios();
    clicked.picture = hoveredPicture(clicked);
}

void SkinOptions::pointerEntered(SkinOptionControl which) {
    SkinControlState& entered = state(which);
    if (entered.enabled) {
        entered.picture = hoveredPicture(entered);
    }
}

void SkinOptions::pointerLeft(SkinOptionControl which) {
    SkinControlState& left = state(which);
    // Also runs for disabled controls, so any earlier hover picture is cleared.
    left.picture = restingPicture(left);
}

SkinBackgroundChoice SkinOptions::choice() const {
    // The tile radio stands for BackgroundRepeat; when tiling is not offered it is unchecked and
    // false is written.
    return {control(BackgroundCheck).checked, control(TileRadio).checked};
}

SkinControlState& SkinOptions::state(SkinOptionControl which) {
    return controls_[static_cast<std::size_t>(which)];
}

bool SkinOptions::available(SkinOptionControl which) const {
    switch (which) {
        case BackgroundCheck:
            // The check box is usable whenever at least one kind of background is offered.
            return tileAllowed_ || stretchAllowed_;
        case TileRadio:
            return tileAllowed_;
        case StretchRadio:
            return stretchAllowed_;
    }
    return false;
}

// A radio button can be used only while the background is on and its kind is offered.
void SkinOptions::updateRadios() {
    const bool backgroundOn = control(BackgroundCheck).checked;
    for (const SkinOptionControl radio : kRadios) {
        SkinControlState& radioState = state(radio);
        radioState.enabled = available(radio) && backgroundOn;
        radioState.picture = restingPicture(radioState);
    }
}

}  // namespace quilmar
