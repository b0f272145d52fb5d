// SPDX-License-Identifier: GPL-3.0-or-later
#include "board/LevelMatch.h"
#include "core/TextRoutines.h"
#include "notation/Lurd.h"

#include <vector>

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
    // The boards do not change during the match: a cell found alike once is alike whenever the
    // walk comes back to it, and the first cell that differs is found where the walk first
    // meets it.
    const int width = level.width(), height = level.height();
    std::vector<uint8_t> alike(size_t(width) * size_t(height));
    auto differsFirstTime = [&](int row, int col) {
        if (row >= 0 && row < height && col >= 0 && col < width) {
            uint8_t& seen = alike[size_t(row) * size_t(width) + size_t(col)];
            if (seen)
                return false;
            seen = 1;
        }
        return differs(row, col);
    };
    QPoint man = level.man();
    if (differsFirstTime(man.y(), man.x()))
        return result;
    for (QChar letter : moves) {
        const LetterStep read = letterStep(letter);
        if (!read.letter)
            break;
        const QPoint delta(read.step.dCol, read.step.dRow);
        man += delta;
        if (level.at(man.y(), man.x()) == CellCode::Outside)
            break;
        // Both boards as they stand at the start: the man only on his start cell.
        if (differsFirstTime(man.y(), man.x()))
            return result;
        const QPoint beyond = man + delta;
        if (read.push && differsFirstTime(beyond.y(), beyond.x()))
            return result;
    }
    result.matches = true;
    return result;
}
