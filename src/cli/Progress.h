// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QElapsedTimer>
#include <QString>
#include <cstdio>
#include <utility>
#include <vector>

// One line of progress on a terminal, for work that may take a while: nothing until the work
// has taken a second, then rewritten in place at most ten times a second, and cleared at the
// end. Nothing at all when the stream is not a terminal, so scripts and pipes stay clean.
// "1 solution", "2 solutions": a count and its noun, plural but for one.
QString counted(qsizetype count, const QString& noun);

class Progress {
  public:
    explicit Progress(std::FILE* out = stderr);
    ~Progress();
    Progress(const Progress&) = delete;
    Progress& operator=(const Progress&) = delete;

    // Shows the text that `text()` gives, when the line is due; cheap when it is not.
    template <typename Text> void tell(Text text) {
        if (due())
            show(text());
    }
    // "file 3 of 889, 412 solutions", then `more` (" looked up").
    void tellSolutions(qsizetype file, qsizetype files, qsizetype solutions,
                       const QString& more = {}) {
        tell([&] {
            return QStringLiteral("file %1 of %2, %3")
                       .arg(file)
                       .arg(files)
                       .arg(counted(solutions, QStringLiteral("solution"))) +
                   more;
        });
    }
    void clear();

    // Clears the line of the progress under way before other output on `stream`, when that
    // goes to the terminal too; the next tell() that is due shows it again.
    static void aside(std::FILE* stream);
    // Output around the progress line: bytes as they are, or a line of text in UTF-8 with its
    // control characters escaped (printableLine).
    static void write(std::FILE* stream, const QByteArray& bytes);
    static void printLine(std::FILE* stream, const QString& line);

  private:
    bool due() const;
    void show(const QString& text);

    std::FILE* out_;
    bool terminal_;
    QElapsedTimer clock_;
    qint64 shownAt_ = -1;
    qsizetype shownWidth_ = 0;
    static Progress* current_;
};

// What work on another thread has to say, kept to be written in its turn: pieces of output,
// each with its stream, in the order they were said.
class Transcript {
  public:
    void write(std::FILE* stream, QByteArray bytes) {
        if (!bytes.isEmpty())
            pieces_.emplace_back(stream, std::move(bytes));
    }
    // As Progress::printLine and printError (Commands.h) say them.
    void printLine(std::FILE* stream, const QString& line);
    void printError(const QString& message);
    // Writes the pieces, in order, as Progress::write does.
    void replay() const;

  private:
    std::vector<std::pair<std::FILE*, QByteArray>> pieces_;
};
