// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/Commands.h"
#include "cli/Progress.h"
#include "core/TextRoutines.h"
#include "formats/TextFile.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>
#include <cstdio>

namespace {
// The bytes of a file, or of standard input for "-", within the rules of a text file; nothing
// when they are refused, with "PATH: reason" in `error`.
std::optional<QByteArray> readInputBytes(const QString& path, QString& error) {
    QString why;
    QByteArray bytes;
    if (path == u"-") {
        QFile in;
        if (in.open(stdin, QIODevice::ReadOnly))
            bytes = readTextDeviceBytes(in, why);
        else
            why = QStringLiteral("cannot read standard input");
    } else {
        bytes = readTextBytes(path, why);
    }
    if (why.isEmpty())
        return bytes;
    error = QStringLiteral("%1: %2").arg(path, why);
    return std::nullopt;
}
} // namespace

std::optional<QString> readInput(const QString& path, QString& error) {
    const std::optional<QByteArray> bytes = readInputBytes(path, error);
    if (!bytes)
        return std::nullopt;
    QString why;
    QString text = decodeText(*bytes, &why);
    if (why.isEmpty())
        return text;
    error = QStringLiteral("%1: %2").arg(path, why);
    return std::nullopt;
}

std::optional<QByteArray> readBatchBytes(const QString& path, bool& unreadable) {
    QString error;
    std::optional<QByteArray> bytes = readInputBytes(path, error);
    if (!bytes) {
        printError(error);
        unreadable = true;
    }
    return bytes;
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
    std::fprintf(stderr, "morvalen-cli: %s\n", printableLine(message).toLocal8Bit().constData());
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

int usageError(const QString& command, const QString& what) {
    Progress::aside(stderr);
    const QByteArray name = printableLine(command).toLocal8Bit();
    std::fprintf(stderr, "%s: %s; see '%s --help'\n", name.constData(),
                 printableLine(what).toLocal8Bit().constData(), name.constData());
    return 2;
}

namespace {
QString parseError(const QCommandLineParser& parser) {
    if (const QStringList unknown = parser.unknownOptionNames(); !unknown.isEmpty())
        return QStringLiteral("unknown option '%1'").arg(unknown.first());
    // Qt's own sentence ("Missing value after '--png'."), worded as the other messages are.
    QString text = parser.errorText();
    if (text.endsWith(u'.'))
        text.chop(1);
    if (!text.isEmpty())
        text[0] = text[0].toLower();
    return text;
}
} // namespace

std::optional<int> parseOrAnswer(QCommandLineParser& parser, const QStringList& arguments,
                                 const QStringList& repeatable) {
    const QString& command = arguments.first();
    if (!parser.parse(arguments))
        return usageError(command, parseError(parser));
    // Qt offers --help-all beside --help; these commands have no other options to show.
    if (parser.isSet(QStringLiteral("help")) || parser.isSet(QStringLiteral("help-all"))) {
        std::fputs(qPrintable(helpOf(parser, command)), stdout);
        return 0;
    }
    QStringList seen;
    for (const QString& name : parser.optionNames()) {
        if (seen.contains(name) || repeatable.contains(name))
            continue;
        seen << name;
        if (parser.values(name).size() > 1)
            return usageError(command,
                              (name.size() == 1 ? QStringLiteral("-") : QStringLiteral("--")) +
                                  name + QStringLiteral(" is given more than once"));
    }
    return std::nullopt;
}
