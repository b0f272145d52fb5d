// SPDX-License-Identifier: GPL-3.0-or-later
#include "board/ForwardPlay.h"
#include "board/Symmetry.h"
#include "cli/Commands.h"
#include "cli/MetricsJson.h"
#include "cli/OpenLibrary.h"
#include "cli/Progress.h"
#include "cli/SolutionQueries.h"
#include "core/FilePath.h"
#include "core/SaveWhole.h"
#include "core/TextRoutines.h"
#include "library/FileStamp.h"
#include "library/Filing.h"
#include "library/ReadOnlyLibrary.h"

#include <QCommandLineParser>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>
#include <algorithm>
#include <map>
#include <vector>

namespace {
// A level a solution line found, and the new solution it gives that level's file.
struct Find {
    QString libraryFile;
    int symmetry = 0;
    int solution = 0; // among the new solutions of its file
    QString title;    // the level's, as the library has it
    SolutionMetrics metrics;
};

// What became of one library file's new solutions.
struct Written {
    QList<Placement> placements; // one for each new solution
    bool written = false;        // the file was written; not when no solution could be placed
    QString error;               // why nothing was written: "PATH: reason"
};

// A solution line and what became of it.
struct Line {
    QString file;
    int line = 0;
    QString error; // why it is no solution
    std::vector<Find> finds;
};

// Whether anything stands under the name: a file, a folder, a pipe, or a link, even one that
// leads nowhere (which the write would otherwise follow).
bool takenName(const QString& path) {
    return fileTypeOf(path, false) != FileType::Missing;
}

QString existsMessage(const QString& target) {
    return QStringLiteral("%1: exists; --force overwrites it").arg(target);
}

// Makes `folder` and its missing parents, with the system's reason when it cannot.
QString makeFolder(const QString& folder) {
    QString existing = QFileInfo(folder).absoluteFilePath();
    QStringList missing;
    while (!takenName(existing)) {
        const qsizetype slash = existing.lastIndexOf(u'/');
        missing.prepend(existing.mid(slash + 1));
        existing.truncate(std::max<qsizetype>(slash, 1));
    }
    return makeFoldersWithin(existing, missing.join(u'/'));
}

// The library file read once more, proved the one the library was read from (`stamp`), with
// the new solutions put in, written to FOLDER/NAME: as a new file, or over what stands there
// with --force (`over`), never through a link. A file where no solution could be placed is
// not written.
Written writeCollection(const QString& libraryFile, const FileStamp& stamp,
                        const QList<NewSolution>& news, const QString& folder, const QString& name,
                        SaveOver over) {
    Written result;
    const Attached attached = attachToFile(libraryFile, news, stamp);
    if (!attached.error.isEmpty()) {
        result.error = QStringLiteral("%1: %2").arg(libraryFile, attached.error);
        return result;
    }
    result.placements = attached.placements;
    if (std::all_of(attached.placements.begin(), attached.placements.end(),
                    [](const Placement& p) { return !p.error.isEmpty(); }))
        return result;
    const QString target = QDir(folder).filePath(name);
    result.error = makeFolder(folder);
    if (result.error.isEmpty())
        result.error =
            makeFoldersWithin(folder, name.left(std::max<qsizetype>(name.lastIndexOf(u'/'), 0)));
    if (result.error.isEmpty())
        if (const QString failure = saveWhole(target, attached.bytes, over); !failure.isEmpty())
            result.error = failure == existsReason()
                               ? existsMessage(target)
                               : QStringLiteral("%1: %2").arg(target, failure);
    result.written = result.error.isEmpty();
    return result;
}
// What the command line asks of attach.
struct AttachOptions {
    QStringList libraries;
    QString folder;
    bool force = false;
    bool json = false;
    bool cached = true;
    int jobs = 1;      // the threads that read the library and look the solutions up
    QStringList files; // the solution files; "-" for stdin
};

// The options read and checked; the exit status when the command ends here (--help, a bad
// option, FOLDER inside the library).
std::optional<int> readOptions(const QStringList& arguments, AttachOptions& options) {
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Files solutions into the collections of a library. Every solution of the FILEs (read "
        "as find reads them: one per line, or the solving snapshots of a collection) is looked "
        "up in the libraries (without --in, the user's library and the one that ships with "
        "Morvalen, as find searches them: see find --help); each level it solves gets it, turned "
        "into the level's orientation "
        "as stored. Every library file with a level found is written to FOLDER, under its path "
        "in its library with a level file's suffix (.xsb, .txt, .sol, .slc, .xml) turned into "
        ".sok and .sok added to any other name (screen.1.sok; SLC and XSB are written as SOK; "
        "where two files would get one name, the one that is no .sok keeps its suffix: "
        "x.slc.sok): the file as "
        "it stands, every level with its title, notes and solutions, and the new solutions put "
        "in. A new solution goes before the first stored solution that ranks worse (fewer "
        "moves, then pushes, box lines, box changes, pushing sessions, player lines), else after "
        "its level; stored solutions never move. Each is titled Solution (moves M, pushes P) "
        "with a note line From: FILE:LINE, and the symmetry in parentheses where it was turned. "
        "A solution with the same letters as one already there is not added again. The library "
        "is never written, however it is named (paths compared with their links followed): "
        "FOLDER is refused inside a library folder, and so is an output name that is a library "
        "file. Whatever stands under an output name (a file, a pipe, a link, even a dangling "
        "one) is not replaced without --force, and a link there is replaced, never written "
        "through; a subfolder that is a link is not followed. Each file is written whole or not "
        "at all, after it was read back and found to hold its collection as it stood plus the "
        "new solutions; never from a library file that changed since the library was read, and "
        "not at all when no solution could be placed in it. One line per level found on "
        "standard error, FILE:LINE: OUTFILE: TITLE: added (or already there), rank R of N, and "
        "a summary line: N solutions placed in M levels of K files, D duplicates, W not written "
        "(found, but their file could not be written), U not found. When the work has taken "
        "more than a second, a line on standard error tells how far it is, if standard error is "
        "a terminal. Exit status: 0 every solution placed, 1 some solution not found or no "
        "solution, 2 bad option, --out naming a file, a file or folder that cannot be read, an "
        "output file that exists, a library file that changed, or one that cannot be "
        "written."));
    parser.addHelpOption();
    const QCommandLineOption in(
        QStringList{QStringLiteral("in")},
        QStringLiteral("A collection file or folder to file into; repeat for more."),
        QStringLiteral("LIBRARY"));
    const QCommandLineOption out(QStringLiteral("out"),
                                 QStringLiteral("The folder the collections are written to."),
                                 QStringLiteral("FOLDER"));
    const QCommandLineOption force(
        QStringLiteral("force"),
        QStringLiteral(
            "Replace what exists under FOLDER's names (a link itself, not its target)."));
    const QCommandLineOption json(
        QStringLiteral("json"),
        QStringLiteral("One JSON object per solution and line on standard output: file, line, "
                       "placed (true or false), error (why the line is not a solution; empty "
                       "when it is) and placements, each with library (the file), out (the file "
                       "written), line (the level's board in the library file), title, symmetry, "
                       "duplicate (already there), rank and solutions (its place among the "
                       "level's solutions, best first), metrics, and error (why it could not be "
                       "placed; empty when it was)."));
    const QCommandLineOption noCache = noCacheOption();
    const QCommandLineOption jobsOpt = jobsOption();
    const QCommandLineOption listLibrary = listLibraryOption();
    parser.addOptions({in, out, force, json, noCache, jobsOpt, listLibrary});
    parser.addPositionalArgument(QStringLiteral("FILE"),
                                 QStringLiteral("Solution files; - or nothing for stdin."),
                                 QStringLiteral("[FILE...|-]"));
    if (const auto done = parseOrAnswer(parser, arguments, {QStringLiteral("in")}))
        return *done;
    const LibraryChoice chosen = chooseLibraries(parser.values(in));
    if (parser.isSet(listLibrary))
        return listLibraries(chosen);
    const QStringList& libraries = options.libraries = chosen.paths();
    if (libraries.isEmpty())
        return usageError(arguments.first(),
                          QStringLiteral("no library to file into (--in LIBRARY)"));
    if (!parser.isSet(out))
        return usageError(arguments.first(),
                          QStringLiteral("no folder to write to (--out FOLDER)"));
    const QString& folder = options.folder = parser.value(out);
    if (const FileType type = fileTypeOf(folder);
        type != FileType::Missing && type != FileType::Folder)
        return usageError(arguments.first(),
                          QStringLiteral("%1 is not a folder: --out names the folder the "
                                         "collections are written to")
                              .arg(folder));
    // The library is only read: FOLDER is no part of it, however either is named.
    const ReadOnlyLibrary readOnly(libraries);
    if (const QString inside = readOnly.folderRefusal(folder); !inside.isEmpty())
        return usageError(
            arguments.first(),
            QStringLiteral("%1 is %2: write to a folder outside it").arg(folder, inside));
    QStringList& files = options.files = parser.positionalArguments();
    for (const QString& path : std::as_const(files))
        if (fileTypeOf(path) == FileType::Folder)
            return usageError(
                arguments.first(),
                QStringLiteral("%1 is a folder: give each library with its own --in").arg(path));
    if (files.isEmpty())
        files << QStringLiteral("-");
    options.force = parser.isSet(force);
    options.json = parser.isSet(json);
    options.cached = !parser.isSet(noCache);
    return jobsOf(parser, jobsOpt, arguments.first(), options.jobs);
}

