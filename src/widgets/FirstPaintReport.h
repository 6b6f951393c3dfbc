#pragma once

namespace quilmar {

// The environment variable that asks a program to report its first painted window.
inline constexpr char kReportFirstPaintVariable[] = "QUILMAR_REPORT_FIRST_PAINT";
// The line written to standard output once the first window is on the screen.
inline constexpr char kFirstPaintLine[] = "first-paint";

// When the variable is set, writes the line once the first window has been painted and put
// on the screen, so that start-up can be timed from outside the process. Otherwise does
// nothing. Call after the application object exists.
void ReportFirstPaintWhenAsked();

}  // namespace quilmar
