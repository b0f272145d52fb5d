// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "board/Board.h"
#include "formats/Collection.h"
#include "library/LibraryFile.h"
#include "library/LibraryFind.h"
#include "library/LibraryFolder.h"
#include "library/LibraryIndex.h"

#include <QHash>
#include <QList>
#include <QPoint>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <memory>

// One playable level of a library as it is shown: where it is stored, its title and its board.
struct LibraryLevel {
    QString file;
    int line = 0; // 1-based line of the board's first row
    QString title;
    Board board;
    int width = 0, height = 0; // as stored: the widest row, and the rows

    // In board characters, floor as " ".
    QStringList rows() const { return board.rows(); }
};

// Levels read from collection files and folders, indexed (LibraryIndex) so that a solution is
// played only on the levels it may solve (findLevels).
// A copy is cheap: the files' levels and the index are shared, never changed once built.
class LevelLibrary {
  public:
    // Adds the levels of a collection file, or of every file of a folder and its subfolders
    // (listLibraryPath) with a collection's extension (FileKinds::readByName) or that reads as a
    // collection. Each file that cannot be read (one of another kind only when it cannot be
    // opened: binary data is no collection) and each folder that cannot be listed adds one line
    // "PATH: reason" to `problems`; the rest is read. A file the library holds already, by any
    // name (the same device and inode: a link, a folder and one of its files), is not added
    // again. When `step` says stop, the levels read so far stay and add() gives false. The files
    // are read on `threads` threads side by side (WorkPool); what is added, said and told to
    // `step` is the same whatever their number, in the order of the files.
    bool add(const QString& path, QStringList& problems, const LibraryStep& step = {},
             int threads = 1);
    // Makes the library what add() of each path would make, reading again every file whose stamp
    // does not prove it the file read before (FileStamp); the others' levels are kept.
    // `changed` tells whether any file was read, left out or moved.
    bool refresh(const QStringList& paths, QStringList& problems, const LibraryStep& step = {},
                 bool* changed = nullptr, int threads = 1);
    // The library's files that hold no level at all, "PATH: no level found": skipped, but not
    // silently. A file kept from an earlier reading says what that reading said.
    QStringList emptyFiles() const;
    // The boards of the library's files that it leaves out, each with its file, line, title and
    // reason (a board that cannot be read, one with no man or two), kept files' boards too.
    QStringList droppedLevels() const;
    // Adds the levels of a collection already read; only levels with one man are kept.
    void addCollection(const QString& file, const SokCollection& collection);

    qsizetype size() const { return index_ ? index_->size() : 0; }
    // The files read, those without levels included.
    qsizetype fileCount() const { return qsizetype(files_.size()); }
    LibraryLevel level(qsizetype index) const;

    // Every level the moves solve under some symmetry (findLevels).
    QList<LevelFind> find(QStringView moves) const;

    // The files and the index, as an index file keeps them (LibraryFormat), and back.
    const LibraryFiles& files() const { return files_; }
    const LibraryIndex* index() const { return index_.get(); }
    static LevelLibrary of(LibraryFiles files, std::shared_ptr<const LibraryIndex> index);

  private:
    using Reuse = QHash<QString, std::shared_ptr<const LibraryFile>>; // files read before
    // The files added, by what tells them apart: their device and inode, or the name of one
    // that is not there to look at.
    struct Seen {
        QSet<std::pair<quint64, quint64>> files;
        QSet<QString> missing;
        // Whether the file is added already; if not, it is from now on.
        bool take(const QString& path, const FileStamp& stamp);
    };
    bool addPath(const QString& path, Reuse& reuse, Seen& seen, QStringList& problems,
                 const LibraryStep& step, int threads);

    LibraryFiles files_;
    std::shared_ptr<const LibraryIndex> index_;
};
