// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/Commands.h"
#include "core/FilePath.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <cstdio>

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("morvalen-cli"));
    QCoreApplication::setApplicationVersion(QStringLiteral(MORVALEN_VERSION));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Retrieves the Sokoban level that a solution in LURD notation solves.\n\n"
        "Commands:\n"
        "  run    one solution, retrieved as the window retrieves it; prints every display\n"
        "         of the window as JSON\n"
        "  level  a batch of solutions, one per line or from a SOK/XSB collection; prints\n"
        "         the levels as a collection\n"
        "  check  the solutions of SOK/XSB collections: does each solve its level, and does\n"
        "         the level retrieved from it agree with the stored board\n"
        "  find   the levels of a library of collections that solutions solve, turned or\n"
        "         mirrored too\n"
        "  attach solutions filed into the collections of a library, each under the levels\n"
        "         it solves, written to another folder\n\n"
        "Run 'morvalen-cli COMMAND --help' for the options of a command."));
    parser.addHelpOption();
    parser.addVersionOption();
    parser.addPositionalArgument(QStringLiteral("command"),
                                 QStringLiteral("run, level, check, find or attach"),
                                 QStringLiteral("COMMAND [OPTIONS] [FILE...]"));
    // Everything after the command belongs to the command.
    parser.setOptionsAfterPositionalArgumentsMode(QCommandLineParser::ParseAsPositionalArguments);
    // Read as paths are (core/FilePath.h), not as Qt reads them: a file name that is no UTF-8
    // keeps its bytes and names its file.
#ifdef Q_OS_UNIX
    QStringList arguments{QStringLiteral("morvalen-cli")};
    for (int i = 1; i < argc; ++i)
        arguments << pathFromBytes(argv[i]);
#else
    QStringList arguments = QCoreApplication::arguments();
    arguments.first() = QStringLiteral("morvalen-cli");
#endif
    if (const auto done = parseOrAnswer(parser, arguments))
        return *done;
    if (parser.isSet(QStringLiteral("version"))) {
        std::printf("morvalen-cli %s\n", MORVALEN_VERSION);
        return 0;
    }
    QStringList rest = parser.positionalArguments();
    const QString command = rest.isEmpty() ? QString() : rest.takeFirst();
    rest.prepend(QStringLiteral("morvalen-cli ") + command);
    if (command == u"run")
        return runCommand(rest);
    if (command == u"level")
        return levelCommand(rest);
    if (command == u"check")
        return checkCommand(rest);
    if (command == u"find")
        return findCommand(rest);
    if (command == u"attach")
        return attachCommand(rest);
    if (command.isEmpty())
        printError(QStringLiteral("a command is missing"));
    else
        printError(QStringLiteral("unknown command '%1'").arg(command));
    std::fputs(qPrintable(helpOf(parser, QStringLiteral("morvalen-cli"))), stderr);
    return 2;
}