// Every solution of the files looked up in the library, and the new solutions of each library
// file gathered.
struct Lookups {
    std::vector<Line> lines;
    std::map<QString, QList<NewSolution>> byFile; // by the library file's path
    bool everyFileHolds = true;                   // a solution to look up
};

// A level a solution found, as it is looked up on any thread; filed in its turn.
struct Found {
    QString libraryFile;
    int symmetry = 0;
    QString title;
    SolutionMetrics metrics;
    NewSolution solution;
};

Lookups lookUpAll(const QStringList& files, const LevelLibrary& library, Progress& progress,
                  WorkPool& pool, bool& failed) {
    Lookups found;
    // Looked up on any thread, the library only read; filed in file order.
    const auto lookUp = [&library, &found](const SolutionInput& input) -> WorkPool::Effect {
        const Query query = queryOf(input);
        auto finds = std::make_shared<std::vector<Found>>();
        if (query.error.isEmpty())
            for (const LevelFind& find : library.find(query.moves)) {
                const LibraryLevel level = library.level(find.level);
                const QString from =
                    solutionSource(placeOf(input.path, query.line), symmetryName(find.symmetry));
                const QString turned = turnLetters(query.moves, find.symmetry);
                finds->push_back({level.file, find.symmetry, level.title,
                                  metricsOf(playForward(level.board, turned).played),
                                  NewSolution{level.line, turned, from}});
            }
        return [&found, finds, line = Line{input.path, query.line, query.error, {}}]() mutable {
            for (Found& find : *finds) {
                QList<NewSolution>& news = found.byFile[find.libraryFile];
                line.finds.push_back(
                    {find.libraryFile, find.symmetry, int(news.size()), find.title, find.metrics});
                news << std::move(find.solution);
            }
            found.lines.push_back(std::move(line));
        };
    };
    const auto ended = [&found](const QString& path, const InputHeld& held) {
        if (!holdsQuery(path, held))
            found.everyFileHolds = false;
    };
    forEachSolution(files, QueriesTold, progress, QStringLiteral(" looked up"), lookUp, ended,
                    failed, pool);
    return found;
}

