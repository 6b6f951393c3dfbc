#include "ToolCommands.h"

#include <QCoreApplication>

#include <iostream>

int main(int argc, char* argv[]) {
    const QCoreApplication application(argc, argv);
    QStringList arguments = QCoreApplication::arguments();
    arguments.removeFirst();
    return quilmar::RunTool(arguments, QCoreApplication::applicationDirPath(), std::cout,
                            std::cerr);
}
