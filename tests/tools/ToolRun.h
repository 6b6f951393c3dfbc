/*
 * Runs quilmar-tool in the same process, with its output and error streams captured into strings,
 * so a test can check the exit code and both texts together.
 */
#pragma once

#include "ToolCommands.h"

#include <QStringList>

#include <sstream>
#include <string>

namespace quilmar::test {

// What one call of quilmar-tool answered.
struct ToolRun {
    int exitCode;
    std::string out;
    std::string err;
};

inline ToolRun RunToolCapturing(const QStringList& arguments, const QString& programDir) {
    std::ostringstream out;
    std::ostringstream err;
    const int exitCode = RunTool(arguments, programDir, out, err);
    return {exitCode, out.str(), err.str()};
}

}  // namespace quilmar::test
