#pragma once

#include <QString>
#include <QStringList>

#include <ostream>

namespace quilmar {

enum ToolExitCode { kToolSuccess = 0, kToolFailure = 1, kToolUsageError = 2 };

// The authors' command-line companion. Every failure is one line on `err` and a non-zero
// result; programDir locates the default registry file.
int RunTool(const QStringList& arguments, const QString& programDir, std::ostream& out,
            std::ostream& err);

}  // namespace quilmar
