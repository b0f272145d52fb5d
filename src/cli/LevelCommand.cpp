// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/Commands.h"
#include "cli/Pictures.h"
#include "cli/Progress.h"
#include "cli/Retrieve.h"
#include "cli/SolutionInputs.h"
#include "core/MapText.h"
#include "core/MorvalenState.h"
#include "core/TextRoutines.h"
#include "formats/SokWriter.h"
#include "notation/SolutionText.h"
#include "picture/BoardAnimation.h"
#include "picture/BoardPainter.h"

#include <QCommandLineParser>
#include <QFileInfo>
#include <cstdio>
#include <memory>

namespace {
struct Options {
    bool correct = false;
    bool stats = false;
    bool sok = false;
};

// How a picture names the levels of a file of solutions one per line: "FILE:LINE" by the
// file's name, without its folder.
QString sourceName(const QString& path, int line) {
    return placeOf(path == u"-" ? QStringLiteral("stdin") : QFileInfo(path).fileName(), line);
}

// What a solution came to, made on any thread: what is said of it, whether it fails the batch,
// and the level whose pictures are to be written, under `pictureName`.
struct Solved {
    Transcript said;
    bool failed = false;
    QString pictureName;   // empty: no pictures
    bool pageOnly = false; // a solution that fails: its page alone
    Retrieval level;
    PageFacts facts;
};

// The solutions of a batch retrieved on any thread (solve, solveSnapshot, which only read the
// batch), then taken in file order on one (take): their lines written, their pictures named and
// written one after the other.
class Batch {
  public:
    Batch(Options options, Pictures& pictures)
        : options_(options), pictures_(pictures), picturesWanted_(pictures.wanted()) {}
    bool allValid() const { return allValid_; }
    bool picturesWritten() const { return picturesWritten_; }

    // A line of a file of solutions one per line, read as every command reads it (spaces
    // trimmed, run-length groups expanded) and judged as the solution box judges it.
    Solved solve(const QString& source, int line, const SolutionText& read) const {
        Solved solved;
        const QString where = placeOf(source, line);
        // Refused before any step, in the form's words; a bad symbol is said by the replay,
        // which may fail at a step after it first.
        if (!read.replayTells())
            fail(solved, where, read.message());
        else
            solveMoves(solved, where, QString(), read.moves, sourceName(source, line));
        return solved;
    }

    // A snapshot of a collection, judged on its level's board: a solution is retrieved.
    Solved solveSnapshot(const SolutionInput& input) const {
        Solved solved;
        const SnapshotJudgement& j = input.judged->judgement;
        const QString where = placeOf(input.path, input.line);
        if (j.kind == SnapshotJudgement::Fails) {
            fail(solved, where, j.reason);
            return solved;
        }
        if (j.kind == SnapshotJudgement::SavedGame) {
            note(solved, where, QStringLiteral("a saved game, skipped"));
            return solved;
        }
        if (j.trailingMoves > 0 && j.trailingMoves < j.moves.size())
            note(solved, where,
                 j.trailingMoves == 1
                     ? QStringLiteral("1 move after the last push dropped")
                     : QStringLiteral("%1 moves after the last push dropped").arg(j.trailingMoves));
        const QString& title = input.level->title;
        solveMoves(solved, where, title, j.retrievable(),
                   title.isEmpty() ? sourceName(input.path, input.line) : title);
        return solved;
    }

    // What was said of a solution, in its turn; then its pictures.
    void take(const Solved& solved) {
        solved.said.replay();
        allValid_ = allValid_ && !solved.failed;
        if (solved.pictureName.isEmpty())
            return;
        const QStringList problems =
            solved.pageOnly
                ? pictures_.writePage(solved.pictureName, *solved.level.timeline, solved.facts)
                : pictures_.write(solved.pictureName, solved.level.cleanMap.level(),
                                  *solved.level.timeline, solved.facts);
        for (const QString& problem : problems) {
            printError(problem);
            picturesWritten_ = false;
        }
    }

