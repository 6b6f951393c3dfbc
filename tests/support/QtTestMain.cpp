// Runs widget tests on the offscreen platform, so they need no display, with the program's
// font and its controls' accessibility, as the program starts.

#include "widgets/AccessibleControl.h"
#include "widgets/Theme.h"

#include <QApplication>

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    const QApplication application(argc, argv);
    quilmar::UseProgramFont();
    quilmar::InstallAccessibleControls();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
