#pragma once

#include <QString>

namespace quilmar {

// The environment variable that names the program folder outright.
inline constexpr char kProgramHomeVariable[] = "QUILMAR_HOME";
// Where an installed program keeps its folder, shared by every user of the workstation.
inline constexpr char kSystemProgramFolder[] = "/var/lib/quilmar";
// The entry whose presence marks the executable's own folder as a program folder.
inline constexpr char kThemesFolderName[] = "Skins";

struct ProgramFolder {
    QString path;   // absolute; empty when error is set
    QString error;  // for the user: QUILMAR_HOME names no existing folder
};

// The one place that decides where Skins, Tests, Logs, the library cache and registry.reg
// live: the folder named by QUILMAR_HOME when it is set and not empty; otherwise the
// executable's folder when it holds Skins, so a build or copied folder keeps working on its
// own; otherwise the system folder an installed package sets up.
ProgramFolder FindProgramFolder(
    const QString& executableFolder,
    const QString& systemFolder = QString::fromLatin1(kSystemProgramFolder));

// The user's own folders, for what a shared program folder closed to the user cannot hold:
// the library cache, and the values the program writes while it is used. Empty when the system
// names no such folder.
QString PersonalCacheFolder();
QString PersonalConfigFolder();

// Whether the user may create, replace and remove files in the folder.
bool FolderIsWritable(const QString& folder);

}  // namespace quilmar
