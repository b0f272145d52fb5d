#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>

// The commands of morvalen-cli; each returns the process's exit status.
int runCommand(const QStringList& arguments);
int levelCommand(const QStringList& arguments);
int checkCommand(const QStringList& arguments);

// The whole content of a file, or of standard input for "-"; nothing when unreadable,
// with the reason in `error`.
std::optional<QByteArray> readInput(const QString& path, QString& error);

// Opens a file, or standard input for "-", for reading; false with the reason otherwise.
class QFile;
bool openInput(const QString& path, QFile& file, QString& error);
// As openInput, printing the reason to standard error when the input cannot be opened.
bool openInputOrSay(const QString& path, QFile& file);

void printError(const QString& message);

// Parses a command's arguments; an exit status when that is all there is to do (a bad
// option, or --help answered).
class QCommandLineParser;
std::optional<int> parseOrAnswer(QCommandLineParser& parser, const QStringList& arguments);

// The help text of a parser, its usage line naming the program as `usage`.
QString helpOf(const QCommandLineParser& parser, const QString& usage);
