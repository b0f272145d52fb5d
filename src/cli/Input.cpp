// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/Commands.h"
#include "cli/Progress.h"
#include "core/TextRoutines.h"
#include "core/WorkPool.h"
#include "formats/TextFile.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>
#include <cstdio>

// Reads the inputs of the commands, words their error messages and answers the options they share.
// The two readers print nothing: they return an empty optional and leave "PATH: reason" in
// `error`, for the caller to print or gather. jobsOf and parseOrAnswer work the other way round:
// an empty optional means go on, and a value is the exit status to end with at once. Wrong uses of
// a command end in usageError, which prints the line and supplies that status.
std::optional<QByteArray> readInputBytes(const QString& path, QString& error) {
    QString why;
    QByteArray bytes;
    if (path == u"-") {
        // Opened on the existing stream, so closing this QFile leaves stdin itself open.
        QFile in;
        if (in.open(stdin, QIODevice::ReadOnly))
            bytes = readTextDeviceBytes(in, why);
        else
            why = QStringLiteral("cannot read standard input");
    } else {
        bytes = readTextBytes(path, why);
    }
    // Success is told by the empty reason, not by the size: an empty file gives an empty array,
    // not nullopt.
    if (why.isEmpty())
        return bytes;
    // Both values go into one arg() call, so a "%2" inside a file name is kept as it is and not
    // filled with the reason.
    error = QStringLiteral("%1: %2").arg(path, why);
    return std::nullopt;
}

std::optional<QString> readInput(const QString& path, QString& error) {
    const std::optional<QByteArray> bytes = readInputBytes(path, error);
    // `error` already names the path here, so it is passed on unchanged.
    if (!bytes)
        return std::nullopt;
    QString why;
    QString text = decodeText(*bytes, &why);
    if (why.isEmpty())
        return text;
    error = QStringLiteral("%1: %2").arg(path, why);
    return std::nullopt;
}

QByteArray errorLine(const QString& message) {
    return "morvalen-cli: " + printableLine(message).toLocal8Bit() + '\n';
}

void printError(const QString& message) {
    Progress::write(stderr, errorLine(message));
}

QCommandLineOption jobsOption() {
    return QCommandLineOption(
        {QStringLiteral("j"), QStringLiteral("jobs")},
        QStringLiteral("Spread the work over N threads, 1 to %1 (default: one for each of the "
                       "machine's processors). The output is the same whatever N.")
            .arg(MaxJobs),
        QStringLiteral("N"));
}

std::optional<int> jobsOf(const QCommandLineParser& parser, const QCommandLineOption& option,
                          const QString& command, int& jobs) {
    jobs = WorkPool::machineThreads();
    if (!parser.isSet(option))
        return std::nullopt;
    bool number = false;
    // toInt() gives 0 for text such as "abc" or "2.5". On a refusal `jobs` keeps the bad value, so
    // the caller must return and not use it.
    jobs = parser.value(option).toInt(&number);
    if (number && jobs >= 1 && jobs <= MaxJobs)
        return std::nullopt;
    return usageError(command, QStringLiteral("--jobs: '%1' is not a whole number from 1 to %2")
                                   .arg(parser.value(option), QString::number(MaxJobs)));
}

QString helpOf(const QCommandLineParser& parser, const QString& usage) {
    // Qt names the program by the path it was started with; the usage line names the command.
    QString help = parser.helpText();
    const QString program = QCoreApplication::arguments().constFirst();
    const qsizetype at = help.indexOf(program);
    // Only the first occurrence, the one in the usage line, is replaced; when the program's name
    // is not found the help stays as Qt made it.
    if (at >= 0)
        help.replace(at, program.size(), usage);
    return help;
}

int usageError(const QString& command, const QString& what) {
    // Needed because the line below goes out through fprintf and not through Progress::write().
    Progress::aside(stderr);
    const QByteArray name = printableLine(command).toLocal8Bit();
    std::fprintf(stderr, "%s: %s; see '%s --help'\n", name.constData(),
                 printableLine(what).toLocal8Bit().constData(), name.constData());
    return 2;
}

namespace {
QString parseError(const QCommandLineParser& parser) {
    // Unknown options come first, and only the first of them is named.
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
    // parse() reports failure to us, where process() would print and exit by itself.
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
        // values() gathers what was given under either name of an option, so "-j 2 --jobs 4" has
        // two values and is refused as "-j". A flag has no values, so "--quiet --quiet" passes.
        if (parser.values(name).size() > 1)
            return usageError(command,
                              (name.size() == 1 ? QStringLiteral("-") : QStringLiteral("--")) +
                                  name + QStringLiteral(" is given more than once"));
    }
    return std::nullopt;
}
