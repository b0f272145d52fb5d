#include "cli/Commands.h"
#include "cli/Progress.h"
#include "collection/TextFile.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>
#include <cstdio>

std::optional<QString> readInput(const QString& path, QString& error) {
    QString why, text;
    if (path == u"-") {
        QFile in;
        if (in.open(stdin, QIODevice::ReadOnly))
            text = readTextDevice(in, why);
        else
            why = QStringLiteral("cannot read standard input");
    } else {
        text = readTextFile(path, why);
    }
    if (why.isEmpty())
        return text;
    error = QStringLiteral("%1: %2").arg(path, why);
    return std::nullopt;
}

std::optional<QString> readBatchInput(const QString& path, bool& unreadable) {
    QString error;
    std::optional<QString> text = readInput(path, error);
    if (!text) {
        printError(error);
        unreadable = true;
    }
    return text;
}

void printError(const QString& message) {
    Progress::aside(stderr);
    std::fprintf(stderr, "morvalen-cli: %s\n", message.toLocal8Bit().constData());
}

QString helpOf(const QCommandLineParser& parser, const QString& usage) {
    // Qt names the program by the path it was started with; the usage line names the command.
    QString help = parser.helpText();
    const QString program = QCoreApplication::arguments().constFirst();
    const qsizetype at = help.indexOf(program);
    if (at >= 0)
        help.replace(at, program.size(), usage);
    return help;
}

std::optional<int> parseOrAnswer(QCommandLineParser& parser, const QStringList& arguments) {
    if (!parser.parse(arguments)) {
        printError(parser.errorText());
        return 2;
    }
    if (parser.isSet(QStringLiteral("help"))) {
        std::fputs(qPrintable(helpOf(parser, arguments.first())), stdout);
        return 0;
    }
    return std::nullopt;
}
