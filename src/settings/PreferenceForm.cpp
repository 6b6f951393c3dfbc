/*
 * Binds the preferences window's options and fields to AppSettings members through three constant
 * tables: check boxes, radio pairs and text fields. load(), click() and commit() walk these tables
 * instead of naming each setting. load() copies the settings into options_ and fields_ and works
 * out availability and pictures. The pointer handlers, clear-button handlers and setText change
 * only form state, and so does click(), except for a radio pair marked writesAtOnce. commit()
 * converts everything into a copy of the settings and assigns it only when every field converts.
 */
#include "settings/PreferenceForm.h"

#include "base/Cp1251.h"
#include "base/Text.h"
#include "settings/SkinOptions.h"

#include <algorithm>
#include <iterator>
#include <variant>

namespace quilmar {
namespace {

using enum PreferenceOption;

// The check box is checked exactly when the bound setting is true, both in load() and in commit().
struct CheckBoxBinding {
    PreferenceOption option;
    bool AppSettings::*setting;
};

// load() and commit() walk this table, so a new check box needs a row here as well as its enum
// value, or the count assertion below fails.
constexpr CheckBoxBinding kCheckBoxes[] = {
    {ClassicList, &AppSettings::ClassicList},
    {NeedName, &AppSettings::NeedName},
    {SaveName, &AppSettings::SaveName},
    {DisableVerification, &AppSettings::DisableVerification},
    {Prompt, &AppSettings::Prompt},
    {StaticQuestion, &AppSettings::StaticQuestion},
    {StaticAnswer, &AppSettings::StaticAnswer},
    {StaticDescription, &AppSettings::StaticDescription},
    {CheckNewVersion, &AppSettings::CheckNewVersion},
    {UseProxy, &AppSettings::UseProxy},
    {Result, &AppSettings::Result},
    {Time, &AppSettings::Time},
    {True, &AppSettings::True},
    {Progress, &AppSettings::Progress},
    {ResumeRun, &AppSettings::ResumeRun},
    {RandomQuestion, &AppSettings::RandomQuestion},
    {RandomAnswer, &AppSettings::RandomAnswer},
    {NoShowText, &AppSettings::NoShowText},
    {NoShowFile, &AppSettings::NoShowFile},
    {Mark, &AppSettings::Mark},
    {MarkHeader, &AppSettings::MarkHeader},
    {Report, &AppSettings::Report},
    {Log, &AppSettings::Log},
    {UseNetMon, &AppSettings::UseNetMon},
};

// Two radio buttons that choose one boolean setting between them.
struct RadioPair {
    // Selecting this option makes the setting true.
    PreferenceOption choosesTrue;
    PreferenceOption choosesFalse;
    bool AppSettings::*setting;
    // The mark mode takes effect at the click, not at Done.
    bool writesAtOnce;
};

// PromptAlways selected sets PromptAlways true, and PromptWrong selected sets it false; MarkRating
// and MarkPass choose MarkRating the same way.
constexpr RadioPair kRadioPairs[] = {
    {PromptAlways, PromptWrong, &AppSettings::PromptAlways, false},
    {MarkRating, MarkPass, &AppSettings::MarkRating, true},
};

// An address the settings store cannot keep empty: an empty stored string reads as a
// missing value and stops the next start, so an emptied field means "no server".
constexpr char kNoServerAddress[] = "0.0.0.0";

// The setting is either a number or text. With no emptyReplacement an emptied text field is stored
// empty.
struct FieldBinding {
    PreferenceField field;
    std::variant<qint32 AppSettings::*, QByteArray AppSettings::*> setting;
    const char* emptyReplacement = nullptr;
};

// Rows follow the PreferenceField order, as the assertion below checks, so the error Done reports
// is the first bad field in enum order.
constexpr FieldBinding kFields[] = {
    {PreferenceField::FontSizeQuestion, &AppSettings::FontSizeQuestion},
    {PreferenceField::FontSizeAnswer, &AppSettings::FontSizeAnswer},
    {PreferenceField::FontSizeDescription, &AppSettings::FontSizeDescription},
    {PreferenceField::ProxyServer, &AppSettings::ProxyServer, kNoServerAddress},
    {PreferenceField::ProxyPort, &AppSettings::ProxyPort},
    {PreferenceField::MarkHeaderText, &AppSettings::MarkHeaderText},
    {PreferenceField::Mark12, &AppSettings::Mark12},
    {PreferenceField::Mark11, &AppSettings::Mark11},
    {PreferenceField::Mark10, &AppSettings::Mark10},
    {PreferenceField::Mark9, &AppSettings::Mark9},
    {PreferenceField::Mark8, &AppSettings::Mark8},
    {PreferenceField::Mark7, &AppSettings::Mark7},
    {PreferenceField::Mark6, &AppSettings::Mark6},
    {PreferenceField::Mark5, &AppSettings::Mark5},
    {PreferenceField::Mark4, &AppSettings::Mark4},
    {PreferenceField::Mark3, &AppSettings::Mark3},
    {PreferenceField::Mark2, &AppSettings::Mark2},
    {PreferenceField::Mark1, &AppSettings::Mark1},
    {PreferenceField::MarkPass, &AppSettings::MarkPass},
    {PreferenceField::NetMonServer, &AppSettings::NetMonServer, kNoServerAddress},
    {PreferenceField::NetMonPort, &AppSettings::NetMonPort},
};

// Enum values start at 0 and run without gaps, so they index options_ and fields_ directly.
constexpr std::size_t index(PreferenceOption which) { return static_cast<std::size_t>(which); }
constexpr std::size_t index(PreferenceField which) { return static_cast<std::size_t>(which); }

// 24 check boxes plus two pairs of two radio buttons give the 28 options.
static_assert(std::size(kCheckBoxes) + 2 * std::size(kRadioPairs) == kPreferenceOptionCount);
static_assert(std::size(kFields) == kPreferenceFieldCount);
// Done converts in table order, and the form keeps the fields by their number.
static_assert(std::ranges::all_of(kFields, [](const FieldBinding& binding) {
    // Each row's position must equal its field's enum value.
    return index(binding.field) == static_cast<std::size_t>(&binding - kFields);
}));

// Gives 0 for Mark12 up to 11 for Mark1, the index into clearHovered_; a field that is not a mark
// gives nullopt.
std::optional<std::size_t> markIndex(PreferenceField field) {
    const auto* found = std::find(kMarkFields.begin(), kMarkFields.end(), field);
    if (found == kMarkFields.end()) {
        return std::nullopt;
    }
    return static_cast<std::size_t>(found - kMarkFields.begin());
}

// A null result means the option is a check box.
const RadioPair* radioPairOf(PreferenceOption option) {
    for (const RadioPair& pair : kRadioPairs) {
        if (pair.choosesTrue == option || pair.choosesFalse == option) {
            return &pair;
        }
    }
    return nullptr;
}

// A disabled option shows kPictureUncheckedHovered whether or not it is checked.
int restingPicture(const PreferenceOptionState& state) {
    if (!state.enabled) {
        return kPictureUncheckedHovered;
    }
    return state.checked ? kPictureChecked : kPictureUnchecked;
}

// The enabled state is ignored here; callers check it before using the hovered picture.
int hoveredPicture(const PreferenceOptionState& state) {
    return state.checked ? kPictureCheckedHovered : kPictureUncheckedHovered;
}

QString notWholeNumberMessage(const QByteArray& text) {
    return QStringLiteral("«%1» не является целым числом.").arg(FromCp1251(text));
}

// A number becomes decimal text, and a text setting is copied as it is.
QByteArray fieldText(const AppSettings& settings, const FieldBinding& binding) {
    return std::visit(
        [&settings](auto member) -> QByteArray {
            const auto& value = settings.*member;
            if constexpr (std::is_same_v<std::decay_t<decltype(value)>, qint32>) {
                return QByteArray::number(value);
            } else {
                return value;
            }
        },
        binding.setting);
}

// False when an integer field does not hold a whole number; blanks around it are allowed.
bool assignFieldText(AppSettings& settings, const FieldBinding& binding, const QByteArray& text) {
    return std::visit(
        [&settings, &binding, &text](auto member) -> bool {
            auto& value = settings.*member;
            if constexpr (std::is_same_v<std::decay_t<decltype(value)>, qint32>) {
                // The text is trimmed before parsing, so " 12 " gives 12 while "12a" fails. On
                // failure the old value stays, but commit() then discards the whole copy.
                const std::optional<qint32> number = ParseInt32(Trim(text));
                value = number.value_or(value);
                return number.has_value();
            } else {
                const bool replace = text.isEmpty() && binding.emptyReplacement != nullptr;
                value = replace ? QByteArray(binding.emptyReplacement) : text;
                return true;
            }
        },
        binding.setting);
}

}  // namespace

bool IsPreferenceRadio(PreferenceOption which) { return radioPairOf(which) != nullptr; }

PreferenceForm::PreferenceForm(AppSettings& settings) : settings_(settings) { load(); }

void PreferenceForm::load() {
    for (const CheckBoxBinding& box : kCheckBoxes) {
        optionState(box.option).checked = settings_.*box.setting;
    }
    // Both buttons of a pair come from one setting, so exactly one of them starts selected.
    for (const RadioPair& pair : kRadioPairs) {
        optionState(pair.choosesTrue).checked = settings_.*pair.setting;
        optionState(pair.choosesFalse).checked = !(settings_.*pair.setting);
    }
    // Availability reads the checked states, so this loop must follow the two that load them.
    for (std::size_t which = 0; which < options_.size(); ++which) {
        PreferenceOptionState& state = options_[which];
        state.enabled = optionAvailable(static_cast<PreferenceOption>(which));
        state.picture = restingPicture(state);
    }
    for (const FieldBinding& binding : kFields) {
        PreferenceFieldState& state = fields_[index(binding.field)];
        state.text = fieldText(settings_, binding);
        // Field availability also depends on the checked states loaded above.
        state.enabled = fieldAvailable(binding.field);
    }
    // Hover flags from an earlier showing would otherwise leave a clear button looking hovered.
    clearHovered_.fill(false);
}

const PreferenceOptionState& PreferenceForm::option(PreferenceOption which) const {
    return options_[index(which)];
}

PreferenceOptionState& PreferenceForm::optionState(PreferenceOption which) {
    return options_[index(which)];
}

const PreferenceFieldState& PreferenceForm::field(PreferenceField which) const {
    return fields_[index(which)];
}

bool PreferenceForm::isChecked(PreferenceOption which) const { return option(which).checked; }

bool PreferenceForm::optionAvailable(PreferenceOption which) const {
    switch (which) {
        case PromptWrong:
        case PromptAlways:
            // The two prompt modes can be chosen only while prompting is on.
            return isChecked(Prompt);
        case MarkRating:
        case MarkPass:
        case MarkHeader:
            // The mark mode and the header option depend on marking being on.
            return isChecked(Mark);
        default:
            return true;
    }
}

bool PreferenceForm::fieldAvailable(PreferenceField which) const {
    switch (which) {
        case PreferenceField::FontSizeQuestion:
            return isChecked(StaticQuestion);
        case PreferenceField::FontSizeAnswer:
            return isChecked(StaticAnswer);
        case PreferenceField::FontSizeDescription:
            return isChecked(StaticDescription);
        case PreferenceField::ProxyServer:
        case PreferenceField::ProxyPort:
            return isChecked(UseProxy);
        case PreferenceField::MarkHeaderText:
            // The header text also needs marking, since MarkHeader can stay checked while Mark is
            // off.
            return isChecked(Mark) && isChecked(MarkHeader);
        case PreferenceField::NetMonServer:
            return isChecked(UseNetMon);
        // The monitor server listens on its own fixed port.
        case PreferenceField::NetMonPort:
            return false;
        // Covers Mark12 to Mark1 and the MarkPass field.
        default:  // the mark thresholds and the pass percentage
            return isChecked(Mark);
    }
}

// Only the options whose availability changes take their resting picture: the one under the
// mouse keeps its own.
void PreferenceForm::applyDependencies() {
    for (std::size_t which = 0; which < options_.size(); ++which) {
        PreferenceOptionState& state = options_[which];
        const bool available = optionAvailable(static_cast<PreferenceOption>(which));
        // An unchanged option keeps its picture, which may be the hovered one.
        if (state.enabled != available) {
            state.enabled = available;
            state.picture = restingPicture(state);
        }
    }
    for (std::size_t which = 0; which < fields_.size(); ++which) {
        fields_[which].enabled = fieldAvailable(static_cast<PreferenceField>(which));
    }
    // Turning marking off disables every clear button. Without this reset, a flag left set would
    // show cross1.png on that button after Mark is checked again.
    if (!isChecked(Mark)) {
        clearHovered_.fill(false);
    }
}

void PreferenceForm::click(PreferenceOption which) {
    PreferenceOptionState& clicked = optionState(which);
    // A disabled option does nothing, so dependencies and pictures stay as they are.
    if (!clicked.enabled) {
        return;
    }
    if (const RadioPair* pair = radioPairOf(which)) {
        const PreferenceOption partner =
            which == pair->choosesTrue ? pair->choosesFalse : pair->choosesTrue;
        // Clicking an already selected radio button leaves it selected. The partner is not under
        // the mouse, so it gets its resting picture.
        clicked.checked = true;
        PreferenceOptionState& partnerState = optionState(partner);
        partnerState.checked = false;
        partnerState.picture = restingPicture(partnerState);
        if (pair->writesAtOnce) {
            // The mark mode is written straight into settings_, so Cancel keeps it; commit() later
            // writes the same value.
            settings_.*pair->setting = which == pair->choosesTrue;
        }
    } else {
        clicked.checked = !clicked.checked;
    }
    // The clicked option is under the mouse, so it takes the hovered picture last, over whatever
    // applyDependencies set.
    applyDependencies();
    clicked.picture = hoveredPicture(clicked);
}

void PreferenceForm::pointerEntered(PreferenceOption which) {
    PreferenceOptionState& entered = optionState(which);
    // A disabled option keeps its resting picture under the mouse.
    if (entered.enabled) {
        entered.picture = hoveredPicture(entered);
    }
}

void PreferenceForm::pointerLeft(PreferenceOption which) {
    PreferenceOptionState& left = optionState(which);
    // Leaving restores the resting picture whether the option is enabled or not.
    left.picture = restingPicture(left);
}

void PreferenceForm::setText(PreferenceField which, const QByteArray& text) {
    PreferenceFieldState& state = fields_[index(which)];
    // Text sent to a disabled field is dropped.
    if (state.enabled) {
        state.text = text;
    }
}

bool PreferenceForm::clearButtonEnabled(PreferenceField markField) const {
    // All twelve clear buttons follow the Mark option, and any field that is not a mark has no
    // button.
    return markIndex(markField).has_value() && isChecked(Mark);
}

QString PreferenceForm::clearButtonPicture(PreferenceField markField) const {
    const std::optional<std::size_t> mark = markIndex(markField);
    const bool hovered = mark && clearHovered_[*mark];
    // cross0.png shows only for an enabled button that is not hovered; a disabled or hovered
    // button shows cross1.png.
    return clearButtonEnabled(markField) && !hovered ? QStringLiteral("cross0.png")
                                                     : QStringLiteral("cross1.png");
}

void PreferenceForm::clearButtonEntered(PreferenceField markField) {
    const std::optional<std::size_t> mark = markIndex(markField);
    // A disabled button records no hover, so it never shows as hovered.
    if (mark && clearButtonEnabled(markField)) {
        clearHovered_[*mark] = true;
    }
}

void PreferenceForm::clearButtonLeft(PreferenceField markField) {
    // Leaving clears the flag even for a disabled button.
    if (const std::optional<std::size_t> mark = markIndex(markField)) {
        clearHovered_[*mark] = false;
    }
}

void PreferenceForm::clearMark(PreferenceField markField) {
    if (clearButtonEnabled(markField)) {
        // Only the form text changes; the settings take the "0" at commit().
        fields_[index(markField)].text = "0";
    }
}

std::optional<PreferenceConversionError> PreferenceForm::commit() {
    // Working on a copy means a conversion error leaves settings_ as it was, apart from a mark
    // mode already written by click().
    AppSettings updated = settings_;
    for (const CheckBoxBinding& box : kCheckBoxes) {
        updated.*box.setting = isChecked(box.option);
    }
    for (const RadioPair& pair : kRadioPairs) {
        // The setting comes from the choosesTrue button alone; load() and click() keep its partner
        // opposite.
        updated.*pair.setting = isChecked(pair.choosesTrue);
    }
    for (const FieldBinding& binding : kFields) {
        const QByteArray& text = field(binding.field).text;
        // The first field that fails stops the commit, and later fields are never converted.
        if (!assignFieldText(updated, binding, text)) {
            return PreferenceConversionError{binding.field, notWholeNumberMessage(text)};
        }
    }
    // Forbidding verification overrides whatever testing mode was stored.
    if (updated.DisableVerification) {
        updated.TestType = "exam";
    }
    // The settings change in one assignment, only after every field has converted.
    settings_ = updated;
    return std::nullopt;
}

}  // namespace quilmar
