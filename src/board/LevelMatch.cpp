// SPDX-License-Identifier: GPL-3.0-or-later
#include "board/LevelMatch.h"
#include "core/TextRoutines.h"
#include "notation/Lurd.h"

namespace {
// Why a cell differs, in a user's words: met once, at the end of a match.
[[gnu::noinline, gnu::cold]] QString differenceAt(int row, int col, bool outside, QChar theirs,
                                                  QChar mine) {
    return QStringLiteral("row %1, column %2 is %3 on the board, '%4' retrieved")
        .arg(row + 1)
        .arg(col + 1)
        .arg(outside ? QStringLiteral("outside") : QStringLiteral("'%1'").arg(theirs))
        .arg(mine);
}
} // namespace

MatchResult matchLevel(const Board& stored, const Board& level, const QString& moves) {
    MatchResult result;
    if (stored.men() != 1 || level.men() != 1) {
        result.reason = QStringLiteral("no single man to align the boards on");
        return result;
    }
    const QPoint shift = stored.man() - level.man();
    // Compares one cell given in the retrieved level's rows and columns.
    auto differs = [&](int row, int col) {
        const QChar mine = level.character(row, col);
        const int r = row + shift.y();
        const int c = col + shift.x();
        const bool outside = stored.at(r, c) == CellCode::Outside;
        const QChar theirs = stored.character(r, c);
        if (!outside && mine == theirs)
            return false;
        result.reason = differenceAt(r, c, outside, theirs, mine);
        return true;
    };
    QPoint man = level.man();
    if (differs(man.y(), man.x()))
        return result;
    for (QChar letter : moves) {
        const std::optional<Direction> step = directionOf(asciiUpper(letter));
        if (!step)
            break;
        const QPoint delta(step->dCol, step->dRow);
        man += delta;
        if (level.at(man.y(), man.x()) == CellCode::Outside)
            break;
        // Both boards as they stand at the start: the man only on his start cell.
        if (differs(man.y(), man.x()))
            return result;
        const QPoint beyond = man + delta;
        if (isPushLetter(letter) && differs(beyond.y(), beyond.x()))
            return result;
    }
    result.matches = true;
    return result;
}
