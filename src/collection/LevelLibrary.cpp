#include "collection/LevelLibrary.h"
#include "collection/ForwardPlay.h"
#include "collection/SokReader.h"
#include "collection/Symmetry.h"
#include "collection/TextFile.h"
#include "notation/Lurd.h"

#include <QDirIterator>
#include <QFileInfo>
#include <algorithm>
#include <unordered_set>

namespace {
qint64 cellKey(int dx, int dy) {
    return (qint64(dy) << 32) | quint32(dx);
}

// A folder whose files cannot be listed is said once, as a file that cannot be read is.
bool isReadableFolder(const QFileInfo& folder) {
    return folder.isReadable() && folder.isExecutable();
}

QString unreadableFolder(const QString& path) {
    return QStringLiteral("%1: the folder cannot be read").arg(path);
}

bool hasCollectionExtension(const QString& path) {
    const QString suffix = QFileInfo(path).suffix().toLower();
    return suffix == u"sok" || suffix == u"xsb" || suffix == u"txt" || suffix == u"sol";
}

// What the man's walk fixes without a board: the cells he steps on, which no wall holds, how
// far they go each way from the start, and the cell of the box the first upper-case letter
// pushes.
struct Walk {
    bool letters = true;       // only LURD letters
    std::vector<QPoint> cells; // each once, in the order of the first step on it
    int left = 0, right = 0, up = 0, down = 0;
    bool pushes = false; // some letter is upper case
    int boxX = 0, boxY = 0;
    quint64 near = 0;                // the cells near the start it steps on, as LibraryLevel::walls
    bool held = false;               // some board of the library is wide and high enough for it
    std::unordered_set<qint64> seen; // the cells it steps on, when held
};

// The walk of some moves; its cells only when it is at most `width` by `height` cells, as no
// board narrower or lower can hold it.
Walk walkOf(QStringView moves, int width, int height) {
    Walk walk;
    int x = 0, y = 0;
    for (const QChar letter : moves) {
        const std::optional<Direction> step =
            directionOf(QChar(letter.unicode() >= u'a' ? letter.unicode() - 32 : letter.unicode()));
        if (!step) {
            walk.letters = false;
            return walk;
        }
        x += step->dCol;
        y += step->dRow;
        if (!walk.pushes && isPushLetter(letter)) {
            walk.pushes = true;
            walk.boxX = x;
            walk.boxY = y;
        }
        walk.left = std::min(walk.left, x);
        walk.right = std::max(walk.right, x);
        walk.up = std::min(walk.up, y);
        walk.down = std::max(walk.down, y);
    }
    if (walk.right - walk.left >= width || walk.down - walk.up >= height)
        return walk;
    std::unordered_set<qint64>& seen = walk.seen;
    x = y = 0;
    for (const QChar letter : moves) {
        const Direction step = *directionOf(
            QChar(letter.unicode() >= u'a' ? letter.unicode() - 32 : letter.unicode()));
        x += step.dCol;
        y += step.dRow;
        if (seen.insert(cellKey(x, y)).second) {
            walk.cells.emplace_back(x, y);
            if (const int bit = nearBit(x, y); bit >= 0)
                walk.near |= quint64(1) << bit;
        }
    }
    walk.held = true;
    return walk;
}

// Whether the walk stays on the level's board off its walls and steps on every box off a goal:
// most levels are told apart here, before a play.
bool fits(const LibraryLevel& level, const Walk& walk) {
    if (level.walls & walk.near)
        return false;
    const QPoint man = level.man;
    if (man.x() + walk.left < 0 || man.x() + walk.right >= level.width || man.y() + walk.up < 0 ||
        man.y() + walk.down >= level.height())
        return false;
    for (const QPoint cell : walk.cells)
        if (level.blocks(man.y() + cell.y(), man.x() + cell.x()))
            return false;
    // The man steps into the cell of every box he pushes.
    for (const QPoint box : level.looseBoxes)
        if (!walk.seen.count(cellKey(box.x(), box.y())))
            return false;
    return true;
}
} // namespace

bool LevelLibrary::add(const QString& path, QStringList& problems, const LibraryStep& step) {
    LibraryProgress progress;
    const auto goOn = [&] { return !step || step(progress); };
    const QFileInfo info(path);
    QStringList paths;
    if (!info.isDir()) {
        paths << path;
    } else if (!isReadableFolder(info)) {
        problems << unreadableFolder(path);
    } else {
        // Symbolic links to folders are not followed, so a link loop cannot trap the walk;
        // hidden files and folders (.git, .DS_Store) and devices are left out; the files are
        // read in the order of their paths. A link that leads nowhere (or to itself) is read,
        // to be said as a file that cannot be.
        QDirIterator it(path, QDir::Files | QDir::Dirs | QDir::System | QDir::NoDotAndDotDot,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString next = it.next();
            const QFileInfo entry = it.fileInfo();
            if (entry.isDir()) {
                if (!entry.isSymLink() && !isReadableFolder(entry))
                    problems << unreadableFolder(next);
                continue;
            }
            if (!entry.isFile() && !(entry.isSymLink() && !entry.exists()))
                continue; // a device, a pipe or a socket
            paths << next;
            progress.filesFound = paths.size();
            if (!goOn())
                return false;
        }
        paths.sort();
    }
    progress.listed = true;
    progress.filesFound = paths.size();
    bool whole = true;
    for (const QString& file : std::as_const(paths)) {
        addFile(file, info.isDir(), problems);
        ++progress.filesRead;
        progress.levels = size();
        if (!goOn()) {
            whole = false;
            break;
        }
    }
    sortIndex();
    return whole;
}

