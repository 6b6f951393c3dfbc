/*
 * Tests PreferenceForm, a model of the preferences dialog bound to an AppSettings object. Each
 * option reports checked, enabled and a picture index, and each field reports its text and enabled
 * flag. The fixture builds the form over fallback settings. load copies the settings into the
 * controls, and click, hover and clear-button calls change only the form; the mark-mode radios are
 * the exception and write MarkRating at once. commit converts every field and stores them all, or
 * returns the first conversion error and stores nothing. The pictures seen are 0 for unchecked, 1
 * for checked, 2 for unchecked under the pointer or disabled, and 3 for checked under the pointer.
 */
#include "settings/PreferenceForm.h"

#include "base/Cp1251.h"

#include <gtest/gtest.h>

#include <ostream>

namespace quilmar {

// Lets gtest print PreferenceOptionState in failure messages. It sits in namespace quilmar so
// argument-dependent lookup finds it.
std::ostream& operator<<(std::ostream& out, const PreferenceOptionState& state) {
    return out << '{' << state.checked << ", " << state.enabled << ", " << state.picture << '}';
}

namespace {

using enum PreferenceOption;
using Field = PreferenceField;

// These are the thirteen fields the Mark box locks, from Mark12 down to MarkPass. MarkPass is
// among them but has no clear button (see the clear-button test), so the clear-button checks
// iterate kMarkFields instead.
constexpr PreferenceField kMarkBlockFields[] = {
    Field::Mark12, Field::Mark11, Field::Mark10,   Field::Mark9, Field::Mark8,
    Field::Mark7,  Field::Mark6,  Field::Mark5,    Field::Mark4, Field::Mark3,
    Field::Mark2,  Field::Mark1,  Field::MarkPass,
};

// The settings as an installation writes them, which the form starts from.
class PreferenceFormTest : public ::testing::Test {
protected:
    PreferenceOptionState look(PreferenceOption which) const { return form_.option(which); }
    bool fieldEnabled(PreferenceField which) const { return form_.field(which).enabled; }