// Why the output names may not all be written: one line for each that is the library's or
// takes a name already taken (without --force).
QStringList refusedNames(const std::map<QString, QList<NewSolution>>& byFile,
                         const QHash<QString, QString>& names, const AttachOptions& options,
                         const ReadOnlyLibrary& readOnly, const LibraryFiles& files) {
    QStringList refused;
    for (const auto& [libraryFile, news] : byFile) {
        const QString name = names.value(libraryFile);
        if (name.isEmpty())
            continue;
        const QString target = QDir(options.folder).filePath(name);
        if (const QString why = readOnly.fileRefusal(target, files); !why.isEmpty())
            refused << QStringLiteral("%1: %2, which is only read").arg(target, why);
        else if (!options.force && takenName(target))
            refused << existsMessage(target);
    }
    return refused;
}

// Each library file with new solutions written under its name, one after the other; what
// could not be is said on standard error and marks `failed`.
std::map<QString, Written> writeAll(const std::map<QString, QList<NewSolution>>& byFile,
                                    const QHash<QString, QString>& names,
                                    const AttachOptions& options, const LibraryFiles& files,
                                    Progress& progress, bool& failed) {
    QHash<QString, FileStamp> stamps; // of the library's files when they were read
    for (const auto& libraryFile : files)
        if (byFile.count(libraryFile->path))
            stamps.insert(libraryFile->path, libraryFile->stamp);
    std::map<QString, Written> written;
    qsizetype done = 0;
    for (const auto& [libraryFile, news] : byFile) {
        progress.tell(
            [&] { return QStringLiteral("writing: %1 of %2").arg(done).arg(byFile.size()); });
        ++done;
        Written& result = written[libraryFile];
        const QString name = names.value(libraryFile);
        if (name.isEmpty())
            result.error = QStringLiteral("%1: no name left to write it under in %2")
                               .arg(libraryFile, options.folder);
        else
            result = writeCollection(libraryFile, stamps.value(libraryFile), news, options.folder,
                                     name, options.force ? SaveOver::Entry : SaveOver::Nothing);
        if (!result.error.isEmpty()) {
            printError(result.error);
            failed = true;
        }
    }
    progress.clear();
    return written;
}