void LevelLibrary::addCollection(const QString& file, const SokCollection& collection) {
    append(file, collection);
    sortIndex();
}

void LevelLibrary::addFile(const QString& path, bool inFolder, QStringList& problems) {
    // In a folder, a file of another kind is read only when it looks like a collection: one
    // that is no text (binary, too large) is none, one that cannot be opened might be.
    const bool otherKind = inFolder && !hasCollectionExtension(path);
    QString why;
    const QString text = readTextFile(path, why);
    if (!why.isEmpty()) {
        if (!otherKind || !QFileInfo(path).isReadable())
            problems << QStringLiteral("%1: %2").arg(path, why);
        return;
    }
    if (otherKind && !looksLikeCollection(text))
        return;
    const SokCollection collection = readSok(text);
    if (!collection.error.isEmpty())
        problems << QStringLiteral("%1: %2").arg(path, collection.error);
    else if (!collection.hasBoards())
        emptyFiles_ << QStringLiteral("%1: no level found").arg(path);
    append(path, collection);
}

void LevelLibrary::append(const QString& file, const SokCollection& collection) {
    bool named = false;
    for (qsizetype i = 0; i < collection.levels.size(); ++i) {
        const SokLevel& stored = collection.levels[i];
        const Board board = Board::fromRows(stored.board);
        if (!board.fault().isEmpty())
            continue;
        if (!named) {
            files_ << file;
            named = true;
        }
        LibraryLevel level;
        level.file = int(files_.size() - 1);
        level.line = stored.line;
        level.title = collection.levelName(i);
        const int id = int(levels_.size());
        const QPoint man = board.man();
        level.man = man;
        level.rows = stored.board.join(u'\n');
        level.rowStarts.reserve(size_t(board.height() + 1));
        const size_t firstEntry = index_.size();
        int start = 0;
        for (int r = 0; r < board.height(); ++r) {
            const int width = int(stored.board[r].size());
            level.rowStarts.push_back(start);
            start += width + 1;
            level.width = std::max(level.width, width);
            for (int c = 0; c < width; ++c)
                if (const uint8_t cell = board.at(r, c); cell & Board::Box) {
                    index_.push_back({cellKey(c - man.x(), r - man.y()), id, 0});
                    if (!(cell & Board::Goal))
                        level.looseBoxes.emplace_back(c - man.x(), r - man.y());
                }
        }
        level.rowStarts.push_back(start);
        for (int dy = -4; dy < 4; ++dy)
            for (int dx = -4; dx < 4; ++dx)
                if (level.blocks(man.y() + dy, man.x() + dx))
                    level.walls |= quint64(1) << nearBit(dx, dy);
        for (size_t i = firstEntry; i < index_.size(); ++i)
            index_[i].walls = level.walls;
        widest_ = std::max(widest_, level.width);
        highest_ = std::max(highest_, level.height());
        levels_.push_back(std::move(level));
    }
}

void LevelLibrary::sortIndex() {
    std::sort(index_.begin(), index_.end());
}

QList<LevelFind> LevelLibrary::find(QStringView moves) const {
    QList<LevelFind> finds;
    std::vector<bool> found;
    auto tryLevel = [&](int id, const QString& turned, const Walk& walk, int symmetry) {
        if (!found.empty() && found[size_t(id)])
            return;
        const LibraryLevel& level = levels_[size_t(id)];
        if (!fits(level, walk) || !playForward(level.board(), turned).solves)
            return;
        if (found.empty())
            found.resize(levels_.size());
        found[size_t(id)] = true;
        finds << LevelFind{id, symmetry};
    };
    // A lower-case push before the first upper-case letter may have moved the box it pushes,
    // so when the index finds nothing every level is tried.
    for (const bool indexed : {true, false}) {
        bool pushes = false;
        for (int symmetry = 0; symmetry < SymmetryCount; ++symmetry) {
            const QString turned = turnLetters(moves, symmetry);
            const Walk walk = walkOf(turned, widest_, highest_);
            if (!walk.letters || turned.isEmpty())
                return {};
            pushes = walk.pushes;
            if (!walk.held)
                continue;
            if (indexed && walk.pushes) {
                const Entry first{cellKey(walk.boxX, walk.boxY), 0, 0};
                for (auto it = std::lower_bound(index_.begin(), index_.end(), first);
                     it != index_.end() && it->key == first.key; ++it)
                    if (!(it->walls & walk.near))
                        tryLevel(it->level, turned, walk, symmetry);
            } else {
                for (int id = 0; id < int(levels_.size()); ++id)
                    tryLevel(id, turned, walk, symmetry);
            }
        }
        if (!finds.isEmpty() || !pushes)
            break;
    }
    std::sort(finds.begin(), finds.end(),
              [](const LevelFind& a, const LevelFind& b) { return a.level < b.level; });
    return finds;
}
