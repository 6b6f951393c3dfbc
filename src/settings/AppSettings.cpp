/*
 * Maps each registry value to an AppSettings field and converts between the field and its stored
 * text. SettingDescriptors holds one fixed, ordered table. SettingText formats a field and
 * AssignSettingText parses into it, both dispatching on the kind of member pointer the descriptor
 * holds. SettingLeadIn cuts a value's lead-in from one shared source text. FallbackSettings fills
 * a fresh AppSettings from the table's fallback texts. Nothing here reads or writes files.
 */
#include "settings/AppSettings.h"

#include "base/Cp1251.h"
#include "base/Text.h"

#include <algorithm>
#include <optional>

namespace quilmar {
namespace {

// Lead-ins are the first characters of this text; their content is never examined.
constexpr char kLeadInSource[] = "k7Rw2Zq9Lm4Xv8Tp";

// Returns nullopt for text that is neither word nor number, so the caller can keep the old value
// and report failure.
std::optional<bool> parseBoolean(const QByteArray& text) {
    if (EqualFolded(text, "true")) {
        return true;
    }
    if (EqualFolded(text, "false")) {
        return false;
    }
    // Any decimal number: zero is false, every other number true, however long.
    const qsizetype digitsStart = text.startsWith('-') || text.startsWith('+') ? 1 : 0;
    // The sign is dropped and never affects the result: "-5" and "+5" are both true.
    const QByteArray digits = text.mid(digitsStart);
    const bool isNumber =
        !digits.isEmpty() &&
        std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; });
    // An empty text, a lone sign, or anything with a non-digit such as "1.5" or " 1" lands here.
    if (!isNumber) {
        return std::nullopt;
    }
    // The digits are only scanned and never converted, so a number too long for any integer cannot
    // overflow. For example, "-007" is true and "+000" is false.
    return std::any_of(digits.begin(), digits.end(), [](char c) { return c != '0'; });
}
}  // namespace

const QList<SettingDescriptor>& SettingDescriptors() {
    // Built once on first call and shared afterwards. Only ResumeRun passes required = false;
    // every other entry takes the default true. Every leadInLength lies between 3 and 16, and 16
    // is the full length of kLeadInSource.
    static const QList<SettingDescriptor> descriptors = {
        {"Skin", 8, u"Default", &AppSettings::Skin},
        {"Result", 12, u"True", &AppSettings::Result},
        {"Time", 3, u"True", &AppSettings::Time},
        {"True", 6, u"True", &AppSettings::True},
        {"Report", 10, u"True", &AppSettings::Report},
        {"StaticQuestion", 7, u"False", &AppSettings::StaticQuestion},
        {"StaticAnswer", 3, u"False", &AppSettings::StaticAnswer},
        {"FontSizeQuestion", 7, u"12", &AppSettings::FontSizeQuestion},
        {"FontSizeAnswer", 6, u"12", &AppSettings::FontSizeAnswer},
        {"RandomQuestion", 8, u"False", &AppSettings::RandomQuestion},
        {"RandomAnswer", 16, u"False", &AppSettings::RandomAnswer},
        {"Mark", 8, u"True", &AppSettings::Mark},
        {"Mark5", 3, u"100", &AppSettings::Mark5},
        {"Mark4", 6, u"80", &AppSettings::Mark4},
        {"Mark3", 10, u"60", &AppSettings::Mark3},
        {"UserName", 7, u"<без имени>", &AppSettings::UserName},
        {"ListIndex", 3, u"0", &AppSettings::ListIndex},
        {"WordWrap", 7, u"False", &AppSettings::WordWrap},
        {"FontSizeTextEditor", 6, u"10", &AppSettings::FontSizeTextEditor},
        {"FontSizeAttach", 8, u"10", &AppSettings::FontSizeAttach},
        {"ClassicList", 16, u"False", &AppSettings::ClassicList},
        {"NeedName", 8, u"False", &AppSettings::NeedName},
        {"SaveName", 3, u"True", &AppSettings::SaveName},
        {"Progress", 6, u"True", &AppSettings::Progress},
        {"DisableVerification", 10, u"True", &AppSettings::DisableVerification},
        {"TestType", 7, u"exam", &AppSettings::TestType},
        {"Prompt", 3, u"True", &AppSettings::Prompt},
        {"CheckNewVersion", 7, u"True", &AppSettings::CheckNewVersion},
        {"UseProxy", 6, u"False", &AppSettings::UseProxy},
        {"ProxyServer", 8, u"0.0.0.0", &AppSettings::ProxyServer},
        {"ProxyPort", 16, u"0", &AppSettings::ProxyPort},
        {"PromptAlways", 8, u"False", &AppSettings::PromptAlways},
        {"StaticDescription", 3, u"False", &AppSettings::StaticDescription},
        {"FontSizeDescription", 6, u"12", &AppSettings::FontSizeDescription},
        {"NoShowText", 10, u"False", &AppSettings::NoShowText},
        {"NoShowFile", 7, u"False", &AppSettings::NoShowFile},
        {"MarkRating", 3, u"True", &AppSettings::MarkRating},
        {"MarkHeader", 7, u"True", &AppSettings::MarkHeader},
        {"MarkHeaderText", 6, u"Оценка:", &AppSettings::MarkHeaderText},
        {"Mark12", 8, u"0", &AppSettings::Mark12},
        {"Mark11", 16, u"0", &AppSettings::Mark11},
        {"Mark10", 8, u"0", &AppSettings::Mark10},
        {"Mark9", 3, u"0", &AppSettings::Mark9},
        {"Mark8", 6, u"0", &AppSettings::Mark8},
        {"Mark7", 10, u"0", &AppSettings::Mark7},
        {"Mark6", 7, u"0", &AppSettings::Mark6},
        {"Mark2", 3, u"0", &AppSettings::Mark2},
        {"Mark1", 7, u"0", &AppSettings::Mark1},
        {"MarkPass", 6, u"80", &AppSettings::MarkPass},
        {"Log", 8, u"True", &AppSettings::Log},
        {"UseNetMon", 16, u"False", &AppSettings::UseNetMon},
        {"NetMonServer", 8, u"0.0.0.0", &AppSettings::NetMonServer},
        {"NetMonPort", 3, u"32980", &AppSettings::NetMonPort},
        {"ResumeRun", 8, u"True", &AppSettings::ResumeRun, false},
    };
    // Entry order is the read and write order, so inserting an entry in the middle shifts the
    // position of every value after it.
    return descriptors;
}

