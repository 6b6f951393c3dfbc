/*
 * Checks how SkinOptions turns four theme values (R, S, I, P, as labelled in the first test) into
 * the state of three controls, a check box and two radio buttons, and how clicks and pointer moves
 * change that state. Each test builds SkinOptions from values, drives it with click,
 * pointerEntered and pointerLeft, and compares the checked, enabled and picture values of all
 * three controls through looks(). Some tests also compare the captions or the choice() that would
 * be written back. The file fixture writes a theme's ini file into a temporary folder, reads it
 * back with ReadSkinOptionValues and ReadSkinTheme, and stores the choice with
 * WriteSkinBackgroundChoice.
 */
#include "settings/SkinOptions.h"

#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <QFileInfo>

#include <array>
#include <ostream>

namespace quilmar {
namespace {

using enum SkinOptionControl;

// What a control shows: checked or selected, enabled, picture state.
struct Look {
    bool checked = false;
    bool enabled = false;
    int picture = 0;

    // Defaulted equality lets EXPECT_EQ compare whole Looks arrays. The brace triples in the
    // tables follow the field order, so {1, 1, 3} means checked, enabled, picture 3.
    bool operator==(const Look&) const = default;
};

// Lets gtest print a failing Look as {checked, enabled, picture}, with the bools shown as 1 or 0.
std::ostream& operator<<(std::ostream& out, const Look& look) {
    return out << '{' << look.checked << ", " << look.enabled << ", " << look.picture << '}';
}

// The check box, the tile radio button and the stretch radio button.
using Looks = std::array<Look, 3>;

// Reads the controls in the fixed order check box, tile, stretch, which is the order every
// expected Looks literal uses.
Looks looks(const SkinOptions& options) {
    const auto lookOf = [&options](SkinOptionControl which) {
        const SkinControlState& state = options.control(which);
        return Look{state.checked, state.enabled, state.picture};
    };
    return {lookOf(BackgroundCheck), lookOf(TileRadio), lookOf(StretchRadio)};
}

// Builds the label printed on failure; for example, all four values true give "R1 S1 I1 P1",
// because each bool goes through std::to_string as 0 or 1.
std::string describe(const SkinOptionValues& values) {
    return "R" + std::to_string(values.AllowBackgroundRepeat) + " S" +
           std::to_string(values.AllowBackgroundStretch) + " I" +
           std::to_string(values.BackgroundImage) + " P" + std::to_string(values.BackgroundRepeat);
}

// Field order is R, S, I, P: both kinds allowed, image on, tiling asked for.
constexpr SkinOptionValues kBothKinds{true, true, true, true};
// Only tiling is allowed and the image is off. P is false, yet the tile radio still starts
// selected, as the R-only rows of the first table show.
constexpr SkinOptionValues kTileOnlyImageOff{true, false, false, false};
// Only stretching is allowed. P asks for tiling, and the chooser ignores it.
constexpr SkinOptionValues kStretchOnly{false, true, true, true};
// Neither kind is allowed, although the file asks for an image and tiling, so every control starts
// disabled.
constexpr SkinOptionValues kNeitherKind{false, false, true, true};

TEST(SkinOptionsTest, InitialStateFollowsWhatTheThemeAllows) {
    const struct {
        SkinOptionValues values;  // R, S, I, P
        Looks expected;
    } cases[] = {
        {{false, false, false, false}, {{{0, 0, 2}, {0, 0, 2}, {0, 0, 2}}}},
        {{false, false, false, true}, {{{0, 0, 2}, {0, 0, 2}, {0, 0, 2}}}},
        {{false, false, true, false}, {{{0, 0, 2}, {0, 0, 2}, {0, 0, 2}}}},
        {{false, false, true, true}, {{{0, 0, 2}, {0, 0, 2}, {0, 0, 2}}}},
        {{true, true, false, false}, {{{0, 1, 0}, {0, 0, 2}, {1, 0, 2}}}},
        {{true, true, false, true}, {{{0, 1, 0}, {1, 0, 2}, {0, 0, 2}}}},
        {{true, true, true, false}, {{{1, 1, 1}, {0, 1, 0}, {1, 1, 1}}}},
        {{true, true, true, true}, {{{1, 1, 1}, {1, 1, 1}, {0, 1, 0}}}},
        {{true, false, false, false}, {{{0, 1, 0}, {1, 0, 2}, {0, 0, 2}}}},
        {{true, false, false, true}, {{{0, 1, 0}, {1, 0, 2}, {0, 0, 2}}}},
        {{true, false, true, false}, {{{1, 1, 1}, {1, 1, 1}, {0, 0, 2}}}},
        {{true, false, true, true}, {{{1, 1, 1}, {1, 1, 1}, {0, 0, 2}}}},
        {{false, true, false, false}, {{{0, 1, 0}, {0, 0, 2}, {1, 0, 2}}}},
        {{false, true, false, true}, {{{0, 1, 0}, {0, 0, 2}, {1, 0, 2}}}},
        {{false, true, true, false}, {{{1, 1, 1}, {0, 0, 2}, {1, 1, 1}}}},
        {{false, true, true, true}, {{{1, 1, 1}, {0, 0, 2}, {1, 1, 1}}}},
    };
    for (const auto& [values, expected] : cases) {
        EXPECT_EQ(looks(SkinOptions(values)), expected) << describe(values);
    }
}

// The check box has its own unavailable caption, used only when neither kind is allowed. A radio
// shows the shorter unavailable caption whenever its own kind is disallowed, whatever the image
// flag is.
TEST(SkinOptionsTest, CaptionsNameOnlyWhatTheThemeAllows) {
    const QString check = "Использовать фоновое изображение при тестировании";
    const QString checkUnavailable = "(опция недоступна для этой темы)";
    const QString radioUnavailable = "(недоступно)";
    const struct {
        SkinOptionValues values;
        std::array<QString, 3> captions;
    } cases[] = {
        {kNeitherKind, {checkUnavailable, radioUnavailable, radioUnavailable}},
        {kBothKinds, {check, "Замостить", "Растянуть"}},
        {kTileOnlyImageOff, {check, "Замостить", radioUnavailable}},
        {kStretchOnly, {check, radioUnavailable, "Растянуть"}},
    };
    for (const auto& [values, captions] : cases) {
        const SkinOptions options(values);
        EXPECT_EQ(options.control(BackgroundCheck).caption, captions[0]) << describe(values);
        EXPECT_EQ(options.control(TileRadio).caption, captions[1]) << describe(values);
        EXPECT_EQ(options.control(StretchRadio).caption, captions[2]) << describe(values);
    }
}

// A click leaves the pointer over the control, so the clicked control shows its hover picture.
// Unchecking disables both radios but keeps tile selected. choice() then reports the image off
// while keeping the tile flag: its first member follows the check box and its second follows
// whether tile is selected.
TEST(SkinOptionsTest, CheckBoxSwitchesBothRadiosWhenBothKindsAreAllowed) {
    SkinOptions options(kBothKinds);
    options.click(BackgroundCheck);
    EXPECT_EQ(looks(options), (Looks{{{0, 1, 2}, {1, 0, 2}, {0, 0, 2}}}));
    EXPECT_EQ(options.choice(), (SkinBackgroundChoice{false, true}));

    // Checking again enables both radios. Their pictures fall back to the resting values 1 and 0
    // because the pointer is on the check box.
    options.click(BackgroundCheck);
    EXPECT_EQ(looks(options), (Looks{{{1, 1, 3}, {1, 1, 1}, {0, 1, 0}}}));

    // Selecting stretch clears tile, so the tile radio rests at 0 while stretch shows the hovered
    // picture 3.
    options.click(StretchRadio);
    EXPECT_EQ(looks(options), (Looks{{{1, 1, 3}, {0, 1, 0}, {1, 1, 3}}}));
    EXPECT_EQ(options.choice(), (SkinBackgroundChoice{true, false}));

    options.click(TileRadio);
    EXPECT_EQ(looks(options), (Looks{{{1, 1, 3}, {1, 1, 3}, {0, 1, 0}}}));
    EXPECT_EQ(options.choice(), (SkinBackgroundChoice{true, true}));
}

// Clicks on disabled radios while the image is off change nothing; the looks equal the initial
// ones for these values.
TEST(SkinOptionsTest, CheckBoxLeavesTheRadioOfADisallowedKindUnavailable) {
    SkinOptions options(kTileOnlyImageOff);
    options.click(StretchRadio);
    options.click(TileRadio);
    EXPECT_EQ(looks(options), (Looks{{{0, 1, 0}, {1, 0, 2}, {0, 0, 2}}}));

    // Checking enables only the tile radio. Stretch stays disabled at picture 2 because its kind
    // is disallowed.
    options.click(BackgroundCheck);
    EXPECT_EQ(looks(options), (Looks{{{1, 1, 3}, {1, 1, 1}, {0, 0, 2}}}));

    options.click(TileRadio);
    EXPECT_EQ(looks(options), (Looks{{{1, 1, 3}, {1, 1, 3}, {0, 0, 2}}}));
    EXPECT_EQ(options.choice(), (SkinBackgroundChoice{true, true}));
}

// P asks for tiling, but the initial choice is stretch because the theme allows only stretching.
TEST(SkinOptionsTest, StretchOnlyThemeWritesStretchWhateverItsFileSaid) {
    SkinOptions options(kStretchOnly);
    EXPECT_EQ(options.choice(), (SkinBackgroundChoice{true, false}));
    // Clicking the stretch radio that is already selected keeps it selected and only shows hover
    // picture 3.
    options.click(StretchRadio);
    EXPECT_EQ(looks(options), (Looks{{{1, 1, 1}, {0, 0, 2}, {1, 1, 3}}}));
    options.click(BackgroundCheck);
    // Unchecking turns the image off, which makes both members false.
    EXPECT_EQ(options.choice(), (SkinBackgroundChoice{false, false}));
}

TEST(SkinOptionsTest, NothingReactsWhenTheThemeAllowsNeitherKind) {
    SkinOptions options(kNeitherKind);
    const Looks before = looks(options);
    for (const SkinOptionControl which : {BackgroundCheck, TileRadio, StretchRadio}) {
        options.click(which);
        options.pointerEntered(which);
        EXPECT_EQ(looks(options), before);
        options.pointerLeft(which);
        EXPECT_EQ(looks(options), before);
    }
    EXPECT_EQ(options.choice(), (SkinBackgroundChoice{false, false}));
}

// Hover shows 3 on a checked enabled control and 2 on an unchecked one. Leaving restores 1 or 0.
TEST(SkinOptionsTest, HoverShowsStateThreeOrTwoAndLeavingTheRestingState) {
    SkinOptions options(kBothKinds);
    options.pointerEntered(BackgroundCheck);
    EXPECT_EQ(options.control(BackgroundCheck).picture, 3);
    options.pointerLeft(BackgroundCheck);
    EXPECT_EQ(options.control(BackgroundCheck).picture, 1);

    options.pointerEntered(StretchRadio);
    EXPECT_EQ(options.control(StretchRadio).picture, 2);
    options.pointerLeft(StretchRadio);
    EXPECT_EQ(options.control(StretchRadio).picture, 0);

    // The click unchecks the box while the pointer is over it, which gives picture 2; leaving then
    // gives 0.
    options.click(BackgroundCheck);
    EXPECT_EQ(options.control(BackgroundCheck).picture, 2);
    options.pointerLeft(BackgroundCheck);
    EXPECT_EQ(options.control(BackgroundCheck).picture, 0);
    // The tile radio is still selected, but disabled it rests in state 2.
    options.pointerEntered(TileRadio);
    options.pointerLeft(TileRadio);
    EXPECT_EQ(looks(options)[1], (Look{1, 0, 2}));
}

// Each test gets a fresh temporary folder to use as the theme folder.
class SkinOptionsFileTest : public ::testing::Test {
protected:
    // Writes the content as the skin ini file and returns the folder holding it, because the read
    // and write functions take that folder as the theme.
    QString themeWith(const QByteArray& content) const {
        return QFileInfo(folder_.write(kSkinIniFileName, content)).path();
    }

