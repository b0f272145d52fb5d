#include "Commands.h"

#include <QCommandLineParser>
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

std::optional<int> parseOrAnswer(QCommandLineParser& parser, const QStringList& arguments) {
    if (!parser.parse(arguments)) {
        printError(parser.errorText());
        return 2;
    }
    if (parser.isSet(QStringLiteral("help"))) {
        std::fputs(qPrintable(parser.helpText()), stdout);
        return 0;
    }
    return std::nullopt;
}
