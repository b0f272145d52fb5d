// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QElapsedTimer>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QThread>
#include <fcntl.h>
#include <pty.h>
#include <unistd.h>

// morvalen-cli with arguments, the bytes of `input` on its standard input, which is closed
// `holdInputMs` milliseconds after they are written.
struct CliResult {
    int status = -1;
    QString out;
    QString err;
};

inline void writeInput(QProcess& process, const QByteArray& input, int holdInputMs) {
    process.write(input);
    if (holdInputMs > 0) {
        process.waitForBytesWritten();
        QThread::msleep(holdInputMs);
    }
    process.closeWriteChannel();
}

inline CliResult runCli(const QStringList& arguments, const QByteArray& input = {},
                        int holdInputMs = 0) {
    QProcess process;
    process.start(QStringLiteral(MORVALEN_CLI), arguments);
    writeInput(process, input, holdInputMs);
    process.waitForFinished(60000);
    return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()),
            QString::fromUtf8(process.readAllStandardError())};
}

// morvalen-cli as runCli starts it, but with a terminal for its standard error: `err` is what
// it wrote there (the terminal turns each LF into CR LF).
inline CliResult runCliOnATerminal(const QStringList& arguments, const QByteArray& input = {},
                                   int holdInputMs = 0) {
    int terminal = -1, side = -1;
    if (openpty(&terminal, &side, nullptr, nullptr, nullptr) != 0)
        return {};
    fcntl(terminal, F_SETFL, O_NONBLOCK);
    QByteArray err;
    auto drain = [&] {
        char bytes[4096];
        for (ssize_t n; (n = read(terminal, bytes, sizeof bytes)) > 0;)
            err.append(bytes, n);
    };
    QProcess process;
    process.setChildProcessModifier([side] { dup2(side, STDERR_FILENO); });
    process.start(QStringLiteral(MORVALEN_CLI), arguments);
    // The input is held from the moment the program runs, not from its start being asked for.
    process.waitForStarted();
    writeInput(process, input, holdInputMs);
    // Read as it writes, so that a full terminal never holds it up.
    QElapsedTimer clock;
    clock.start();
    while (!process.waitForFinished(50) && process.state() != QProcess::NotRunning &&
           clock.elapsed() < 120000)
        drain();
    drain();
    close(terminal);
    close(side);
    return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()),
            QString::fromUtf8(err)};
}
