#include "Commands.h"

#include <QCoreApplication>
#include <cstdio>

namespace {
const char* const kUsage =
    "Usage: morvalen-cli COMMAND [OPTIONS] [FILE...]\n"
    "\n"
    "Retrieves the Sokoban level that a solution in LURD notation solves.\n"
    "\n"
    "Commands:\n"
    "  run    one solution, retrieved as the window retrieves it; prints every display\n"
    "         of the window as JSON\n"
    "  level  a batch of solutions, one per line; prints the levels as a collection\n"
    "\n"
    "Run 'morvalen-cli COMMAND --help' for the options of a command.\n";
}

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("morvalen-cli"));
    QCoreApplication::setApplicationVersion(QStringLiteral(MORVALEN_VERSION));
    QStringList arguments = QCoreApplication::arguments();
    const QString command = arguments.size() > 1 ? arguments[1] : QString();
    if (command == u"run" || command == u"level") {
        arguments.removeAt(1);
        arguments[0] += u' ' + command;
        return command == u"run" ? runCommand(arguments) : levelCommand(arguments);
    }
    if (command == u"--version" || command == u"-v") {
        std::printf("morvalen-cli %s\n", MORVALEN_VERSION);
        return 0;
    }
    if (command == u"--help" || command == u"-h") {
        std::fputs(kUsage, stdout);
        return 0;
    }
    if (!command.isEmpty())
        printError(QStringLiteral("unknown command '%1'").arg(command));
    std::fputs(kUsage, stderr);
    return 2;
}
