// Draws the program's icon and its file types' icons at build time, as an icon theme folder:
//
//   icon-generator ICONS-FOLDER
//       writes ICONS-FOLDER/hicolor/<size>x<size>/<context>/<name>.png for every usual size and
//       ICONS-FOLDER/hicolor/scalable/<context>/<name>.svg.

#include "IconWriter.h"

#include <QGuiApplication>

#include <cstdio>

int main(int argc, char* argv[]) {
    using namespace quilmar::icongen;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    const QGuiApplication application(argc, argv);
    const QStringList arguments = QGuiApplication::arguments().mid(1);
    if (arguments.size() != 1) {
        std::fprintf(stderr, "usage: icon-generator ICONS-FOLDER\n");
        return 2;
    }
    for (const IconDesign& icon : Icons()) {
        QString error;
        if (!WriteIcon(icon, arguments.at(0), &error)) {
            std::fprintf(stderr, "icon-generator: %s\n", qPrintable(error));
            return 1;
        }
    }
    return 0;
}
