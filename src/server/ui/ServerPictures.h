#pragma once

#include <QIcon>
#include <QPixmap>

namespace quilmar {

// The Server's pictures are drawn by the program itself; it has no theme.
QIcon SaveReportIcon();
QIcon PrintReportIcon();
QIcon ClearReportIcon();
QIcon CloseProgramIcon();

// The receive indicator, 17 x 17: a dark lamp while idle, a lit one while messages arrive.
QPixmap IdleStatePicture();
QPixmap ReceivingStatePicture();

}  // namespace quilmar
