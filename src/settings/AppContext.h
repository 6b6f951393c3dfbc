#pragma once

#include "base/ProgramInfo.h"
#include "content/RecordContainer.h"
#include "content/TestLoader.h"
#include "content/TestSlot.h"
#include "settings/AppSettings.h"
#include "settings/RegistryFile.h"

#include <QString>

#include <array>

namespace quilmar {

// The state the whole program shares, created once by main() and handed to every window.
struct AppContext {
    explicit AppContext(QString exeDir)
        : ExeDir(std::move(exeDir)),
          registry(RegistryFilePath(ExeDir)),
          personalRegistry(PersonalRegistryFilePath()) {}

    QString ExeDir;
    QString ProgramTitle = QString::fromLatin1(kProgramTitle);
    QString ProgramVersion = QString::fromLatin1(kProgramVersion);
    QString CurrentTestPath;
    QString CurrentTestDir;
    bool EditorAccessGranted = false;
    bool LibraryFresh = false;
    bool UpdateChecked = false;

    AppSettings settings;
    RegistryFile registry;
    // The user's own values written during use, when the shared file cannot take them.
    RegistryFile personalRegistry;

    std::array<TestSlot, 3> testSlots;
    RecordContainer container;
    LoadedFileKind loadedFileKind = LoadedFileKind::None;
};

}  // namespace quilmar
