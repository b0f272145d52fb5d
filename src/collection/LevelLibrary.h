#pragma once

#include "collection/Board.h"
#include "collection/Collection.h"
#include "collection/LibraryFile.h"

#include <QDataStream>
#include <QHash>
#include <QList>
#include <QPoint>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

// One playable level of a library as it is shown: where it is stored, its title and its board.
struct LibraryLevel {
    QString file;
    int line = 0; // 1-based line of the board's first row
    QString title;
    QStringList rows; // in board characters, floor as " "
    QPoint man;
    int width = 0, height = 0;

    Board board() const { return Board::fromRows(rows); }
};

// The cells of the 8 x 8 square around the man's start (columns and rows -4 to 3 from it) as
// bits, row by row: a quick test of a walk against a board's walls before any play.
inline int nearBit(int dx, int dy) {
    return dx >= -4 && dx < 4 && dy >= -4 && dy < 4 ? (dy + 4) * 8 + dx + 4 : -1;
}

// A level that a solution solves, and the symmetry its letters were turned by to solve it.
struct LevelFind {
    qsizetype level = 0;
    int symmetry = 0;
};

// How far the reading of a library is: files found while a folder is listed (`listed` false),
// then files read of files found, and the levels kept so far.
struct LibraryProgress {
    bool listed = false;
    qsizetype filesFound = 0;
    qsizetype filesRead = 0;
    qsizetype levels = 0;
};
// Told the progress after each file found and each file read; answers whether to go on.
using LibraryStep = std::function<bool(const LibraryProgress&)>;

// Levels read from collection files and folders, indexed by where their boxes stand relative
// to the man's start. A solution whose push letters are in upper case fixes the cell of the
// first box it pushes (the man's walk up to its first upper-case letter, one step on), so a
// lookup plays it only on the levels with a box on that cell whose walls its walk misses.
// One written all in lower case, or one the index finds nowhere, is tried on every level.
// Playing decides: every box on a goal at the end.
// A copy is cheap: the files' levels and the index are shared, never changed once built.
class LevelLibrary {
  public:
    // Adds the levels of a collection file, or of every file of a folder and its subfolders
    // (symbolic links to folders not followed, hidden ones left out) with a collection's extension
    // (FileKinds::readByName) or that reads as a collection. Each file that cannot be read (one of
    // another kind only when it cannot be opened: binary data is no collection) and each folder
    // that cannot be listed adds one line "PATH: reason" to `problems`; the rest is read. When
    // `step` says stop, the levels read so far stay and add() gives false.
    bool add(const QString& path, QStringList& problems, const LibraryStep& step = {});
    // Makes the library what add() of each path would make, reading again every file whose stamp
    // does not prove it the file read before (FileStamp); the others' levels are kept.
    // `changed` tells whether any file was read, left out or moved.
    bool refresh(const QStringList& paths, QStringList& problems, const LibraryStep& step = {},
                 bool* changed = nullptr);
    // The files read since the last call that hold no level at all, "PATH: no level found":
    // skipped, but not silently. A kept file is not read again, so it is said once.
    QStringList takeEmptyFiles() { return std::exchange(emptyFiles_, {}); }
    // The boards read since the last call that the library leaves out, each with its file, line,
    // title and reason (a board that cannot be read, one with no man or two): said once too.
    QStringList takeDroppedLevels() { return std::exchange(droppedLevels_, {}); }
    // Adds the levels of a collection already read; only levels with one man are kept.
    void addCollection(const QString& file, const SokCollection& collection);

    qsizetype size() const { return index_ ? index_->walls.size() : 0; }
    // The files read, those without levels included.
    qsizetype fileCount() const { return qsizetype(files_.size()); }
    LibraryLevel level(qsizetype index) const;

    // Every level the moves solve under some symmetry, in the library's order, each once
    // (with the first symmetry that solves it, as stored first).
    QList<LevelFind> find(QStringView moves) const;

    // The library as bytes, and back (false, and the library empty, when they are no library).
    void write(QDataStream& out) const;
    bool read(QDataStream& in);

  private:
    using File = std::shared_ptr<const LibraryFile>;
    using Reuse = QHash<QString, File>; // files read before, by path
    bool addPath(const QString& path, Reuse& reuse, QStringList& problems, const LibraryStep& step);
    File readFile(const QString& path, bool inFolder, QStringList& problems) const;
    // One reading of a file: its levels, or why it cannot be read, or that it holds none.
    static std::shared_ptr<LibraryFile> readContent(const QString& path, bool inFolder,
                                                    QString& problem, QString& empty,
                                                    QStringList& dropped);
    void buildIndex();
    // The file of a level, and the level's place in it.
    std::pair<const LibraryFile*, size_t> locate(qsizetype index) const;

    // Where boxes stand relative to the man's start, each cell once in order, with the levels
    // that have a box there: those of keys[k] are levels[firsts[k]] to levels[firsts[k + 1]].
    struct Index {
        std::vector<qint32> keys;
        std::vector<quint32> firsts;
        std::vector<qint32> levels;
        std::vector<quint64> walls;    // of each level: walls and outside around the man's start
        std::vector<qsizetype> starts; // the first level of each file
        int widest = 0, highest = 0;   // of the boards
    };
    std::vector<File> files_;
    std::shared_ptr<const Index> index_;
    mutable QStringList emptyFiles_;
    mutable QStringList droppedLevels_;
};
