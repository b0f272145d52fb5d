// SPDX-License-Identifier: GPL-3.0-or-later
#include "board/ForwardPlay.h"
#include "board/Symmetry.h"
#include "board/UnreachedCells.h"
#include "cli/Commands.h"
#include "cli/MetricsJson.h"
#include "cli/OpenLibrary.h"
#include "cli/Pictures.h"
#include "cli/Progress.h"
#include "cli/SolutionQueries.h"
#include "core/TextRoutines.h"
#include "library/LevelLibrary.h"

#include <QCommandLineParser>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <cstdio>

// Looks each given solution up in a set of level collections and reports which stored levels it
// solves. Control runs through the option checks, the making of the page folder and the reading of
// the library before the first solution is touched. forEachSolution then hands the solutions to
// lookUp, which may run on any thread: it works out finds, text and pages, and returns an effect
// that prints and writes them in file order. The flags allFound and pagesWritten change in those
// effects or in ended, not in the threaded part, and decide the exit status at the end.
int findCommand(const QStringList& arguments) {
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Finds the levels that solutions solve in a library of SOK/XSB/SLC collections. Without "
        "--in, the library searched is the user's own, then the one that ships with Morvalen "
        "(Microban I to IV): the user's own is the list of folders and files in MORVALEN_LIBRARY "
        "(separated by :) when it is set, or else the library folder chosen in the window's "
        "Find Level; --list-library prints what would be searched. --in replaces both. When "
        "a solution is not found in a library the user did not name, the libraries searched are "
        "said once on standard error. A missing shipped library is said, and the rest is "
        "searched. A LIBRARY "
        "is a collection file or a folder, read with its subfolders (symbolic links to folders "
        "not followed, hidden files left out): files named .sok, .xsb, .txt or .sol, and any "
        "other file that reads as a collection (an SLC file, .slc or .xml, by its content). A file "
        "or folder that cannot be read (a file of "
        "another kind only when it cannot be opened) is said on standard error and the rest is "
        "searched, and so is an entry that is neither a file nor a folder (never opened), "
        "PATH: passed over: a named pipe (a socket, a device); so is a library file read as no "
        "level at all, FILE: no level found, and a board left out of the library, FILE:LINE: "
        "TITLE: left out of the library: reason, without changing the exit status. Control, "
        "format and separator characters of titles and file names are printed escaped (\\n, "
        "\\t, \\xhh, \\uhhhh), and a byte of a file name that is no UTF-8 as \\xHH. A FILE is no "
        "folder: give each library with "
        "its own "
        "--in. A FILE holds one solution per line, read as level reads a line (spaces "
        "trimmed, run-length groups expanded, at most 32767 letters; empty lines and lines "
        "starting with ; or :: skipped) and looked up when it reads as LURD letters, whatever "
        "its last letter, or is a collection, whose snapshots that solve their "
        "own level are looked up. A solution finds a level when it solves it, played forwards "
        "by the ordinary rules (a step into a box pushes it whatever the letter's case; every "
        "box on a goal at the end), as stored or with its letters turned by one of the 8 "
        "symmetries of the square. One line per find: FILE:LINE: LIBRARYFILE:LINE: TITLE, "
        "followed by (turned 90°), (mirrored), (mirrored and turned 90°) etc. when the stored "
        "level is the solution's level turned (mirrored left to right first, then turned "
        "clockwise); each level once, in the library's order; or FILE:LINE: no level in the "
        "library; a library file named twice (overlapping libraries, a link, a hard link) is "
        "read and reported once. A line that is no solution is said on standard error, "
        "FILE:LINE: reason in level's words (with --json, in its object), and so is a file with "
        "no solution (a collection without one, an empty file, comments only), FILE: no "
        "solution to look up. When not one library file can be read, that is said once, no "
        "library could be read: LIBRARY..., and nothing is looked up (exit 2). When the work "
        "has taken more than a second, a line on standard error tells how far it is (the "
        "library's files read, then the solutions looked up), if standard error is a terminal. "
        "Exit status: 0 every solution found, 1 some solution not found or a file with none, 2 "
        "bad option, or a file or folder that cannot be read, of the solutions or of the "
        "library."));
    parser.addHelpOption();
    const QCommandLineOption in(
        QStringList{QStringLiteral("in")},
        QStringLiteral("A collection file or folder to search; repeat for more."),
        QStringLiteral("LIBRARY"));
    const QCommandLineOption quiet(QStringLiteral("quiet"),
                                   QStringLiteral("Print only the solutions not found."));
    const QCommandLineOption json(
        QStringLiteral("json"),
        QStringLiteral(
            "One JSON object per solution and line: file, line, found (true or "
            "false), error (why the line is not a solution; empty when it is) and "
            "finds, each with file, line, title, symmetry (\"as stored\", "
            "\"turned 90°\", \"mirrored\"...), width and height (of the level as "
            "stored) and missing (how many cells of the level the solution never "
            "reaches: what the level retrieved from it lacks) and metrics (its moves, pushes, "
            "boxLines, boxChanges, pushingSessions and playerLines, played on the "
            "level as stored). Only these objects go "
            "to standard output."));
    const QCommandLineOption html(
        QStringLiteral("html"),
        QStringLiteral("Write a web page of each level found into DIR (made when missing): the "
                       "level as the solution retrieves it, the cells it never reaches hatched, "
                       "the solution played on it, named after the level's title as level "
                       "--html names its pages."),
        QStringLiteral("DIR"));
    const QCommandLineOption noCache = noCacheOption();
    const QCommandLineOption jobsOpt = jobsOption();
    const QCommandLineOption listLibrary = listLibraryOption();
    parser.addOptions({in, quiet, json, html, noCache, jobsOpt, listLibrary});
    parser.addPositionalArgument(QStringLiteral("FILE"),
                                 QStringLiteral("Solution files; - or nothing for stdin."),
                                 QStringLiteral("[FILE...|-]"));
    // "in" is the one name passed as repeatable, so several libraries can be given, while a second
    // --html or --jobs value ends the command here.
    if (const auto done = parseOrAnswer(parser, arguments, {QStringLiteral("in")}))
        return *done;
    const LibraryChoice chosen = chooseLibraries(parser.values(in));
    // The listing answers before the FILE arguments and --jobs are looked at, so a folder given as
    // FILE or a --jobs value out of range does not stop it.
    if (parser.isSet(listLibrary))
        return listLibraries(chosen);
    const QStringList libraries = chosen.paths();
    if (libraries.isEmpty())
        return usageError(arguments.first(), QStringLiteral("no library to search (--in LIBRARY)"));
    QStringList files = parser.positionalArguments();
    // A folder holds no solutions: it is a library given without its --in.
    for (const QString& path : std::as_const(files))
        if (QFileInfo(path).isDir())
            return usageError(
                arguments.first(),
                QStringLiteral("%1 is a folder: give each library with its own --in").arg(path));
    if (files.isEmpty())
        files << QStringLiteral("-");
    int jobs = 1;
    if (const auto refused = jobsOf(parser, jobsOpt, arguments.first(), jobs))
        return *refused;
    // An empty folder name has to be caught here with isSet(): value() gives an empty string for
    // an absent option too, so from the value alone the two cases look the same.
    if (parser.isSet(html) && parser.value(html).isEmpty())
        return usageError(arguments.first(), QStringLiteral("--html: the folder's name is empty"));
    Pictures pages({}, {}, {}, 32, 100, parser.value(html));
    // Done before the library is opened, so a folder that cannot be made ends the command with 2
    // before the long reading starts.
    if (const QString why = pages.makeFolders(); !why.isEmpty()) {
        printError(why);
        return 2;
    }
    const bool withPages = pages.pages();
    bool pagesWritten = true;

    Progress progress;
    OpenedLibrary opened = openLibrary(libraries, !parser.isSet(noCache), jobs, progress);
    if (opened.noneRead)
        return 2;
    // A reference into `opened`, which must outlive the lookups because the worker threads read
    // the library through it.
    const LevelLibrary& library = opened.library;
    // Starts from what reading the library left and is handed on to forEachSolution, so trouble
    // with the library or with a solution file ends in the same exit status, 2.
    bool unreadable = opened.unreadable;

    // Asked once: the parser looks an option up by its names.
    const bool quietly = parser.isSet(quiet), asJson = parser.isSet(json);
    bool allFound = true;
    // Looked up as read: a collection level by level, each let go once its solutions are.
    // Looked up on any thread, the library only read; what is said of it is said in file order.
    const auto lookUp = [&library, quietly, asJson, &allFound, withPages, &pages,
                         &pagesWritten](const SolutionInput& input) {
        const QString& path = input.path;
        const Query query = queryOf(input);
        // A line that is no solution is not looked up. Its finds stay empty, so it counts as not
        // found: --quiet does not silence it, and the exit status can no longer be 0.
        const QList<LevelFind> finds =
            query.error.isEmpty() ? library.find(query.moves) : QList<LevelFind>{};
        const bool found = !finds.isEmpty();
        // Takes the text said of this solution while the lookup runs; the effect replays it when
        // this solution's turn comes.
        Transcript said;
        // The pages of the levels found, made here and written in turn.
        struct Page {
            QString name;
            // Shared and constant, so copying a Page into an effect copies a pointer and not the
            // timeline.
            std::shared_ptr<const Timeline> replay;
            PageFacts facts;
        };
        QList<Page> made;
        // Without --html this runs over an empty list, so no timeline is built. It stands before
        // the --quiet return below, because the pages are wanted even when nothing is printed.
        for (const LevelFind& find : withPages ? finds : QList<LevelFind>{}) {
            const LibraryLevel level = library.level(find.level);
            // Here the level is turned to fit the solution, so the letters are played as they were
            // given. The JSON below goes the other way and turns the letters to fit the level as
            // stored.
            const LevelAsSolved shown = levelAsSolved(level.rows(), find.symmetry, query.moves);
            const Board board = Board::fromRows(shown.rows);
            const PlayResult play = playForward(board, query.moves);
            QString note = placeOf(path, query.line) + QStringLiteral(" in ") +
                           placeOf(level.file, level.line);
            if (find.symmetry != 0)
                note += QStringLiteral(" (%1)").arg(symmetryName(find.symmetry));
            // A level without a title is named by its file's name, without the folders, and its
            // line.
            made.append({level.title.isEmpty()
                             ? placeOf(QFileInfo(level.file).fileName(), level.line)
                             : level.title,
                         playTimeline(board, query.moves),
                         {note, play.played, play.solves ? QString() : play.reason, play.letter,
                          shown.rows, shown.unreached}});
        }
        // `made` is copied in where this lambda is defined, so it has to stand after the loop that
        // fills the list. The transcript is still being filled at this point and is therefore
        // passed in at the return.
        const auto effect = [&allFound, found, &pages, &pagesWritten,
                             made](Transcript said) -> WorkPool::Effect {
            // The part that touches shared state: the flags, the output streams and the page
            // folder. It owns its text and pages, since the locals of lookUp are gone by the time
            // it runs.
            return [&allFound, found, said = std::move(said), &pages, &pagesWritten, made] {
                allFound = allFound && found;
                said.replay();
                // A page with a problem does not stop the ones after it; each problem is printed,
                // and the command ends with 2.
                for (const Page& page : made)
                    for (const QString& problem :
                         pages.writePage(page.name, *page.replay, page.facts)) {
                        printError(problem);
                        pagesWritten = false;
                    }
            };
        };
        // Nothing is printed for a found solution under --quiet, not even a JSON object, but the
        // effect must still be returned or its pages would not be written.
        if (found && quietly)
            return effect(std::move(said));
        QByteArray out;
        const QString where = placeOf(path, query.line) + QStringLiteral(": ");
        if (asJson) {
            // This array hides the outer bool of the same name up to the end of the block, which
            // is why the "found" member below is worked out from `finds` again.
            QJsonArray found;
            for (const LevelFind& find : finds) {
                const LibraryLevel level = library.level(find.level);
                const Board& board = level.board;
                // The stored board stays as it is, so its width, height and line still match the
                // library file, and the moves are turned to suit it. The missing cells and the
                // metrics both rest on these turned letters.
                const QString turned = turnLetters(query.moves, find.symmetry);
                const qsizetype missing = unreachedCells(board, turned).size();
                // Measured on the letters playForward() gives back, not on the letters as typed,
                // whose case need not tell a push from a move.
                const SolutionMetrics metrics = metricsOf(playForward(board, turned).played);
                found << QJsonObject{
                    {"file", level.file},   {"line", level.line},
                    {"title", level.title}, {"symmetry", symmetryName(find.symmetry)},
                    {"width", level.width}, {"height", level.height},
                    {"missing", missing},   {"metrics", metricsJson(metrics)}};
            }
            // A line that is no solution gets an object too, with found false, its reason in
            // "error" and no finds, so with --json its reason is not sent to standard error.
            const QJsonObject object{{"file", path},
                                     {"line", query.line},
                                     {"found", !finds.isEmpty()},
                                     {"error", query.error},
                                     {"finds", found}};
            out = QJsonDocument(object).toJson(QJsonDocument::Compact) + '\n';
        } else if (!query.error.isEmpty()) {
            // Not a solution: said where level says it, on standard error.
            said.printLine(stderr, where + query.error);
        } else if (finds.isEmpty()) {
            out =
                (printableLine(where + QStringLiteral("no level in the library")) + u'\n').toUtf8();
        }
        for (const LevelFind& find : finds) {
            if (asJson)
                break;
            const LibraryLevel level = library.level(find.level);
            QString line =
                where + placeOf(level.file, level.line) + QStringLiteral(": ") + level.title;
            if (find.symmetry != 0)
                line += QStringLiteral(" (%1)").arg(symmetryName(find.symmetry));
            // The line break is added after printableLine(), which would otherwise escape it along
            // with the control characters of the title.
            out += (printableLine(line) + u'\n').toUtf8();
        }
        said.write(stdout, std::move(out));
        return effect(std::move(said));
    };
    const auto ended = [&](const QString& path, const InputHeld& held) {
        // holdsQuery() must stand on the left: with allFound first, && would skip the call for
        // each file that ends after a miss.
        allFound = holdsQuery(path, held) && allFound;
        // Pushes out what this file printed before the next one is begun, so a reader of a pipe
        // does not wait for the whole run.
        std::fflush(stdout);
    };
    // Declared after the lambdas and the state they refer to, so it is destroyed before them.
    WorkPool pool(jobs);
    forEachSolution(files, QueriesTold, progress, QStringLiteral(" looked up"), lookUp, ended,
                    unreadable, pool);
    // The progress line is taken away before the closing message is printed.
    progress.clear();
    // A user who named no library is told where it was not found.
    if (!allFound && !chosen.named)
        printError(QStringLiteral("the libraries searched: %1").arg(chosen.said()));
    // Status 2 outranks 1: a run with one solution not found and one page not written ends with 2.
    if (unreadable || !pagesWritten)
        return 2;
    return allFound ? 0 : 1;
}