    test::TempFolder folder_;
};

TEST_F(SkinOptionsFileTest, ChooserTilesAMissingBackgroundRepeatAndDoneMakesItLast) {
    // The file has a BackgroundImage key but no BackgroundRepeat or Allow keys; its lines end in
    // CR LF.
    const QString theme = themeWith("[Skin]\r\nBackgroundImage=1\r\n");
    // ReadSkinTheme reports the missing key as false, yet the chooser built from
    // ReadSkinOptionValues starts with tile selected.
    EXPECT_FALSE(ReadSkinTheme(theme).BackgroundRepeat);
    const SkinOptions options(ReadSkinOptionValues(theme));
    EXPECT_TRUE(options.control(TileRadio).checked);
    // Writing the unchanged choice stores tiling, so the file now agrees with what the chooser
    // showed.
    ASSERT_TRUE(WriteSkinBackgroundChoice(theme, options.choice()));
    EXPECT_TRUE(ReadSkinTheme(theme).BackgroundRepeat);
}

TEST_F(SkinOptionsFileTest, ThemeAllowingNeitherKindIsWrittenWithoutBackground) {
    // Both kinds are forbidden while the image is on.
    const QString theme = themeWith(
        "[Skin]\r\nAllowBackgroundRepeat=0\r\nAllowBackgroundStretch=0\r\nBackgroundImage=1\r\n");
    const SkinOptions options(ReadSkinOptionValues(theme));
    EXPECT_EQ(options.control(BackgroundCheck).caption, "(опция недоступна для этой темы)");
    // The written choice turns the image off, so a later read finds BackgroundImage false.
    ASSERT_TRUE(WriteSkinBackgroundChoice(theme, options.choice()));
    EXPECT_FALSE(ReadSkinTheme(theme).BackgroundImage);
}

}  // namespace
}  // namespace quilmar
