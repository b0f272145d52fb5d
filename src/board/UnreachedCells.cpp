// SPDX-License-Identifier: GPL-3.0-or-later
#include "board/UnreachedCells.h"
#include "board/BoardPlay.h"
#include "board/ForwardPlay.h"
#include "board/Symmetry.h"

#include <vector>

// Flood-fills from the man for the cells inside the walls, replays the moves to mark those used,
// and returns the difference row by row. A board with a fault yields an empty list. The other
// function first turns the stored rows back, so the moves fit them as written.
QList<QPoint> unreachedCells(const Board& board, const QString& moves) {
    if (!board.fault().isEmpty())
        return {};
    // Rows may differ in length: with rows of 5 and 7 cells, the second scan resumes at column 5
    // and ends with width 7.
    int width = 0;
    for (int r = 0; r < board.height(); ++r)
        for (int c = width; board.at(r, c) != CellCode::Outside; ++c)
            width = c + 1;
    const auto at = [&](QPoint p) { return size_t(p.y()) * size_t(width) + size_t(p.x()); };
    std::vector<bool> inside(size_t(width) * size_t(board.height())),
        reached(size_t(width) * size_t(board.height()));
    const auto open = [&](QPoint p) { return !blocks(board.at(p.y(), p.x())); };
    QList<QPoint> todo{board.man()};
    if (open(board.man()))
        inside[at(board.man())] = true;
    while (!todo.isEmpty()) {
        const QPoint p = todo.takeLast();
        for (const QChar letter : QStringView(u"LURD"))
            if (const QPoint next = BoardPlay::next(p, *directionOf(letter));
                open(next) && !inside[at(next)]) {
                // Marked when queued, not when taken, so no neighbour queues it twice.
                inside[at(next)] = true;
                todo << next;
            }
    }
    // The man's walk, with the boxes he pushes; the play goes no further than it can.
    reached[at(board.man())] = true;
    playForward(board, moves, [&](QPoint cell) { reached[at(cell)] = true; });
    QList<QPoint> unreached;
    for (int r = 0; r < board.height(); ++r)
        for (int c = 0; c < width; ++c)
            if (inside[at(QPoint(c, r))] && !reached[at(QPoint(c, r))])
                unreached << QPoint(c, r);
    return unreached;
}

LevelAsSolved levelAsSolved(const QStringList& stored, int symmetry, const QString& moves) {
    // Symmetry 1 is undone by three quarter turns: (4 - 1) % 4 = 3.
    LevelAsSolved level{turnRows(stored, inverseSymmetry(symmetry)), {}};
    // Measured on the turned rows, so the points index `level.rows`, not `stored`.
    level.unreached = unreachedCells(Board::fromRows(level.rows), moves);
    return level;
}
