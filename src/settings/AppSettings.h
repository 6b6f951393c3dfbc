#pragma once

#include <QByteArray>
#include <QList>

#include <variant>

namespace quilmar {

// Every program setting, one field per registry value and named after it. A field that was
// never read keeps its zero state (false, 0, empty).
struct AppSettings {
    QByteArray Skin;
    bool Result = false;
    bool Time = false;
    bool True = false;
    bool Report = false;
    bool StaticQuestion = false;
    bool StaticAnswer = false;
    qint32 FontSizeQuestion = 0;
    qint32 FontSizeAnswer = 0;
    bool RandomQuestion = false;
    bool RandomAnswer = false;
    bool Mark = false;
    qint32 Mark5 = 0;
    qint32 Mark4 = 0;
    qint32 Mark3 = 0;
    QByteArray UserName;
    qint32 ListIndex = 0;
    bool WordWrap = false;
    qint32 FontSizeTextEditor = 0;
    qint32 FontSizeAttach = 0;
    bool ClassicList = false;
    bool NeedName = false;
    bool SaveName = false;
    bool Progress = false;
    bool DisableVerification = false;
    QByteArray TestType;
    bool Prompt = false;
    bool CheckNewVersion = false;
    bool UseProxy = false;
    QByteArray ProxyServer;
    qint32 ProxyPort = 0;
    bool PromptAlways = false;
    bool StaticDescription = false;
    qint32 FontSizeDescription = 0;
    bool NoShowText = false;
    bool NoShowFile = false;
    bool MarkRating = false;
    bool MarkHeader = false;
    QByteArray MarkHeaderText;
    qint32 Mark12 = 0;
    qint32 Mark11 = 0;
    qint32 Mark10 = 0;
    qint32 Mark9 = 0;
    qint32 Mark8 = 0;
    qint32 Mark7 = 0;
    qint32 Mark6 = 0;
    qint32 Mark2 = 0;
    qint32 Mark1 = 0;
    qint32 MarkPass = 0;
    bool Log = false;
    bool UseNetMon = false;
    QByteArray NetMonServer;
    qint32 NetMonPort = 0;
    bool ResumeRun = false;

    // The access password or one of the two markers below; read at start-up, written
    // only by the password windows.
    QByteArray Password;

    bool operator==(const AppSettings&) const = default;
};

// Password markers: no password is set, and no password has been chosen yet.
inline constexpr char kPasswordOffMarker[] = "<//vexril\\\\>";
inline constexpr char kFirstRunMarker[] = "<//quzet\\\\>";

inline constexpr char kPasswordValueName[] = "Password";

// The user name of a test taker who gave none.
inline constexpr char16_t kNoUserName[] = u"<без имени>";

using SettingField =
    std::variant<bool AppSettings::*, qint32 AppSettings::*, QByteArray AppSettings::*>;

// One registry value: its name, the length of the fixed lead-in stored before its text,
// the value the reader would assign when it is missing, and its field. A value added after
// the first 53 is not required: settings written before it existed lack it, and the program
// must still start with them, so a missing one silently takes its fallback.
struct SettingDescriptor {
    const char* name;
    int leadInLength;
    const char16_t* fallback;
    SettingField field;
    bool required = true;
};

// The 53 required values, then the later ones, in the order in which they are read and
// written.
const QList<SettingDescriptor>& SettingDescriptors();

// The stored text of a field: "True"/"False", a decimal number, or the string itself.
QByteArray SettingText(const AppSettings& settings, const SettingDescriptor& descriptor);

// Converts a stored text into the field; false (field unchanged) when it does not convert.
bool AssignSettingText(AppSettings& settings, const SettingDescriptor& descriptor,
                       const QByteArray& text);

// The fixed characters stored in front of a value's text.
QByteArray SettingLeadIn(const SettingDescriptor& descriptor);

// Every field at the value the reader assigns when it is missing.
AppSettings FallbackSettings();

}  // namespace quilmar
