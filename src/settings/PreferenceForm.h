#pragma once

#include "settings/AppSettings.h"

#include <QByteArray>
#include <QString>

#include <array>
#include <optional>

namespace quilmar {

// What the preferences window decides: which of its options and fields can be used, what
// its pictures show, and what Done writes into the settings.

// The check boxes and radio buttons, tab by tab.
enum class PreferenceOption {
    ClassicList,
    NeedName,
    SaveName,
    DisableVerification,
    Prompt,
    PromptWrong,
    PromptAlways,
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
    Mark,
    MarkRating,
    MarkPass,
    MarkHeader,
    Report,
    Log,
    UseNetMon,
};
inline constexpr std::size_t kPreferenceOptionCount = 28;

// The text fields, in the order Done converts them.
enum class PreferenceField {
    FontSizeQuestion,
    FontSizeAnswer,
    FontSizeDescription,
    ProxyServer,
    ProxyPort,
    MarkHeaderText,
    Mark12,
    Mark11,
    Mark10,
    Mark9,
    Mark8,
    Mark7,
    Mark6,
    Mark5,
    Mark4,
    Mark3,
    Mark2,
    Mark1,
    MarkPass,
    NetMonServer,
    NetMonPort,
};
inline constexpr std::size_t kPreferenceFieldCount = 21;

// The mark fields from 12 down to 1; each has a clear button.
inline constexpr std::array<PreferenceField, 12> kMarkFields = {
    PreferenceField::Mark12, PreferenceField::Mark11, PreferenceField::Mark10,
    PreferenceField::Mark9,  PreferenceField::Mark8,  PreferenceField::Mark7,
    PreferenceField::Mark6,  PreferenceField::Mark5,  PreferenceField::Mark4,
    PreferenceField::Mark3,  PreferenceField::Mark2,  PreferenceField::Mark1,
};

// The prompt and mark-mode pairs; every other option is a check box.
bool IsPreferenceRadio(PreferenceOption which);

struct PreferenceOptionState {
    bool checked = false;  // a check box checked, a radio button selected
    bool enabled = true;
    int picture = 0;  // 0 to 3, the picture states of check boxes and radio buttons

    bool operator==(const PreferenceOptionState&) const = default;
};

struct PreferenceFieldState {
    QByteArray text;
    bool enabled = true;
};

// Done stops at the first field whose text is not a whole number.
struct PreferenceConversionError {
    PreferenceField field;
    QString message;
};

class PreferenceForm {
public:
    // The form over the settings it edits; it starts as load() leaves it.
    explicit PreferenceForm(AppSettings& settings);

    // Every option, field and clear button anew from the settings.
    void load();

    const PreferenceOptionState& option(PreferenceOption which) const;
    const PreferenceFieldState& field(PreferenceField which) const;
    bool clearButtonEnabled(PreferenceField markField) const;
    // "cross0.png" or "cross1.png".
    QString clearButtonPicture(PreferenceField markField) const;

    // A check box toggles, a radio button is selected and its partner unselected; then the
    // options and fields that depend on it follow. The mark mode is written into the settings
    // at once, so it holds even when the window is cancelled. Disabled options ignore clicks.
    void click(PreferenceOption which);
    void pointerEntered(PreferenceOption which);
    void pointerLeft(PreferenceOption which);

    // What the person typed. A disabled field cannot be typed into, so it keeps its text.
    void setText(PreferenceField which, const QByteArray& text);

    void clearButtonEntered(PreferenceField markField);
    void clearButtonLeft(PreferenceField markField);
    // Puts "0" into the mark field, which leaves that mark out of the marking.
    void clearMark(PreferenceField markField);

    // Copies every option and field into the settings; with verification mode forbidden the
    // testing mode becomes "exam". A field that is not a whole number stops it before
    // anything is written.
    std::optional<PreferenceConversionError> commit();

private:
    PreferenceOptionState& optionState(PreferenceOption which);
    bool isChecked(PreferenceOption which) const;
    bool optionAvailable(PreferenceOption which) const;
    bool fieldAvailable(PreferenceField which) const;
    void applyDependencies();

    AppSettings& settings_;
    std::array<PreferenceOptionState, kPreferenceOptionCount> options_;
    std::array<PreferenceFieldState, kPreferenceFieldCount> fields_;
    std::array<bool, kMarkFields.size()> clearHovered_{};
};

}  // namespace quilmar
