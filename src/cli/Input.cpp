#include "Commands.h"

#include <QFile>
#include <QFileInfo>
#include <cstdio>

std::optional<QByteArray> readInput(const QString& path, QString& error) {
    QFile file;
    if (path == u"-") {
        if (!file.open(stdin, QIODevice::ReadOnly)) {
            error = QStringLiteral("cannot read standard input");
            return std::nullopt;
        }
    } else {
        if (QFileInfo(path).isDir()) {
            error = QStringLiteral("%1: is a directory").arg(path);
            return std::nullopt;
        }
        file.setFileName(path);
        if (!file.open(QIODevice::ReadOnly)) {
            error = QStringLiteral("%1: %2").arg(path, file.errorString());
            return std::nullopt;
        }
    }
    return file.readAll();
}

void printError(const QString& message) {
    std::fprintf(stderr, "morvalen-cli: %s\n", message.toLocal8Bit().constData());
}
