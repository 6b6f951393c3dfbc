// Runs widget tests on the offscreen platform, so they need no display, with the program's
// font and its controls' accessibility, as the program starts, and with the user's data
// folder (where testing runs keep their journals) in a temporary folder of the test program.

#include "widgets/AccessibleControl.h"
#include "widgets/Theme.h"

#include <QApplication>
#include <QTemporaryDir>

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    const QTemporaryDir dataHome;
    qputenv("XDG_DATA_HOME", dataHome.path().toLocal8Bit());
    const QApplication application(argc, argv);
    quilmar::UseProgramFont();
    quilmar::InstallAccessibleControls();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
