#pragma once

#include "widgets/PromptService.h"

namespace quilmar {

// The type list of every editor's open and save dialogs: text tests, then any file.
inline const QList<FileFilter>& TestFileFilters() {
    static const QList<FileFilter> filters = {
        {QStringLiteral("Файлы тестов (*.qlm)"), {QStringLiteral("*.qlm")}, QStringLiteral("qlm")},
        {QStringLiteral("Все файлы (*.*)"), {QStringLiteral("*")}, QString()},
    };
    return filters;
}

}  // namespace quilmar
