// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/Commands.h"
#include "cli/MetricsJson.h"
#include "cli/OpenLibrary.h"
#include "cli/Progress.h"
#include "cli/SolutionQueries.h"
#include "collection/Attach.h"
#include "collection/Symmetry.h"
#include "collection/TextFile.h"
#include "core/SaveWhole.h"
#include "core/TextRoutines.h"

#include <QCommandLineParser>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>
#include <map>
#include <vector>

namespace {
// A level a solution line found, and the new solution it gives that level's file.
struct Find {
    QString libraryFile;
    int symmetry = 0;
    int solution = 0; // among the new solutions of its file
};

// A solution line and what became of it.
struct Line {
    QString file;
    int line = 0;
    QString error; // why it is no solution
    std::vector<Find> finds;
};

// The path of a library file under the library that holds it: a file given as a library is
// its own name.
QString underLibrary(const QString& file, const QStringList& libraries) {
    for (const QString& library : libraries) {
        const QFileInfo info(library);
        if (!info.isDir()) {
            if (file == library)
                return info.fileName();
            continue;
        }
        const QString relative =
            QDir(info.absoluteFilePath()).relativeFilePath(QFileInfo(file).absoluteFilePath());
        if (!relative.startsWith(QStringLiteral("../")))
            return relative;
    }
    return QFileInfo(file).fileName();
}

// The name each library file is written under: its path under its library with .sok for its
// suffix; where two would get one name, a file that is no .sok keeps its suffix ("x.slc.sok").
// A file with no name left gets none.
QHash<QString, QString> outputNames(const LibraryFiles& files, const QStringList& libraries) {
    QHash<QString, QString> names;
    QSet<QString> taken;
    const auto isSok = [](const QString& path) {
        return QFileInfo(path).suffix().compare(u"sok", Qt::CaseInsensitive) == 0;
    };
    for (const bool sok : {true, false})
        for (const auto& file : files) {
            if (isSok(file->path) != sok)
                continue;
            const QString relative = underLibrary(file->path, libraries);
            const QFileInfo info(relative);
            const QString replaced =
                sok ? relative
                    : QDir::cleanPath(info.path() + u'/' + info.completeBaseName() +
                                      QStringLiteral(".sok"));
            for (const QString& name : {replaced, relative + QStringLiteral(".sok")})
                if (!taken.contains(name)) {
                    taken.insert(name);
                    names.insert(file->path, name);
                    break;
                }
        }
    return names;
}
} // namespace

