// SPDX-License-Identifier: GPL-3.0-or-later
#include "board/ForwardPlay.h"
#include "core/RunFailure.h"
#include "core/TextRoutines.h"
#include "notation/Lurd.h"

QString PlayResult::text() const {
    if (solves)
        return lowerCasePushes ? QStringLiteral("solves (push letters in lower case)")
                               : QStringLiteral("solves");
    return reason;
}

PlayResult playForward(Board board, const QString& moves, const PlayVisit& visit) {
    PlayResult result;
    if (result.reason = board.fault(); !result.reason.isEmpty())
        return result;
    result.played = moves;
    QPoint man = board.man();
    for (int i = 0; i < moves.size(); ++i) {
        const QChar letter = moves[i];
        auto fail = [&](const QString& why) {
            result.letter = i + 1;
            result.reason = atLetter(i + 1, letter, why);
            return result;
        };
        const std::optional<Direction> step = directionOf(asciiUpper(letter));
        if (!step)
            return fail(failureReason(FailureKind::BadSymbol));
        const bool push = isPushLetter(letter);
        const int row = man.y() + step->dRow;
        const int col = man.x() + step->dCol;
        const CellCode cell = board.at(row, col);
        if (cell == CellCode::Outside)
            return fail(QStringLiteral("the man walks off the board"));
        if (cell == CellCode::Wall)
            return fail(QStringLiteral("the man walks into a wall"));
        if (holdsBox(cell)) {
            if (!push) {
                result.lowerCasePushes = true;
                result.played[i] = asciiUpper(letter);
            }
            const int toRow = row + step->dRow;
            const int toCol = col + step->dCol;
            const CellCode to = board.at(toRow, toCol);
            if (to == CellCode::Outside)
                return fail(QStringLiteral("the box would leave the board"));
            if (to == CellCode::Wall)
                return fail(QStringLiteral("the box would go into a wall"));
            if (holdsBox(to))
                return fail(QStringLiteral("the box would go into another box"));
            board.set(row, col, withoutBox(cell));
            board.set(toRow, toCol, withBox(to));
            if (visit)
                visit(QPoint(toCol, toRow));
        } else if (push) {
            return fail(QStringLiteral("no box to push"));
        }
        man = QPoint(col, row);
        if (visit)
            visit(man);
    }
    const int off = board.boxesOffGoals();
    result.boxesOffGoals = off;
    if (off != 0) {
        result.reason = off == 1 ? QStringLiteral("1 box off goals at the end")
                                 : QStringLiteral("%1 boxes off goals at the end").arg(off);
        return result;
    }
    result.solves = true;
    return result;
}
