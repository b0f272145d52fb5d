#pragma once

#include "collection/Board.h"
#include "collection/Collection.h"

#include <QList>
#include <QPoint>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <functional>
#include <utility>
#include <vector>

// One playable level of a library: where it is stored, its title and its board, kept as one
// text (a library holds many levels; a Board per level would cost a block per row).
struct LibraryLevel {
    int file = 0; // its file, named by LevelLibrary::file()
    int line = 0; // 1-based line of the board's first row
    QString title;
    QString rows;               // the board's rows, joined by LF
    std::vector<int> rowStarts; // where each row starts in `rows`, then rows.size() + 1
    QPoint man;
    int width = 0;     // the longest row
    quint64 walls = 0; // walls and outside around the man's start, bits as nearBit() numbers them
    std::vector<QPoint> looseBoxes; // boxes off goals, relative to the man's start

    int height() const { return int(rowStarts.size()) - 1; }
    Board board() const { return Board::fromRows(rows.split(u'\n')); }
    // Whether the man cannot stand on a cell: a wall ("#", as Board reads it), or outside.
    bool blocks(int row, int col) const {
        if (row < 0 || row >= height() || col < 0 || col >= rowStarts[row + 1] - 1 - rowStarts[row])
            return true;
        return rows[rowStarts[row] + col] == u'#';
    }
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
class LevelLibrary {
  public:
    // Adds the levels of a collection file, or of every file of a folder and its subfolders
    // (symbolic links to folders not followed, hidden ones left out) with a collection's extension
    // (.sok .xsb .txt .sol) or that reads as a collection. Each file that cannot be read (one of
    // another kind only when it cannot be opened: binary data is no collection) and each folder
    // that cannot be listed adds one line "PATH: reason" to `problems`; the rest is read. When
    // `step` says stop, the levels read so far stay and add() gives false.
    bool add(const QString& path, QStringList& problems, const LibraryStep& step = {});
    // The files read since the last call that hold no level at all, "PATH: no level found":
    // skipped, but not silently.
    QStringList takeEmptyFiles() { return std::exchange(emptyFiles_, {}); }
    // Adds the levels of a collection already read; only levels with one man are kept.
    void addCollection(const QString& file, const SokCollection& collection);

    qsizetype size() const { return qsizetype(levels_.size()); }
    const LibraryLevel& level(qsizetype index) const { return levels_[size_t(index)]; }
    const QString& file(const LibraryLevel& level) const { return files_[level.file]; }

    // Every level the moves solve under some symmetry, in the library's order, each once
    // (with the first symmetry that solves it, as stored first).
    QList<LevelFind> find(QStringView moves) const;

  private:
    void addFile(const QString& path, bool inFolder, QStringList& problems);
    void append(const QString& file, const SokCollection& collection);
    void sortIndex();

    struct Entry {
        qint64 key; // a box's cell relative to the man's start
        int level;
        quint64 walls; // the level's, here to be read without the level
        bool operator<(const Entry& other) const {
            return key < other.key || (key == other.key && level < other.level);
        }
    };
    std::vector<LibraryLevel> levels_;
    QStringList files_;
    QStringList emptyFiles_;
    std::vector<Entry> index_;     // sorted once the levels of an add are in
    int widest_ = 0, highest_ = 0; // of the boards
};
