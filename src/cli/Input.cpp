#include "cli/Commands.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <cstdio>

std::optional<QByteArray> readInput(const QString& path, QString& error) {
    QFile file;
    if (!openInput(path, file, error))
        return std::nullopt;
    return file.readAll();
}

bool openInput(const QString& path, QFile& file, QString& error) {
    if (path == u"-") {
        if (!file.open(stdin, QIODevice::ReadOnly)) {
            error = QStringLiteral("cannot read standard input");
            return false;
        }
    } else {
        if (QFileInfo(path).isDir()) {
            error = QStringLiteral("%1: is a directory").arg(path);
            return false;
        }
        file.setFileName(path);
        if (!file.open(QIODevice::ReadOnly)) {
            error = QStringLiteral("%1: %2").arg(path, file.errorString());
            return false;
        }
    }
    return true;
}

void printError(const QString& message) {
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

bool openInputOrSay(const QString& path, QFile& file) {
    QString error;
    if (openInput(path, file, error))
        return true;
    printError(error);
    return false;
}
