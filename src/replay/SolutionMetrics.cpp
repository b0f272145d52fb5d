// SPDX-License-Identifier: GPL-3.0-or-later
#include "replay/SolutionMetrics.h"

#include "core/TextRoutines.h"
#include "notation/Lurd.h"

// Walks the letters once, keeping the man's relative position, and counts all three metrics on the
// way; an empty solution gives three zeros. "RRlrR" gives 1 box line, 2 pushing sessions and 3
// player lines: the last push finds the same box where the second push left it, but it follows a
// plain move.
SecondaryMetrics secondaryMetrics(const QString& solution) {
    SecondaryMetrics m;
    if (solution.isEmpty())
        return m;
    m.playerLines = 1;
    // Positions relative to the man's start; a box is told by where the last push left it.
    int row = 0, col = 0;
    bool pushedBefore = false;
    bool previousWasPush = false;
    int lastBoxRow = 0, lastBoxCol = 0;
    QChar lastPushDirection;
    QChar previousDirection;
    for (qsizetype i = 0; i < solution.size(); ++i) {
        const QChar letter = solution[i];
        // Upper case drops the push mark, so "rR" stays one player line.
        const QChar direction = asciiUpper(letter);
        const Direction step = directionOf(direction).value_or(Direction{});
        if (i > 0 && direction != previousDirection)
            ++m.playerLines;
        const bool push = isPushLetter(letter);
        if (push) {
            const int boxRow = row + step.dRow;
            const int boxCol = col + step.dCol;
            if (!pushedBefore || boxRow != lastBoxRow || boxCol != lastBoxCol ||
                direction != lastPushDirection)
                ++m.boxLines;
            if (i == 0 || !previousWasPush)
                ++m.pushingSessions;
            pushedBefore = true;
            // The push carries the box one cell on, which is where the next push of the same box
            // must find it.
            lastBoxRow = boxRow + step.dRow;
            lastBoxCol = boxCol + step.dCol;
            lastPushDirection = direction;
        }
        previousWasPush = push;
        previousDirection = direction;
        row += step.dRow;
        col += step.dCol;
    }
    return m;
}
