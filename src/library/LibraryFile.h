// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "formats/Collection.h"
#include "library/FileStamp.h"
#include "library/Records.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <memory>
#include <type_traits>
#include <vector>

// The levels one collection file gave a library, with the file's stamp when it was read, so that
// a library read again keeps them while the stamp proves the file unchanged.
// Boards are packed (PackedBoard) and titles kept as one UTF-8 text: a library holds many levels.
struct LibraryFile {
    // Kept in an index file as it lies in memory (LibraryFormat): every field of a fixed width.
    struct Level {
        quint32 cells = 0; // where its cells start in `cells`
        quint32 title = 0; // where its title starts in `titles`; it ends where the next starts
        qint32 line = 0;   // 1-based line of the board's first row
        qint32 width = 0, height = 0, manX = 0, manY = 0;
    };
    QString path;
    FileStamp stamp; // size -1: not read from a file of its own
    Records<Level> levels;
    // Kept in place of a copy when read from an index file: `levels` holds their bytes too.
    QByteArray cells;
    QByteArray titles;
    // What reading the file said of it, said again each time the library is read, whether the
    // file is read again or kept: "PATH: no level found" when it holds no level, and each board
    // left out, "PATH:LINE: TITLE: left out of the library: reason".
    QString empty;
    QStringList dropped;

    QString title(size_t level) const {
        const quint32 end =
            level + 1 < levels.size() ? levels[level + 1].title : quint32(titles.size());
        return QString::fromUtf8(titles.constData() + levels[level].title,
                                 qsizetype(end - levels[level].title));
    }
    const char* cellsOf(size_t level) const { return cells.constData() + levels[level].cells; }
};
static_assert(std::is_trivially_copyable_v<LibraryFile::Level> &&
                  sizeof(LibraryFile::Level) == 7 * 4,
              "a changed level record changes the index format: raise LibraryFormat::Version");

// A library's files, shared between copies of it: never changed once read.
using LibraryFiles = std::vector<std::shared_ptr<const LibraryFile>>;

// What reading one file gave: its levels, with what it says of them (`empty`, `dropped`), or
// why it cannot be read ("PATH: reason").
struct LibraryFileReading {
    std::shared_ptr<LibraryFile> file; // none when it cannot be read
    QString problem;
};

// Reads a collection file, stamped before and after: one that changes meanwhile is read again,
// and one that goes on changing keeps a stamp that proves nothing. In a folder (`inFolder`),
// a file of another kind (FileKinds::readByName) is read only when it looks like a collection.
LibraryFileReading readLibraryFile(const QString& path, bool inFolder);

// The levels with one man of a collection already read, as the library file `path`; the
// boards left out are said in its `dropped`.
std::shared_ptr<LibraryFile> libraryFileOf(const QString& path, const SokCollection& collection);
