/*
 * Entry point of the command-line tool: it drops the program name from the arguments, finds the
 * program folder next to the executable and hands both to RunTool with the standard streams.
 */
#include "ToolCommands.h"

#include "base/ProgramFolder.h"

#include <QCoreApplication>

#include <iostream>

int main(int argc, char* argv[]) {
    const QCoreApplication application(argc, argv);
    QStringList arguments = QCoreApplication::arguments();
    arguments.removeFirst();
    const quilmar::ProgramFolder programFolder =
        quilmar::FindProgramFolder(QCoreApplication::applicationDirPath());
    if (!programFolder.error.isEmpty()) {
        // Carriage returns in the folder error become line breaks before printing.
        std::cerr << QString(programFolder.error).replace(u'\r', u'\n').toStdString() << '\n';
        return quilmar::kToolFailure;
    }
    return quilmar::RunTool(arguments, programFolder.path, std::cout, std::cerr);
}
