#pragma once

#include "settings/AppSettings.h"

#include <QByteArray>

namespace quilmar::test {

// What the writer child and the test that kills it both need to know: the contents the
// child writes, so that the test can tell a complete file from anything else.

inline constexpr char kWriteFileMode[] = "file";
inline constexpr char kWriteSettingsMode[] = "settings";
inline constexpr char kWriterReady[] = "ready\n";

// Several megabytes, so that a kill often lands in the middle of a write; every generation
// has its own length and filling, so a mix of two is never mistaken for one of them.
inline QByteArray LargeContent(int generation) {
    constexpr int kBaseSize = 4 * 1024 * 1024;
    const int size = kBaseSize + generation * 4099;
    QByteArray content(size, char('a' + generation % 26));
    content.replace(0, 16, QByteArray::number(generation).rightJustified(16, '0'));
    return content;
}

// Two sets of all the settings that differ in many values, written alternately.
inline AppSettings SettingsGeneration(int generation) {
    AppSettings settings;
    const bool odd = generation % 2 != 0;
    settings.Skin = odd ? "Classic" : "Default";
    settings.Result = odd;
    settings.Report = !odd;
    settings.Mark5 = odd ? 90 : 85;
    settings.Mark4 = odd ? 70 : 65;
    settings.Mark3 = odd ? 50 : 45;
    settings.SaveName = true;
    settings.UserName = odd ? QByteArray("Ivanov") : QByteArray("Petrov");
    settings.FontSizeQuestion = odd ? 12 : 14;
    return settings;
}

}  // namespace quilmar::test
