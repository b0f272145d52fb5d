// SPDX-License-Identifier: GPL-3.0-or-later
#include "library/LibraryFind.h"
#include "board/BoardPlay.h"
#include "board/ForwardPlay.h"
#include "board/Symmetry.h"
#include "core/TextRoutines.h"
#include "library/PackedBoard.h"
#include "notation/Lurd.h"

#include <algorithm>
#include <vector>

namespace {
// What the man's walk fixes without a board: the cells he steps on, which no wall holds, how
// far they go each way from the start, and the cell of the box the first upper-case letter
// pushes.
struct Walk {
    bool letters = true;       // only LURD letters
    std::vector<QPoint> cells; // each once, in the order of the first step on it
    int left = 0, right = 0, up = 0, down = 0;
    bool pushes = false; // some letter is upper case
    int boxX = 0, boxY = 0;
    quint64 near = 0;       // the cells near the start it steps on, as nearBit() numbers them
    bool held = false;      // some board of the library is wide and high enough for it
    std::vector<bool> seen; // the cells it steps on, row by row over left..right, up..down

    bool steps(int dx, int dy) const {
        return dx >= left && dx <= right && dy >= up && dy <= down &&
               seen[size_t((dy - up) * (right - left + 1) + dx - left)];
    }
};

// The walk of some moves; its cells only when it is at most `width` by `height` cells, as no
// board narrower or lower can hold it.
Walk walkOf(QStringView moves, int width, int height) {
    Walk walk;
    QPoint man(0, 0);
    for (const QChar letter : moves) {
        const std::optional<Direction> step = directionOf(asciiUpper(letter));
        if (!step) {
            walk.letters = false;
            return walk;
        }
        if (!walk.pushes && isPushLetter(letter)) {
            const QPoint box = BoardPlay::pushedBox(man, *step).from;
            walk.pushes = true;
            walk.boxX = box.x();
            walk.boxY = box.y();
        }
        man = BoardPlay::next(man, *step);
        walk.left = std::min(walk.left, man.x());
        walk.right = std::max(walk.right, man.x());
        walk.up = std::min(walk.up, man.y());
        walk.down = std::max(walk.down, man.y());
    }
    if (walk.right - walk.left >= width || walk.down - walk.up >= height)
        return walk;
    const int columns = walk.right - walk.left + 1;
    walk.seen.assign(size_t(columns * (walk.down - walk.up + 1)), false);
    man = QPoint(0, 0);
    for (const QChar letter : moves) {
        man = BoardPlay::next(man, *directionOf(asciiUpper(letter)));
        const int x = man.x(), y = man.y();
        if (auto cell = walk.seen[size_t((y - walk.up) * columns + x - walk.left)]; !cell) {
            cell = true;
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
bool fits(const LibraryFile::Level& level, const char* cells, const Walk& walk) {
    const int manX = level.manX, manY = level.manY;
    if (manX + walk.left < 0 || manX + walk.right >= level.width || manY + walk.up < 0 ||
        manY + walk.down >= level.height)
        return false;
    const auto at = [&](int row, int col) {
        return PackedBoard::cell(cells, level.width, level.height, row, col);
    };
    for (const QPoint cell : walk.cells)
        if (blocks(at(manY + cell.y(), manX + cell.x())))
            return false;
    // The man steps into the cell of every box he pushes.
    for (int r = 0; r < level.height; ++r)
        for (int c = 0; c < level.width; ++c)
            if (at(r, c) == CellCode::Box && !walk.steps(c - manX, r - manY))
                return false;
    return true;
}
} // namespace

QList<LevelFind> findLevels(const LibraryFiles& files, const LibraryIndex& index,
                            QStringView moves) {
    QList<LevelFind> finds;
    std::vector<bool> found;
    auto tryLevel = [&](int id, const QString& turned, const Walk& walk, int symmetry) {
        if (!found.empty() && found[size_t(id)])
            return;
        if (index.walls[size_t(id)] & walk.near)
            return;
        const auto [file, i] = index.locate(files, id);
        const LibraryFile::Level& level = file->levels[i];
        if (!fits(level, file->cellsOf(i), walk) ||
            !playForward(PackedBoard::board(file->cellsOf(i), level.width, level.height,
                                            QPoint(level.manX, level.manY)),
                         turned)
                 .solves)
            return;
        if (found.empty())
            found.resize(size_t(index.size()));
        found[size_t(id)] = true;
        finds << LevelFind{id, symmetry};
    };
    // A lower-case push before the first upper-case letter may have moved the box it pushes,
    // so when the index finds nothing every level is tried.
    for (const bool indexed : {true, false}) {
        bool pushes = false;
        for (int symmetry = 0; symmetry < SymmetryCount; ++symmetry) {
            const QString turned = turnLetters(moves, symmetry);
            const Walk walk = walkOf(turned, index.widest, index.highest);
            if (!walk.letters || turned.isEmpty())
                return {};
            pushes = walk.pushes;
            if (!walk.held)
                continue;
            if (indexed && walk.pushes) {
                const qint32 key = boxKey(walk.boxX, walk.boxY);
                const auto it = std::lower_bound(index.keys.begin(), index.keys.end(), key);
                if (it != index.keys.end() && *it == key) {
                    const size_t k = size_t(it - index.keys.begin());
                    for (quint32 e = index.firsts[k]; e < index.firsts[k + 1]; ++e)
                        tryLevel(index.levels[e], turned, walk, symmetry);
                }
            } else {
                for (int id = 0; id < int(index.size()); ++id)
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
