#pragma once

#include <QString>
#include <QStringList>
#include <optional>

// The commands of morvalen-cli; each returns the process's exit status.
int runCommand(const QStringList& arguments);
int levelCommand(const QStringList& arguments);
int checkCommand(const QStringList& arguments);
int findCommand(const QStringList& arguments);

// The text of a file, or of standard input for "-", read as every text file is read
// (collection/TextFile.h); nothing when it is refused, with "PATH: reason" in `error`.
std::optional<QString> readInput(const QString& path, QString& error);
// The same for a batch: a refused input is said on standard error and marks `unreadable`.
std::optional<QString> readBatchInput(const QString& path, bool& unreadable);

void printError(const QString& message);

// Parses a command's arguments; an exit status when that is all there is to do (a bad
// option, or --help answered).
class QCommandLineParser;
std::optional<int> parseOrAnswer(QCommandLineParser& parser, const QStringList& arguments);

// The help text of a parser, its usage line naming the program as `usage`.
QString helpOf(const QCommandLineParser& parser, const QString& usage);