// What the lines came to, for the summary.
struct Tally {
    qsizetype placedLines = 0, duplicates = 0, notWritten = 0, notFound = 0;
    QSet<QString> levels;
};

// What became of each line: a JSON object on standard output with --json, else a line on
// standard error for each level found and for each line placed nowhere. Marks `failed` where a
// solution found could not be placed.
Tally reportLines(const Lookups& found, const std::map<QString, Written>& written,
                  const QHash<QString, QString>& names, const AttachOptions& options,
                  bool& failed) {
    Tally tally;
    for (const Line& line : found.lines) {
        const QString where = placeOf(line.file, line.line) + QStringLiteral(": ");
        QJsonArray placements;
        bool any = false;
        for (const Find& find : line.finds) {
            const Written& result = written.at(find.libraryFile);
            const NewSolution& news = found.byFile.at(find.libraryFile)[find.solution];
            const QString target = QDir(options.folder).filePath(names.value(find.libraryFile));
            Placement p;
            if (result.error.isEmpty())
                p = result.placements.value(find.solution);
            else
                p.error = QStringLiteral("not written");
            // What the lookup knows stands where the file could not tell it.
            if (p.title.isEmpty())
                p.title = find.title;
            if (!p.error.isEmpty())
                p.metrics = find.metrics;
            if (p.error.isEmpty()) {
                any = true;
                tally.duplicates += p.duplicate ? 1 : 0;
                tally.levels.insert(find.libraryFile + u'\n' + QString::number(p.level));
            } else {
                failed = true;
            }
            if (options.json) {
                placements << QJsonObject{{"library", find.libraryFile},
                                          {"out", target},
                                          {"line", news.boardLine},
                                          {"title", p.title},
                                          {"symmetry", symmetryName(find.symmetry)},
                                          {"duplicate", p.duplicate},
                                          {"rank", p.rank},
                                          {"solutions", p.solutions},
                                          {"metrics", metricsJson(p.metrics)},
                                          {"error", p.error}};
            } else if (p.error.isEmpty()) {
                const QString title =
                    find.symmetry == 0
                        ? p.title
                        : QStringLiteral("%1 (%2)").arg(p.title, symmetryName(find.symmetry));
                Progress::printLine(stderr,
                                    where + QStringLiteral("%1: %2: %3, rank %4 of %5")
                                                .arg(target, title,
                                                     p.duplicate ? QStringLiteral("already there")
                                                                 : QStringLiteral("added"),
                                                     QString::number(p.rank),
                                                     QString::number(p.solutions)));
            } else {
                Progress::printLine(stderr, where + placeOf(find.libraryFile, news.boardLine) +
                                                QStringLiteral(": ") + p.error);
            }
        }
        tally.placedLines += any ? 1 : 0;
        tally.notWritten += !any && !line.finds.empty() ? 1 : 0;
        tally.notFound += line.finds.empty() ? 1 : 0;
        if (options.json) {
            const QJsonObject object{{"file", line.file},
                                     {"line", line.line},
                                     {"placed", any},
                                     {"error", line.error},
                                     {"placements", placements}};
            Progress::write(stdout, QJsonDocument(object).toJson(QJsonDocument::Compact) + '\n');
        } else if (!line.error.isEmpty()) {
            Progress::printLine(stderr, where + line.error);
        } else if (line.finds.empty()) {
            Progress::printLine(stderr, where + QStringLiteral("no level in the library"));
        }
    }
    return tally;
}

