// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "formats/Collection.h"
#include "formats/SokReader.h"

#include <QString>
#include <QStringList>
#include <optional>

// The commands of morvalen-cli; each returns the process's exit status.
int runCommand(const QStringList& arguments);
int levelCommand(const QStringList& arguments);
int checkCommand(const QStringList& arguments);
int findCommand(const QStringList& arguments);
int attachCommand(const QStringList& arguments);

// The text of a file, or of standard input for "-", read as every text file is read
// (collection/TextFile.h); nothing when it is refused, with "PATH: reason" in `error`.
std::optional<QString> readInput(const QString& path, QString& error);
// The bytes of such an input, not yet decoded (formats/TextFile.h), for a reader of bytes.
std::optional<QByteArray> readInputBytes(const QString& path, QString& error);

// "morvalen-cli: MESSAGE", its control characters escaped, on standard error; errorLine() is
// that line's bytes.
void printError(const QString& message);
QByteArray errorLine(const QString& message);

// Parses a command's arguments; an exit status when that is all there is to do (a bad
// option, or --help or --help-all answered). An option given more than once with a value is
// refused, but for those named in `repeatable`.
class QCommandLineParser;
std::optional<int> parseOrAnswer(QCommandLineParser& parser, const QStringList& arguments,
                                 const QStringList& repeatable = {});

// Says a wrong use of a command, "COMMAND: what; see 'COMMAND --help'", on standard error, and
// gives its exit status, 2. `command` is how the user named it ("morvalen-cli check").
int usageError(const QString& command, const QString& what);

// -j N, --jobs N: the threads a batch command spreads its work over.
class QCommandLineOption;
QCommandLineOption jobsOption();
// The threads asked for with --jobs in `jobs`, one for each of the machine's processors by
// default; the exit status when the value is no whole number from 1 to MaxJobs (said as a wrong
// use of `command`).
constexpr int MaxJobs = 1024;
std::optional<int> jobsOf(const QCommandLineParser& parser, const QCommandLineOption& option,
                          const QString& command, int& jobs);

// The help text of a parser, its usage line naming the program as `usage`.
QString helpOf(const QCommandLineParser& parser, const QString& usage);
