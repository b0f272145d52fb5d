// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/OpenLibrary.h"
#include "cli/Commands.h"
#include "cli/Progress.h"
#include "core/FilePath.h"
#include "core/TextRoutines.h"
#include "library/LibraryCache.h"

#include <cstdio>

OpenedLibrary openLibrary(const QStringList& libraries, bool cached, int threads,
                          Progress& progress) {
    OpenedLibrary opened;
    const LibraryStep reading = [&progress](const LibraryProgress& p) {
        progress.tell([&p] {
            return p.listed ? QStringLiteral("reading the library: %1 of %2, %3")
                                  .arg(p.filesRead)
                                  .arg(counted(p.filesFound, QStringLiteral("file")),
                                       counted(p.levels, QStringLiteral("level")))
                            : QStringLiteral("listing the library: %1")
                                  .arg(counted(p.filesFound, QStringLiteral("file")));
        });
        return true;
    };
    for (const QString& path : libraries) {
        // A link that leads nowhere is there, and is said as the file it cannot read.
        if (fileTypeOf(path, false) == FileType::Missing) {
            printError(QStringLiteral("%1: no such file or folder").arg(path));
            opened.unreadable = true;
        } else {
            opened.paths << path;
        }
    }
    const QStringList& paths = opened.paths;
    const QString cacheFile = cached && !paths.isEmpty()
                                  ? LibraryCache::fileFor(LibraryCache::folder(), paths)
                                  : QString();
    LevelLibrary& library = opened.library;
    const LibraryUpdate update = LibraryCache::update(library, paths, cacheFile, reading, threads);
    for (const QStringList* said : {&update.problems, &update.empty, &update.dropped})
        for (const QString& line : *said)
            printError(line);
    opened.unreadable = opened.unreadable || !update.problems.isEmpty();
    // Nothing to look anything up in: said once, not as every solution's "no level".
    opened.noneRead = opened.unreadable && library.fileCount() == 0;
    if (opened.noneRead) {
        printError(QStringLiteral("no library could be read: %1")
                       .arg(libraries.join(QStringLiteral(", "))));
        return opened;
    }
    // Said once, not only as every solution's "no level in the library".
    if (library.size() == 0 && !paths.isEmpty() && update.problems.isEmpty())
        printError(QStringLiteral("the library holds no level: %1 read in %2")
                       .arg(counted(library.fileCount(), QStringLiteral("file")),
                            paths.join(QStringLiteral(", "))));
    return opened;
}

QStringList LibraryChoice::paths() const {
    QStringList paths;
    for (const DefaultLibrary::Source& source : sources)
        paths << source.path;
    return paths;
}

QString LibraryChoice::said() const {
    QStringList said;
    for (const DefaultLibrary::Source& source : sources)
        said << QStringLiteral("%1 (%2)").arg(source.path, source.origin);
    return printableLine(said.join(QStringLiteral(", ")));
}

LibraryChoice chooseLibraries(const QStringList& named, bool sayMissing) {
    LibraryChoice choice;
    choice.named = !named.isEmpty();
    if (choice.named) {
        for (const QString& path : named)
            choice.sources.push_back({path, QStringLiteral("named by --in")});
        return choice;
    }
    if (const QString missing = DefaultLibrary::shippedMissing(); !missing.isEmpty() && sayMissing)
        printError(missing + QStringLiteral("; reinstall Morvalen, or name a library with --in"));
    choice.sources = DefaultLibrary::all();
    return choice;
}

QCommandLineOption listLibraryOption() {
    return QCommandLineOption(
        QStringLiteral("list-library"),
        QStringLiteral("Print the libraries that would be searched, in order, one a line: PATH "
                       "(where it comes from), and do nothing else."));
}

int listLibraries(const LibraryChoice& choice) {
    QByteArray out;
    for (const DefaultLibrary::Source& source : choice.sources)
        out += (printableLine(QStringLiteral("%1 (%2)").arg(source.path, source.origin)) + u'\n')
                   .toUtf8();
    std::fwrite(out.constData(), 1, size_t(out.size()), stdout);
    return choice.sources.isEmpty() ? 2 : 0;
}

QCommandLineOption noCacheOption() {
    return QCommandLineOption(
        QStringLiteral("no-cache"),
        QStringLiteral("Read the whole library afresh and keep nothing. Without it the index of "
                       "the library is kept in a file under the user's cache folder (e.g. "
                       "~/.cache/morvalen-cli), one per list of libraries, and the next call "
                       "reads again every file whose device, inode, size, modification or change "
                       "time differ from when it was read, or that had changed just before."));
}