    // A failure of a whole file, said in its turn.
    void fail(const QString& where, const QString& why) {
        Solved solved;
        fail(solved, where, why);
        take(solved);
    }

  private:
    // A solution of a collection, named by its level's title; its moves are already expanded.
    // Its pictures are named `name`.
    void solveMoves(Solved& solved, const QString& where, const QString& title,
                    const QString& solution, const QString& name) const {
        solved.level = retrieveLevel(solution, options_.correct, options_.stats, picturesWanted_);
        const Retrieval& level = solved.level;
        solved.facts.note = where;
        if (!level.valid) {
            const QString why =
                level.failureKind == FailureKind::NoBoxAhead
                    ? level.failure + QStringLiteral(" (--correct replays it as a move)")
                    : level.failure;
            fail(solved, where, why);
            // A page shows where it fails, on the part of the level undone before.
            if (pictures_.pages() && level.timeline) {
                solved.pictureName = name;
                solved.pageOnly = true;
                solved.facts.solution = solution;
                solved.facts.failure = why;
                solved.facts.failedLetter = level.failedLetter;
            } else {
                solved.level = {};
            }
            return;
        }
        print(solved, where, title, level);
        if (picturesWanted_) {
            solved.pictureName = name;
            solved.facts.solution = level.solution;
            solved.facts.levelRows = levelRows(level.cleanMap.rows());
        } else {
            solved.level = {}; // all that is needed of it is said
        }
    }

    static void fail(Solved& solved, const QString& where, const QString& why) {
        solved.failed = true;
        note(solved, where, why);
    }

    // A line on standard error that does not make the batch fail.
    static void note(Solved& solved, const QString& where, const QString& what) {
        solved.said.printLine(stderr, where + QStringLiteral(": ") + what);
    }

    void print(Solved& solved, const QString& where, const QString& title,
               const Retrieval& level) const {
        QString out;
        const QStringList board = levelRows(level.cleanMap.rows());
        if (options_.sok) {
            const QStringList notes =
                options_.stats ? QStringList{level.statistics} : QStringList{};
            // The title as every title printed is shown: a terminal shows this text too.
            out = writeSok(sokLevel(printableLine(title.isEmpty() ? where : title), board,
                                    level.solution, notes));
        } else {
            out = QStringLiteral("; ") + printableLine(where) + u'\n';
            for (const QString& row : board)
                out += row + u'\n';
            if (options_.stats)
                out += QStringLiteral("; ") + level.statistics + u'\n';
            out += u'\n';
        }
        solved.said.write(stdout, out.toUtf8());
    }

    const Options options_;
    Pictures& pictures_;
    const bool picturesWanted_;
    bool allValid_ = true;
    bool picturesWritten_ = true;
};
} // namespace