QByteArray SettingText(const AppSettings& settings, const SettingDescriptor& descriptor) {
    return std::visit(
        [&settings](auto member) -> QByteArray {
            // member is one of the three member-pointer types of SettingField, and the branch
            // below is chosen at compile time from the field's type.
            const auto& value = settings.*member;
            using Value = std::decay_t<decltype(value)>;
            if constexpr (std::is_same_v<Value, bool>) {
                // Written capitalised, the same form the fallback texts use.
                return value ? "True" : "False";
            } else if constexpr (std::is_same_v<Value, qint32>) {
                return QByteArray::number(value);
            } else {
                return value;
            }
        },
        descriptor.field);
}

// The bool and qint32 branches assign value_or(value), so a text that fails to parse writes the
// field's current value back unchanged.
bool AssignSettingText(AppSettings& settings, const SettingDescriptor& descriptor,
                       const QByteArray& text) {
    return std::visit(
        [&settings, &text](auto member) -> bool {
            auto& value = settings.*member;
            using Value = std::decay_t<decltype(value)>;
            if constexpr (std::is_same_v<Value, bool>) {
                const std::optional<bool> parsed = parseBoolean(text);
                value = parsed.value_or(value);
                return parsed.has_value();
            } else if constexpr (std::is_same_v<Value, qint32>) {
                // ParseInt32 decides which texts count as 32-bit numbers; nullopt leaves the field
                // as it was.
                const std::optional<qint32> parsed = ParseInt32(text);
                value = parsed.value_or(value);
                return parsed.has_value();
            } else {
                // Byte fields take any text, including an empty one, so this branch never fails.
                value = text;
                return true;
            }
        },
        descriptor.field);
}

QByteArray SettingLeadIn(const SettingDescriptor& descriptor) {
    // left() yields the first leadInLength characters. A length of 3 gives the first three
    // characters, and 16 gives the whole source.
    return QByteArray(kLeadInSource).left(descriptor.leadInLength);
}

AppSettings FallbackSettings() {
    // The loop starts from the zero state that AppSettings declares.
    AppSettings settings;
    for (const SettingDescriptor& descriptor : SettingDescriptors()) {
        // The result of the conversion is ignored. A fallback that failed to convert would leave
        // its field at zero. Each UTF-16 fallback is converted to Windows-1251 first, so the
        // stored text and the fallback go through the same parsing.
        AssignSettingText(settings, descriptor, Cp1251(descriptor.fallback));
    }
    return settings;
}

}  // namespace quilmar
