#pragma once

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QStringList>

// morvalen-cli with arguments, the bytes of `input` on its standard input.
struct CliResult {
    int status = -1;
    QString out;
    QString err;
};

inline CliResult runCli(const QStringList& arguments, const QByteArray& input = {}) {
    QProcess process;
    process.start(QStringLiteral(MORVALEN_CLI), arguments);
    process.write(input);
    process.closeWriteChannel();
    process.waitForFinished(60000);
    return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()),
            QString::fromUtf8(process.readAllStandardError())};
}