int attachCommand(const QStringList& arguments) {
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Files solutions into the collections of a library. Every solution of the FILEs (read "
        "as find reads them: one per line, or the solving snapshots of a collection) is looked "
        "up in the libraries; each level it solves gets it, turned into the level's orientation "
        "as stored. Every library file with a level found is written to FOLDER, under its path "
        "in its library with .sok for its suffix (SLC and XSB written as SOK; where two files "
        "would get one name, the one that is no .sok keeps its suffix: x.slc.sok): the file as "
        "it stands, every level with its title, notes and solutions, and the new solutions put "
        "in. A new solution goes before the first stored solution that ranks worse (fewer "
        "moves, then pushes, box lines, box changes, pushing sessions, player lines), else after "
        "its level; stored solutions never move. Each is titled Solution (moves M, pushes P) "
        "with a note line From: FILE:LINE, and the symmetry in parentheses where it was turned. "
        "A solution with the same letters as one already there is not added again. The library "
        "is never written (FOLDER is refused inside a library folder, and so is any file of the "
        "library under FOLDER); a file under FOLDER is not overwritten without --force; each is "
        "written whole or not at all, after it was read back and found to hold its collection "
        "as it stood plus the new solutions. One line per level found on standard error, "
        "FILE:LINE: OUTFILE: TITLE: added (or already there), rank R of N, and a summary line: "
        "N solutions placed in M levels of K files, D duplicates, U not found. When the work "
        "has taken more than a second, a line on standard error tells how far it is, if "
        "standard error is a terminal. Exit status: 0 every solution placed, 1 some solution "
        "not found or no solution, 2 bad option, a file or folder that cannot be read, an "
        "output file that exists, or one that cannot be written."));
    parser.addHelpOption();
    const QCommandLineOption in(
        QStringList{QStringLiteral("in")},
        QStringLiteral("A collection file or folder to file into; repeat for more."),
        QStringLiteral("LIBRARY"));
    const QCommandLineOption out(QStringLiteral("out"),
                                 QStringLiteral("The folder the collections are written to."),
                                 QStringLiteral("FOLDER"));
    const QCommandLineOption force(QStringLiteral("force"),
                                   QStringLiteral("Overwrite files that exist under FOLDER."));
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
    parser.addOptions({in, out, force, json, noCache});
    parser.addPositionalArgument(QStringLiteral("FILE"),
                                 QStringLiteral("Solution files; - or nothing for stdin."),
                                 QStringLiteral("[FILE...|-]"));
    if (const auto done = parseOrAnswer(parser, arguments, {QStringLiteral("in")}))
        return *done;
    const QStringList libraries = parser.values(in);
    if (libraries.isEmpty())
        return usageError(arguments.first(),
                          QStringLiteral("no library to file into (--in LIBRARY)"));
    if (!parser.isSet(out))
        return usageError(arguments.first(),
                          QStringLiteral("no folder to write to (--out FOLDER)"));
    const QString folder = parser.value(out);
    // The library is only read: FOLDER is no part of it.
    const QString outside = QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
    for (const QString& library : libraries) {
        const QFileInfo info(library);
        const QString inside = QDir::cleanPath(info.absoluteFilePath());
        if (info.isDir() && (outside == inside || outside.startsWith(inside + u'/')))
            return usageError(
                arguments.first(),
                QStringLiteral("%1 is in the library %2: write to a folder outside it")
                    .arg(folder, library));
    }
    QStringList files = parser.positionalArguments();
    for (const QString& path : std::as_const(files))
        if (QFileInfo(path).isDir())
            return usageError(
                arguments.first(),
                QStringLiteral("%1 is a folder: give each library with its own --in").arg(path));
    if (files.isEmpty())
        files << QStringLiteral("-");

    Progress progress;
    OpenedLibrary opened = openLibrary(libraries, !parser.isSet(noCache), progress);
    const LevelLibrary& library = opened.library;
    bool failed = opened.unreadable;

    // Every solution looked up; the new solutions of each library file gathered.
    std::vector<Line> lines;
    std::map<QString, QList<NewSolution>> byFile; // by the library file's path
    bool everyFileHolds = true;                   // a solution to look up
    qsizetype file = 0, solutions = 0;
    for (const QString& path : files) {
        ++file;
        const std::optional<QString> text = readBatchInput(path, failed);
        if (!text)
            continue;
        const auto lookUp = [&](const Query& query) {
            ++solutions;
            progress.tellSolutions(file, files.size(), solutions, QStringLiteral(" looked up"));
            Line line{path, query.line, query.error, {}};
            if (query.error.isEmpty())
                for (const LevelFind& find : library.find(query.moves)) {
                    const LibraryLevel level = library.level(find.level);
                    QString from = QStringLiteral("%1:%2").arg(path).arg(query.line);
                    if (find.symmetry != 0)
                        from += QStringLiteral(" (%1)").arg(symmetryName(find.symmetry));
                    QList<NewSolution>& news = byFile[level.file];
                    line.finds.push_back({level.file, find.symmetry, int(news.size())});
                    news << NewSolution{level.line, turnLetters(query.moves, find.symmetry), from};
                }
            lines.push_back(std::move(line));
        };
        if (!forEachQuery(path, *text, failed, lookUp))
            everyFileHolds = false;
    }

    // Nothing is written unless every file may be; then each file is made, written and let go.
    const QHash<QString, QString> names = outputNames(library.files(), opened.paths);
    QStringList existing, ownFiles;
    QSet<QString> libraryFiles; // as the file system names them, made when a target exists
    for (const auto& [libraryFile, news] : byFile) {
        const QString name = names.value(libraryFile);
        const QString target = QDir(folder).filePath(name);
        if (name.isEmpty() || !QFileInfo::exists(target))
            continue;
        if (libraryFiles.isEmpty())
            for (const auto& file : library.files())
                libraryFiles.insert(QFileInfo(file->path).canonicalFilePath());
        if (libraryFiles.contains(QFileInfo(target).canonicalFilePath()))
            ownFiles << target;
        else if (!parser.isSet(force))
            existing << target;
    }
    progress.clear();
    for (const QString& target : std::as_const(ownFiles))
        printError(QStringLiteral("%1: a file of the library, which is only read").arg(target));
    for (const QString& target : std::as_const(existing))
        printError(QStringLiteral("%1: exists; --force overwrites it").arg(target));
    if (!existing.isEmpty() || !ownFiles.isEmpty())
        return 2;
    std::map<QString, QList<Placement>> placed; // of the files written
    qsizetype done = 0;
    for (const auto& [libraryFile, news] : byFile) {
        progress.tell(
            [&] { return QStringLiteral("writing: %1 of %2").arg(done).arg(byFile.size()); });
        ++done;
        const QString name = names.value(libraryFile);
        if (name.isEmpty()) {
            printError(QStringLiteral("%1: no name left to write it under in %2")
                           .arg(libraryFile, folder));
            failed = true;
            continue;
        }
        QString why;
        const QByteArray bytes = readTextBytes(libraryFile, why);
        const Attached result = why.isEmpty() ? attachSolutions(bytes, news) : Attached{};
        if (why.isEmpty())
            why = result.error;
        const QString target = QDir(folder).filePath(name);
        if (why.isEmpty()) {
            if (!QDir().mkpath(QFileInfo(target).path()))
                why = QStringLiteral("%1: the folder cannot be made").arg(QFileInfo(target).path());
            else if (const QString failure = saveWhole(target, result.bytes); !failure.isEmpty())
                why = QStringLiteral("%1: %2").arg(target, failure);
            else
                placed.emplace(libraryFile, result.placements);
        } else {
            why = QStringLiteral("%1: %2").arg(libraryFile, why);
        }
        if (!why.isEmpty()) {
            printError(why);
            failed = true;
        }
    }
    progress.clear();

    // What became of each line, and the summary.
    const bool asJson = parser.isSet(json);
    qsizetype placedLines = 0, duplicates = 0, notFound = 0;
    QSet<QString> levels;
    for (const Line& line : lines) {
        const QString where = QStringLiteral("%1:%2: ").arg(line.file).arg(line.line);
        QJsonArray placements;
        bool any = false;
        for (const Find& find : line.finds) {
            const auto result = placed.find(find.libraryFile);
            const NewSolution& news = byFile[find.libraryFile][find.solution];
            const QString target = QDir(folder).filePath(names.value(find.libraryFile));
            Placement p;
            if (result != placed.end())
                p = result->second[find.solution];
            else
                p.error = QStringLiteral("not written");
            if (p.error.isEmpty()) {
                any = true;
                duplicates += p.duplicate ? 1 : 0;
                levels.insert(find.libraryFile + u'\n' + QString::number(p.level));
            } else {
                failed = true;
            }
            if (asJson) {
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
                                                                 : QStringLiteral("added"))
                                                .arg(p.rank)
                                                .arg(p.solutions));
            } else {
                Progress::printLine(stderr, where + QStringLiteral("%1:%2: %3")
                                                        .arg(find.libraryFile)
                                                        .arg(news.boardLine)
                                                        .arg(p.error));
            }
        }
        placedLines += any ? 1 : 0;
        notFound += any ? 0 : 1;
        if (asJson) {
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
    Progress::printLine(stderr, QStringLiteral("%1 placed in %2 of %3, %4, %5 not found")
                                    .arg(counted(placedLines, QStringLiteral("solution")),
                                         counted(levels.size(), QStringLiteral("level")),
                                         counted(qsizetype(placed.size()), QStringLiteral("file")),
                                         counted(duplicates, QStringLiteral("duplicate")))
                                    .arg(notFound));
    if (failed)
        return 2;
    return everyFileHolds && notFound == 0 ? 0 : 1;
}
