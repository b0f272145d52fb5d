// SPDX-License-Identifier: GPL-3.0-or-later
#include "board/ForwardPlay.h"
#include "board/BoardPlay.h"
#include "core/RunFailure.h"
#include "core/TextRoutines.h"
#include "notation/Lurd.h"

QString PlayResult::text() const {
    if (solves)
        return lowerCasePushes ? QStringLiteral("solves (push letters in lower case)")
                               : QStringLiteral("solves");
    return reason;
}

namespace {
// Why a move could not be made, in the words of a play's result.
QString whyNot(BoardPlay::Outcome outcome) {
    // The default covers outcomes that playForward() does not report: moves that were made, and
    // BoxInTheWay, which it turns into a push first.
    switch (outcome) {
    case BoardPlay::Outcome::OffBoard:
        return QStringLiteral("the man walks off the board");
    case BoardPlay::Outcome::IntoWall:
        return QStringLiteral("the man walks into a wall");
    case BoardPlay::Outcome::NoBox:
        return QStringLiteral("no box to push");
    case BoardPlay::Outcome::BoxOffBoard:
        return QStringLiteral("the box would leave the board");
    case BoardPlay::Outcome::BoxIntoWall:
        return QStringLiteral("the box would go into a wall");
    case BoardPlay::Outcome::BoxIntoBox:
        return QStringLiteral("the box would go into another box");
    default:
        return QString();
    }
}
} // namespace

PlayResult playForward(Board board, const QString& moves, const PlayVisit& visit) {
    PlayResult result;
    if (result.reason = board.fault(); !result.reason.isEmpty())
        return result;
    result.played = moves;
    BoardPlay play(std::move(board));
    for (int i = 0; i < moves.size(); ++i) {
        const QChar letter = moves[i];
        auto fail = [&](const QString& why) {
            result.letter = i + 1;
            result.reason = atLetter(i + 1, letter, why);
            return result;
        };
        const LetterStep read = letterStep(letter);
        if (!read.letter)
            return fail(failureReason(FailureKind::BadSymbol));
        const Direction step = read.step;
        BoardPlay::Outcome outcome = read.push ? play.push(step) : play.step(step);
        if (outcome == BoardPlay::Outcome::BoxInTheWay) {
            // A step into a box pushes it, as players' programs play it.
            result.lowerCasePushes = true;
            result.played[i] = asciiUpper(letter);
            outcome = play.push(step);
        }
        if (outcome != BoardPlay::Outcome::Stepped && outcome != BoardPlay::Outcome::Pushed)
            return fail(whyNot(outcome));
        if (visit) {
            if (outcome == BoardPlay::Outcome::Pushed)
                visit(BoardPlay::next(play.man(), step));
            visit(play.man());
        }
    }
    const int off = play.board().boxesOffGoals();
    result.boxesOffGoals = off;
    if (off != 0) {
        result.reason = off == 1 ? QStringLiteral("1 box off goals at the end")
                                 : QStringLiteral("%1 boxes off goals at the end").arg(off);
        return result;
    }
    result.solves = true;
    return result;
}

// The moves are played twice: playForward() finds how many letters can be made and which are
// pushes, then a second game on a fresh copy of the board records what each one changes.
std::shared_ptr<const Timeline> playTimeline(const Board& board, const QString& moves) {
    if (!board.fault().isEmpty())
        return std::make_shared<const Timeline>();
    const PlayResult result = playForward(board, moves);
    // This grid is the picture as last recorded. Each move compares its cells with it and updates
    // it, so it must start as the board's first picture.
    CellGrid grid = board.grid();
    TimelineRecorder record;
    record.start(true, {0, 0, grid.height, grid.width});
    BoardPlay play(board);
    // If letter 57 fails, 56 are recorded. Moves that all play through are recorded in full, even
    // if boxes are left off goals.
    const int played = result.letter > 0 ? result.letter - 1 : int(result.played.size());
    // The code of a cell as the play leaves it: its ground and box, and the man.
    const auto codeOf = [&play](QPoint cell) {
        const CellCode code = play.board().at(cell.y(), cell.x());
        return play.man() == cell ? withMan(code) : code;
    };
    for (int i = 0; i < played; ++i) {
        const QChar letter = result.played[i];
        // The direction has a value here: playForward() stops at a letter without one, and such a
        // letter lies beyond played.
        const Direction step = *directionOf(asciiUpper(letter));
        const QPoint from = play.man();
        const bool push = isPushLetter(letter);
        const BoardPlay::Outcome outcome = push ? play.push(step) : play.step(step);
        if (outcome != BoardPlay::Outcome::Stepped && outcome != BoardPlay::Outcome::Pushed)
            break;
        const BoardPlay::PushedBox box = BoardPlay::pushedBox(from, step);
        // A move can change three cells at most: the one the man leaves, the one he enters, and
        // the one a pushed box goes to.
        for (const QPoint cell : {from, box.from, box.to}) {
            // Two cells ahead of a plain step nothing changes, and that cell may lie beyond the
            // grid.
            if (cell == box.to && !push)
                continue;
            const CellCode was = grid.at(cell.y(), cell.x()), now = codeOf(cell);
            // Only real changes are recorded, with the value before as well as after, and the grid
            // follows so that the next move compares with the right value.
            if (was != now) {
                record.write(cell.y(), cell.x(), cellValue(was), cellValue(now));
                grid.set(cell.y(), cell.x(), now);
            }
        }
        record.endStep(push, {0, 0, grid.height, grid.width});
    }
    // By now the grid holds the position after the last recorded move, and that is what is handed
    // over here.
    return record.take([&grid](int row, int col) { return cellValue(grid.at(row, col)); });
}
