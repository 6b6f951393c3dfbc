// The floor of the start-up benchmark: a Qt Widgets program that shows one window of the
// start window's size with one line of text, and nothing else.

#include "widgets/FirstPaintReport.h"

#include <QApplication>
#include <QLabel>
#include <QWidget>

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    quilmar::ReportFirstPaintWhenAsked();
    QWidget window;
    window.setWindowTitle(QStringLiteral("Bare window"));
    window.resize(337, 496);
    auto* label = new QLabel(QStringLiteral("Программа компьютерного тестирования"), &window);
    label->move(8, 8);
    window.show();
    return QApplication::exec();
}