int levelCommand(const QStringList& arguments) {
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Retrieves the level of every solution and prints the levels as a Sokoban level "
        "collection. A FILE holds one solution per line, or is a collection (below). A line "
        "is read as find, attach and the window's Open read it: spaces trimmed, nothing else, "
        "and run-length groups expanded when it holds a digit or a parenthesis (3R2u, 2(dr)R); "
        "then it is judged as the solution box judges its text, in its words: does not end with "
        "a push, too long: N letters (at most 32767), or more than 32767 letters for run-length "
        "that expands beyond, a letter that is no LURD letter; and column N: malformed "
        "run-length encoding. Empty lines and lines starting with ; or :: are skipped; a FILE "
        "with no other line (empty, blank, comments only) is said on standard error, FILE: no "
        "solution. A FILE is a SOK/XSB collection when any of its lines is a board "
        "row (only the characters #@+$*.-_pPbB and blanks, at least one #, run-length counts "
        "before cells), a board on one line (rows split by |, run-length counts) or a section "
        "title starting with Solution, Save, SaveGame, Saved or Snapshot; or an SLC (XML) "
        "collection, told by its content, which holds boards without solutions. A collection "
        "without a snapshot is said on standard error, FILE: no level with a solution, and "
        "fails as a file with no solution does. Every "
        "moves section after a board is a snapshot, whatever its title (run-length groups "
        "expanded, blanks and line breaks removed). The "
        "board only tells solutions from saved games: a snapshot that solves it (a step into "
        "a box pushing it whatever the letter's case) is retrieved with its push letters in "
        "upper case and up to its last push (the moves after it dropped, said on standard "
        "error); one that does not is skipped with a line on standard error, and is an error "
        "unless its title says it is a saved game (Save, SaveGame, Saved, Snapshot). Where "
        "the board cannot tell (no man, two men), a saved game's title skips the section and "
        "any other takes it as a solution. Errors go to standard error as FILE:LINE: reason. "
        "With --png or --svg, a picture of each level retrieved (its start: walls, floor, "
        "goals, boxes and the man) is written into DIR, named after the level's title in a "
        "collection, else after the file's name without its folder and the line "
        "(microban.txt:3 as microban.txt_3, standard input as stdin): / \\ : * ? \" < > | and "
        "control, format and separator characters made _, at most 100 characters (and 200 bytes), "
        "_ put before an "
        "empty name or one starting with a dot, and numbered when two are alike, in any case "
        "(name.png, name (2).png); a file of the same name is replaced. With --gif, an "
        "animated GIF of each solution played on its level is written the same way: the start, "
        "one picture per move, --delay milliseconds each, a second on the first and the last. "
        "With --html, a web page of each solution is written the same way (name.html): one "
        "file that any browser opens without fetching anything, drawing the level and playing "
        "the solution (start, step back, play and pause, step, end, a slider over every move, "
        "the speed; the keys Left, Right, Space, Home and End; name.html#57 opens at move 57), "
        "with the six metrics, the solution and the level as text to copy; for a solution that "
        "fails, the page plays the part undone before the failure and marks where it fails. "
        "When the work has "
        "taken more than a second, a line on standard error tells how far it is (file N of "
        "M, solutions so far), if standard error is a terminal. Exit status: 0 all valid, 1 "
        "some invalid or a FILE with no solution, 2 bad option, unreadable file or a picture "
        "that could not be written."));
    parser.addHelpOption();
    // Kept for the scripts that give it: every line is expanded.
    const QCommandLineOption rle(
        QStringLiteral("rle"),
        QStringLiteral("Accepted for scripts: run-length groups are always expanded."));
    const QCommandLineOption correct(QStringLiteral("correct"),
                                     QStringLiteral("Replay a push with no box ahead as a move."));
    const QCommandLineOption stats(
        QStringLiteral("stats"),
        QStringLiteral("Add a comment line with the statistics (with --sok, a note)."));
    const QCommandLineOption sok(
        QStringLiteral("sok"),
        QStringLiteral("Write SOK levels: a title line (the level's title in a collection, "
                       "else FILE:LINE), the board and a Solution (moves M, pushes P) section "
                       "with the solution as retrieved."));
    const QCommandLineOption png(
        QStringLiteral("png"),
        QStringLiteral("Write a PNG picture of each level into DIR (made when missing)."),
        QStringLiteral("DIR"));
    const QCommandLineOption svg(
        QStringLiteral("svg"),
        QStringLiteral("Write an SVG picture of each level into DIR (made when missing)."),
        QStringLiteral("DIR"));
    const QCommandLineOption gif(
        QStringLiteral("gif"),
        QStringLiteral("Write an animated GIF of each solution into DIR (made when missing)."),
        QStringLiteral("DIR"));
    const QCommandLineOption html(
        QStringLiteral("html"),
        QStringLiteral("Write a web page that plays each solution into DIR (made when missing)."),
        QStringLiteral("DIR"));
    const QCommandLineOption delay(
        QStringLiteral("delay"),
        QStringLiteral("The time of each move in the animations of --gif, %1 to %2 "
                       "milliseconds (default 100).")
            .arg(ShortestDelay)
            .arg(LongestDelay),
        QStringLiteral("MS"), QStringLiteral("100"));
    const QCommandLineOption cell(
        QStringLiteral("cell"),
        QStringLiteral("The side of a cell in the pictures of --png, --svg or --gif, %1 to %2 "
                       "pixels (default 32).")
            .arg(SmallestCell)
            .arg(LargestCell),
        QStringLiteral("N"), QStringLiteral("32"));
    const QCommandLineOption jobsOpt = jobsOption();
    parser.addOptions({rle, correct, stats, sok, png, svg, gif, html, cell, delay, jobsOpt});
    parser.addPositionalArgument(QStringLiteral("FILE"),
                                 QStringLiteral("Solution files; - or nothing for stdin."),
                                 QStringLiteral("[FILE...|-]"));
    if (const auto done = parseOrAnswer(parser, arguments))
        return *done;
    QStringList files = parser.positionalArguments();
    if (files.isEmpty())
        files << QStringLiteral("-");

    const QString& command = arguments.first();
    bool number = false;
    const int cellSize = parser.value(cell).toInt(&number);
    if (!number || cellSize < SmallestCell || cellSize > LargestCell)
        return usageError(command,
                          QStringLiteral("--cell: '%1' is not a whole number from %2 to %3")
                              .arg(parser.value(cell), QString::number(SmallestCell),
                                   QString::number(LargestCell)));
    const int delayMs = parser.value(delay).toInt(&number);
    if (!number || delayMs < ShortestDelay || delayMs > LongestDelay)
        return usageError(command,
                          QStringLiteral("--delay: '%1' is not a whole number from %2 to %3")
                              .arg(parser.value(delay), QString::number(ShortestDelay),
                                   QString::number(LongestDelay)));
    for (const QCommandLineOption& folder : {png, svg, gif, html})
        if (parser.isSet(folder) && parser.value(folder).isEmpty())
            return usageError(
                command,
                QStringLiteral("--%1: the folder's name is empty").arg(folder.names().first()));
    if (parser.isSet(cell) && !parser.isSet(png) && !parser.isSet(svg) && !parser.isSet(gif))
        return usageError(command,
                          QStringLiteral("--cell sizes the pictures of --png, --svg or --gif"));
    if (parser.isSet(delay) && !parser.isSet(gif))
        return usageError(command, QStringLiteral("--delay times the animations of --gif"));
    int jobs = 1;
    if (const auto refused = jobsOf(parser, jobsOpt, command, jobs))
        return *refused;
    Pictures pictures(parser.value(png), parser.value(svg), parser.value(gif), cellSize, delayMs,
                      parser.value(html));
    if (const QString why = pictures.makeFolders(); !why.isEmpty()) {
        printError(why);
        return 2;
    }

    Batch batch({parser.isSet(correct), parser.isSet(stats), parser.isSet(sok)}, pictures);
    Progress progress;
    bool unreadable = false;
    const auto solve = [&batch](const SolutionInput& input) -> WorkPool::Effect {
        auto solved = std::make_shared<const Solved>(
            input.isSnapshot() ? batch.solveSnapshot(input)
                               : batch.solve(input.path, input.line, *input.read));
        return [&batch, solved] { batch.take(*solved); };
    };
    // Nothing to work on is no success: a collection without a snapshot, or a file of no
    // solution line (empty, blank or comments only).
    const auto ended = [&](const QString& path, const InputHeld& held) {
        if (held.collection) {
            if (const QString why = held.noSolution(); !why.isEmpty())
                batch.fail(path, why);
        } else if (held.told == 0) {
            batch.fail(path, QStringLiteral("no solution"));
        }
        std::fflush(stdout);
    };
    WorkPool pool(jobs);
    forEachSolution(files, Told{}, progress, {}, solve, ended, unreadable, pool);
    progress.clear();
    if (unreadable || !batch.picturesWritten())
        return 2;
    return batch.allValid() ? 0 : 1;
}
