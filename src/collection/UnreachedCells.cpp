/*
 * Finds the cells of a level that a solution leaves untouched, by comparing two maps of it. A
 * flood fill from the man, passing through boxes, gives the cells inside the walls; replaying the
 * moves on a copy of the board gives those the man or a pushed box came to. The difference is
 * listed row by row.
 */
#include "collection/UnreachedCells.h"
#include "collection/Symmetry.h"
#include "notation/Lurd.h"

#include <vector>

QList<QPoint> unreachedCells(const Board& board, const QString& moves) {
    // A row is looked at only from the width found so far: rows of 5 and 7 cells give 5, then 7.
    int width = 0;
    for (int r = 0; r < board.height(); ++r)
        for (int c = width; board.at(r, c) != Board::Outside; ++c)
            width = c + 1;
    const auto at = [&](QPoint p) { return size_t(p.y()) * size_t(width) + size_t(p.x()); };
    std::vector<bool> inside(size_t(width) * size_t(board.height())),
        reached(size_t(width) * size_t(board.height()));
    // Asked before at() is used on a neighbour: a point with x == width would index the first cell
    // of the next row.
    const auto open = [&](QPoint p) {
        return !(board.at(p.y(), p.x()) & (Board::Wall | Board::Outside));
    };
    QList<QPoint> todo{board.man()};
    if (open(board.man()))
        inside[at(board.man())] = true;
    while (!todo.isEmpty()) {
        const QPoint p = todo.takeLast();
        for (const QPoint step : {QPoint(1, 0), QPoint(-1, 0), QPoint(0, 1), QPoint(0, -1)})
            if (const QPoint next = p + step; open(next) && !inside[at(next)]) {
                inside[at(next)] = true;
                todo << next;
            }
    }
    // The man's walk, with the boxes he pushes.
    Board play = board;
    QPoint man = board.man();
    reached[at(man)] = true;
    for (const QChar letter : moves) {
        const std::optional<Direction> step = directionOf(letter.toUpper());
        if (!step)
            break;
        const QPoint d(step->dCol, step->dRow), next = man + d, beyond = next + d;
        const uint8_t cell = play.at(next.y(), next.x());
        // The replay ends at the first step that cannot be made; what was reached until then still
        // counts.
        if (!open(next))
            break;
        if (cell & Board::Box) {
            const uint8_t to = play.at(beyond.y(), beyond.x());
            if (!open(beyond) || (to & Board::Box))
                break;
            // Only the Box bit moves; the other bits of both cells stay.
            play.set(next.y(), next.x(), cell & ~Board::Box);
            play.set(beyond.y(), beyond.x(), to | Board::Box);
            reached[at(beyond)] = true;
        }
        man = next;
        reached[at(man)] = true;
    }
    QList<QPoint> unreached;
    for (int r = 0; r < board.height(); ++r)
        for (int c = 0; c < width; ++c)
            if (inside[at(QPoint(c, r))] && !reached[at(QPoint(c, r))])
                unreached << QPoint(c, r);
    return unreached;
}

LevelAsSolved levelAsSolved(const QStringList& stored, int symmetry, const QString& moves) {
    // The walk and the points returned are in the orientation of the turned rows, not of `stored`.
    LevelAsSolved level{turnRows(stored, inverseSymmetry(symmetry)), {}};
    level.unreached = unreachedCells(Board::fromRows(level.rows), moves);
    return level;
}