void printSummary(const Tally& tally, const std::map<QString, Written>& written) {
    qsizetype filesWritten = 0;
    for (const auto& [libraryFile, result] : written)
        filesWritten += result.error.isEmpty() && result.written ? 1 : 0;
    Progress::printLine(stderr,
                        QStringLiteral("%1 placed in %2 of %3, %4, %5 not written, %6 not found")
                            .arg(counted(tally.placedLines, QStringLiteral("solution")),
                                 counted(tally.levels.size(), QStringLiteral("level")),
                                 counted(filesWritten, QStringLiteral("file")),
                                 counted(tally.duplicates, QStringLiteral("duplicate")))
                            .arg(tally.notWritten)
                            .arg(tally.notFound));
}
} // namespace

int attachCommand(const QStringList& arguments) {
    AttachOptions options;
    if (const auto done = readOptions(arguments, options))
        return *done;
    Progress progress;
    OpenedLibrary opened = openLibrary(options.libraries, options.cached, options.jobs, progress);
    if (opened.noneRead)
        return 2;
    const LevelLibrary& library = opened.library;
    bool failed = opened.unreadable;
    Lookups found;
    {
        WorkPool pool(options.jobs);
        found = lookUpAll(options.files, library, progress, pool, failed);
    }

    // Nothing is written unless every file may be; then each file is made, written and let go.
    const QHash<QString, QString> names = outputNames(library.files(), opened.paths);
    const QStringList refused = refusedNames(found.byFile, names, options,
                                             ReadOnlyLibrary(options.libraries), library.files());
    progress.clear();
    for (const QString& why : refused)
        printError(why);
    if (!refused.isEmpty())
        return 2;
    const std::map<QString, Written> written =
        writeAll(found.byFile, names, options, library.files(), progress, failed);

    const Tally tally = reportLines(found, written, names, options, failed);
    printSummary(tally, written);
    if (failed)
        return 2;
    return found.everyFileHolds && tally.notFound == 0 && tally.notWritten == 0 ? 0 : 1;
}