    AppSettings settings_ = FallbackSettings();
    // form_ is declared after settings_ so that settings_ is already constructed when the form
    // binds to it. Reordering these members would bind the form to an unconstructed object.
    PreferenceForm form_{settings_};
};

// The form was built before these changes, so load is needed to show them. The tables expect the
// dependencies: Prompt off disables both prompt radios (picture 2); StaticQuestion off disables
// its font field; MarkHeader off disables the header text while still loading it.
TEST_F(PreferenceFormTest, ShowsTheSettingsWithTheirDependencies) {
    settings_.ClassicList = true;
    settings_.Prompt = false;
    settings_.PromptAlways = true;
    settings_.StaticAnswer = true;
    settings_.FontSizeAnswer = -3;
    settings_.MarkHeader = false;
    settings_.Mark7 = 55;
    settings_.MarkHeaderText = Cp1251(u"Балл:");
    form_.load();

    const struct {
        PreferenceOption option;
        PreferenceOptionState expected;
    } options[] = {
        {ClassicList, {true, true, 1}},   {NeedName, {false, true, 0}},
        {Prompt, {false, true, 0}},       {PromptAlways, {true, false, 2}},
        {PromptWrong, {false, false, 2}}, {Mark, {true, true, 1}},
        {MarkRating, {true, true, 1}},    {MarkPass, {false, true, 0}},
        {MarkHeader, {false, true, 0}},   {UseNetMon, {false, true, 0}},
    };
    for (const auto& [option, expected] : options) {
        EXPECT_EQ(look(option), expected) << static_cast<int>(option);
    }
    const struct {
        PreferenceField field;
        QByteArray text;
        bool enabled;
    } fields[] = {
        {Field::FontSizeQuestion, "12", false},
        {Field::FontSizeAnswer, "-3", true},
        {Field::ProxyServer, "0.0.0.0", false},
        {Field::ProxyPort, "0", false},
        {Field::MarkHeaderText, Cp1251(u"Балл:"), false},
        {Field::Mark7, "55", true},
        {Field::Mark5, "100", true},
        {Field::MarkPass, "80", true},
        {Field::NetMonServer, "0.0.0.0", false},
        {Field::NetMonPort, "32980", false},
    };
    for (const auto& [field, text, enabled] : fields) {
        EXPECT_EQ(form_.field(field).text, text) << static_cast<int>(field);
        EXPECT_EQ(fieldEnabled(field), enabled) << static_cast<int>(field);
    }
    // While Mark is on, the clear buttons are enabled with their resting picture.
    EXPECT_TRUE(form_.clearButtonEnabled(Field::Mark1));
    EXPECT_EQ(form_.clearButtonPicture(Field::Mark1), QString("cross0.png"));
}

// After a click the pointer counts as over the box. The first click gives picture 3 and enables
// the box's fields; the second gives picture 2 and disables them. Each case therefore ends as it
// began and does not affect the next.
TEST_F(PreferenceFormTest, ClickedBoxShowsItsHoverPictureAndEnablesItsFields) {
    const struct {
        PreferenceOption box;
        QList<PreferenceField> enables;
    } cases[] = {
        {StaticQuestion, {Field::FontSizeQuestion}},
        {StaticAnswer, {Field::FontSizeAnswer}},
        {StaticDescription, {Field::FontSizeDescription}},
        {UseProxy, {Field::ProxyServer, Field::ProxyPort}},
        {UseNetMon, {Field::NetMonServer}},
    };
    for (const auto& [box, enables] : cases) {
        form_.click(box);
        EXPECT_EQ(look(box), (PreferenceOptionState{true, true, 3})) << static_cast<int>(box);
        for (const PreferenceField field : enables) {
            EXPECT_TRUE(fieldEnabled(field)) << static_cast<int>(field);
        }
        form_.click(box);
        EXPECT_EQ(look(box), (PreferenceOptionState{false, true, 2})) << static_cast<int>(box);
        for (const PreferenceField field : enables) {
            EXPECT_FALSE(fieldEnabled(field)) << static_cast<int>(field);
        }
    }
    // The monitor port is never editable, whatever the box says.
    form_.click(UseNetMon);
    EXPECT_FALSE(fieldEnabled(Field::NetMonPort));
}

// In the fallback state, PromptWrong is selected. Turning Prompt off disables both radios with
// picture 2 and keeps the selection; clicks and hovering on them then change nothing. Turning
// Prompt back on restores pictures 1 and 0.
TEST_F(PreferenceFormTest, PromptBoxLocksBothPromptRadios) {
    ASSERT_EQ(look(PromptWrong), (PreferenceOptionState{true, true, 1}));
    form_.click(Prompt);
    EXPECT_EQ(look(PromptWrong), (PreferenceOptionState{true, false, 2}));
    EXPECT_EQ(look(PromptAlways), (PreferenceOptionState{false, false, 2}));
    form_.click(PromptAlways);
    form_.pointerEntered(PromptAlways);
    EXPECT_EQ(look(PromptAlways), (PreferenceOptionState{false, false, 2}));
    form_.click(Prompt);
    EXPECT_EQ(look(PromptWrong), (PreferenceOptionState{true, true, 1}));
    EXPECT_EQ(look(PromptAlways), (PreferenceOptionState{false, true, 0}));
}

// With Mark off, the radios and the header box show picture 2 and every mark field and the header
// text are disabled. The clear buttons are disabled and show cross1. Turning Mark on again brings
// the earlier states back.
TEST_F(PreferenceFormTest, MarkBoxLocksTheWholeMarkBlock) {
    form_.click(Mark);
    for (const PreferenceOption option : {MarkRating, MarkPass, MarkHeader}) {
        EXPECT_FALSE(look(option).enabled) << static_cast<int>(option);
        EXPECT_EQ(look(option).picture, 2) << static_cast<int>(option);
    }
    for (const PreferenceField field : kMarkBlockFields) {
        EXPECT_FALSE(fieldEnabled(field)) << static_cast<int>(field);
    }
    EXPECT_FALSE(fieldEnabled(Field::MarkHeaderText));
    for (const PreferenceField field : kMarkFields) {
        EXPECT_FALSE(form_.clearButtonEnabled(field));
        EXPECT_EQ(form_.clearButtonPicture(field), QString("cross1.png"));
    }

    form_.click(Mark);
    EXPECT_EQ(look(MarkRating), (PreferenceOptionState{true, true, 1}));
    EXPECT_EQ(look(MarkPass), (PreferenceOptionState{false, true, 0}));
    EXPECT_EQ(look(MarkHeader), (PreferenceOptionState{true, true, 1}));
    for (const PreferenceField field : kMarkBlockFields) {
        EXPECT_TRUE(fieldEnabled(field)) << static_cast<int>(field);
    }
    EXPECT_EQ(form_.clearButtonPicture(Field::Mark7), QString("cross0.png"));
    EXPECT_TRUE(fieldEnabled(Field::MarkHeaderText));
}

// The header text is enabled only while both Mark and MarkHeader are on. Toggling Mark off and on
// leaves MarkHeader unchecked, so the text stays disabled until MarkHeader is clicked.
TEST_F(PreferenceFormTest, HeaderTextFollowsTheHeaderBoxOnlyWhileMarkIsOn) {
    form_.click(MarkHeader);
    EXPECT_FALSE(fieldEnabled(Field::MarkHeaderText));
    form_.click(Mark);
    form_.click(Mark);
    EXPECT_FALSE(fieldEnabled(Field::MarkHeaderText));
    EXPECT_EQ(look(MarkHeader), (PreferenceOptionState{false, true, 0}));
    form_.click(MarkHeader);
    EXPECT_TRUE(fieldEnabled(Field::MarkHeaderText));
}

// A prompt radio changes only the form until commit, but a mark-mode radio writes
// settings_.MarkRating at the click. While Mark is off, a MarkPass click is ignored and MarkRating
// stays set.
TEST_F(PreferenceFormTest, RadioClickSelectsItAndOnlyTheMarkModeIsWrittenAtOnce) {
    form_.click(PromptAlways);
    EXPECT_EQ(look(PromptAlways), (PreferenceOptionState{true, true, 3}));
    EXPECT_EQ(look(PromptWrong), (PreferenceOptionState{false, true, 0}));
    EXPECT_FALSE(settings_.PromptAlways);

    form_.click(MarkPass);
    EXPECT_EQ(look(MarkPass), (PreferenceOptionState{true, true, 3}));
    EXPECT_EQ(look(MarkRating), (PreferenceOptionState{false, true, 0}));
    EXPECT_FALSE(settings_.MarkRating);
    form_.click(MarkRating);
    EXPECT_TRUE(settings_.MarkRating);

    // Locked with the mark block, the radios cannot change the mode.
    form_.click(Mark);
    form_.click(MarkPass);
    EXPECT_TRUE(settings_.MarkRating);
    EXPECT_TRUE(look(MarkRating).checked);
}

// Hovering an enabled control adds 2 to its picture: unchecked 0 becomes 2 and checked 1 becomes
// 3, and leaving restores it. A disabled control stays at 2 when hovered.
TEST_F(PreferenceFormTest, HoverShowsTheMouseOverPictureOfEnabledControls) {
    const struct {
        PreferenceOption option;
        int entered;
        int left;
    } cases[] = {
        {NeedName, 2, 0},  // unchecked
        {SaveName, 3, 1},  // checked
        {PromptWrong, 3, 1},
        {PromptAlways, 2, 0},
    };
    for (const auto& [option, entered, left] : cases) {
        form_.pointerEntered(option);
        EXPECT_EQ(look(option).picture, entered) << static_cast<int>(option);
        form_.pointerLeft(option);
        EXPECT_EQ(look(option).picture, left) << static_cast<int>(option);
    }
    form_.click(Mark);
    form_.pointerEntered(MarkRating);
    EXPECT_EQ(look(MarkRating).picture, 2);
}

// Only the hovered clear button shows cross1. clearMark puts "0" into its own field alone, and
// does nothing while Mark is off.
TEST_F(PreferenceFormTest, ClearButtonsShowTheMouseAndPutZeroIntoTheirField) {
    form_.clearButtonEntered(Field::Mark4);
    EXPECT_EQ(form_.clearButtonPicture(Field::Mark4), QString("cross1.png"));
    EXPECT_EQ(form_.clearButtonPicture(Field::Mark5), QString("cross0.png"));
    form_.clearMark(Field::Mark4);
    EXPECT_EQ(form_.field(Field::Mark4).text, QByteArray("0"));
    EXPECT_EQ(form_.field(Field::Mark5).text, QByteArray("100"));
    form_.clearButtonLeft(Field::Mark4);
    EXPECT_EQ(form_.clearButtonPicture(Field::Mark4), QString("cross0.png"));

    form_.click(Mark);
    form_.clearMark(Field::Mark5);
    EXPECT_EQ(form_.field(Field::Mark5).text, QByteArray("100"));
    // Only the mark thresholds have clear buttons.
    EXPECT_FALSE(form_.clearButtonEnabled(Field::MarkPass));
}

// Each listed option is clicked once, which flips it from its fallback state; the expected values
// show the direction, such as ClassicList becoming true and SaveName becoming false. The typed
// texts show the conversion rules: " 9 " is trimmed to 9, "+5" gives 5, and 2147483647, the
// largest int, is accepted. TestType stays "verification" because the click turns
// DisableVerification off.
TEST_F(PreferenceFormTest, DoneCopiesEveryControlIntoTheSettings) {
    for (const PreferenceOption option : {ClassicList,
                                          NeedName,
                                          SaveName,
                                          DisableVerification,
                                          PromptAlways,
                                          Prompt,
                                          StaticQuestion,
                                          StaticAnswer,
                                          StaticDescription,
                                          CheckNewVersion,
                                          UseProxy,
                                          Result,
                                          Time,
                                          True,
                                          Progress,
                                          ResumeRun,
                                          RandomQuestion,
                                          RandomAnswer,
                                          NoShowText,
                                          NoShowFile,
                                          MarkHeader,
                                          Report,
                                          Log,
                                          UseNetMon}) {
        form_.click(option);
    }
    const struct {
        PreferenceField field;
        QByteArray text;
    } typed[] = {
        {Field::FontSizeQuestion, "14"},
        {Field::FontSizeAnswer, " 9 "},
        {Field::FontSizeDescription, "-1"},
        {Field::ProxyServer, "proxy.local"},
        {Field::ProxyPort, "3128"},
        {Field::Mark12, "99"},
        {Field::Mark1, "+5"},
        {Field::MarkPass, "2147483647"},
        {Field::NetMonServer, "10.0.0.7"},
    };
    for (const auto& [field, text] : typed) {
        form_.setText(field, text);
    }
    settings_.TestType = "verification";
    AppSettings expected = settings_;
    expected.ClassicList = true;
    expected.NeedName = true;
    expected.SaveName = false;
    expected.DisableVerification = false;
    expected.PromptAlways = true;
    expected.Prompt = false;
    expected.StaticQuestion = true;
    expected.StaticAnswer = true;
    expected.StaticDescription = true;
    expected.CheckNewVersion = false;
    expected.UseProxy = true;
    expected.Result = false;
    expected.Time = false;
    expected.True = false;
    expected.Progress = false;
    expected.ResumeRun = false;
    expected.RandomQuestion = true;
    expected.RandomAnswer = true;
    expected.NoShowText = true;
    expected.NoShowFile = true;
    expected.MarkHeader = false;
    expected.Report = false;
    expected.Log = false;
    expected.UseNetMon = true;
    expected.FontSizeQuestion = 14;
    expected.FontSizeAnswer = 9;
    expected.FontSizeDescription = -1;
    expected.ProxyServer = "proxy.local";
    expected.ProxyPort = 3128;
    expected.Mark12 = 99;
    expected.Mark1 = 5;
    expected.MarkPass = 2147483647;
    expected.NetMonServer = "10.0.0.7";

    // Every field not typed into keeps its loaded value, so settings_ must equal expected as a
    // whole.
    EXPECT_FALSE(form_.commit().has_value());
    EXPECT_EQ(settings_, expected);
}

// DisableVerification is checked in the fallback settings, and commit then turns TestType
// "verification" into "exam". Once it is unchecked, "verification" is kept.
TEST_F(PreferenceFormTest, ForbiddenVerificationForcesExamMode) {
    settings_.TestType = "verification";
    ASSERT_TRUE(form_.option(DisableVerification).checked);
    EXPECT_FALSE(form_.commit().has_value());
    EXPECT_EQ(settings_.TestType, QByteArray("exam"));

    settings_.TestType = "verification";
    form_.click(DisableVerification);
    EXPECT_FALSE(form_.commit().has_value());
    EXPECT_EQ(settings_.TestType, QByteArray("verification"));
}

// Each case uses a fresh form and settings. The boxes are clicked so the tested fields are
// enabled, and Log is clicked so that any partial write would make the settings differ from the
// fallbacks. Rejected texts include "2147483648", one past the int maximum, as well as hex,
// decimals, inner spaces and the empty string.
TEST_F(PreferenceFormTest, FieldThatIsNoWholeNumberStopsDoneBeforeAnythingIsWritten) {
    const struct {
        PreferenceField field;
        QByteArray text;
    } cases[] = {
        {Field::FontSizeQuestion, ""},
        {Field::FontSizeAnswer, "abc"},
        {Field::FontSizeDescription, "12.5"},
        {Field::ProxyPort, "2147483648"},
        {Field::Mark7, "1 0"},
        {Field::MarkPass, "0x10"},
    };
    for (const auto& [field, text] : cases) {
        AppSettings settings = FallbackSettings();
        PreferenceForm form(settings);
        form.click(StaticQuestion);
        form.click(StaticAnswer);
        form.click(StaticDescription);
        form.click(UseProxy);
        form.click(Log);
        form.setText(field, text);
        const std::optional<PreferenceConversionError> error = form.commit();
        ASSERT_TRUE(error.has_value()) << text.constData();
        EXPECT_EQ(error->field, field);
        EXPECT_EQ(error->message, "«" + QString::fromLatin1(text) + "» не является целым числом.");
        EXPECT_EQ(settings, FallbackSettings()) << text.constData();
    }
}

// Mark3 comes before MarkPass in form order, so its error is the one reported, even though
// MarkPass was set first.
TEST_F(PreferenceFormTest, DoneStopsAtTheFirstBadFieldInFormOrder) {
    form_.setText(Field::MarkPass, "x");
    form_.setText(Field::Mark3, "y");
    const std::optional<PreferenceConversionError> error = form_.commit();
    ASSERT_TRUE(error.has_value());
    EXPECT_EQ(error->field, Field::Mark3);
}

// setText on a disabled field is ignored. Text typed while a field was enabled survives its
// disabling and is still committed, for example FontSizeAnswer 16.
TEST_F(PreferenceFormTest, DisabledFieldsKeepTheirTextAndAreStillStored) {
    form_.setText(Field::NetMonPort, "80");
    form_.setText(Field::FontSizeQuestion, "20");
    EXPECT_EQ(form_.field(Field::NetMonPort).text, QByteArray("32980"));
    form_.click(StaticAnswer);
    form_.setText(Field::FontSizeAnswer, "16");
    form_.click(StaticAnswer);
    EXPECT_FALSE(form_.commit().has_value());
    EXPECT_EQ(settings_.NetMonPort, 32980);
    EXPECT_EQ(settings_.FontSizeQuestion, 12);
    EXPECT_EQ(settings_.FontSizeAnswer, 16);
}

TEST_F(PreferenceFormTest, EmptiedServerMeansNoServerAndTheHeaderMayBeEmpty) {
    form_.click(UseProxy);
    form_.click(UseNetMon);
    form_.setText(Field::ProxyServer, "");
    form_.setText(Field::NetMonServer, "");
    form_.setText(Field::MarkHeaderText, "");
    EXPECT_FALSE(form_.commit().has_value());
    EXPECT_EQ(settings_.ProxyServer, QByteArray("0.0.0.0"));
    EXPECT_EQ(settings_.NetMonServer, QByteArray("0.0.0.0"));
    EXPECT_EQ(settings_.MarkHeaderText, QByteArray());
}

// load restores the boxes, field texts and resting pictures from settings_. MarkRating was already
// written at the MarkPass click, so MarkPass stays checked.
TEST_F(PreferenceFormTest, LoadForgetsWhatWasNotCommitted) {
    form_.click(ClassicList);
    form_.click(MarkPass);
    form_.setText(Field::Mark1, "7");
    form_.pointerEntered(Result);
    form_.load();
    EXPECT_EQ(look(ClassicList), (PreferenceOptionState{false, true, 0}));
    EXPECT_EQ(look(Result), (PreferenceOptionState{true, true, 1}));
    EXPECT_EQ(form_.field(Field::Mark1).text, QByteArray("0"));
    // The mark mode was taken at the click and stays.
    EXPECT_TRUE(look(MarkPass).checked);
}

}  // namespace
}  // namespace quilmar
