// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "board/Board.h"
#include "notation/Lurd.h"

#include <QPoint>
#include <cstdint>

// A game on a stored board by the ordinary rules, the one place a move is made: the man steps
// onto floor or a goal, or pushes the one box in front of him onto floor or a goal; a step or a
// push made is undone by unstep or unpush. The board's man is where the man stands.
class BoardPlay {
  public:
    // What a move did, or why it could not be made (the board is then unchanged).
    enum class Outcome : uint8_t {
        Stepped,
        Pushed,
        OffBoard,    // the man would walk off the board
        IntoWall,    // the man would walk into a wall
        BoxInTheWay, // a step into a box: only a push moves there
        NoBox,       // a push with no box in front of the man
        BoxOffBoard, // the box would leave the board
        BoxIntoWall, // the box would go into a wall
        BoxIntoBox,  // the box would go into another box
    };

    // The box a push moves: the cell the man steps into, and the cell it goes to.
    struct PushedBox {
        QPoint from;
        QPoint to;
    };

    // The cell one step from `cell`.
    static constexpr QPoint next(QPoint cell, Direction step) {
        return QPoint(cell.x() + step.dCol, cell.y() + step.dRow);
    }
    // The box a push by the man standing on `man` moves.
    static constexpr PushedBox pushedBox(QPoint man, Direction step) {
        const QPoint from = next(man, step);
        return {from, next(from, step)};
    }

    explicit BoardPlay(Board board) : board_(std::move(board)) {}

    const Board& board() const { return board_; }
    QPoint man() const { return board_.man(); }

    // The man walks one step, onto floor or a goal.
    Outcome step(Direction step);
    // The man pushes the box in front of him one step and follows it.
    Outcome push(Direction step);
    // Undoes the step `step` that was made last.
    void unstep(Direction step);
    // Undoes the push `step` that was made last: the box comes back and the man with it.
    void unpush(Direction step);

  private:
    // Why the man cannot walk onto a cell of code `cell`, a box aside; Stepped when he can.
    static constexpr Outcome enter(CellCode cell) {
        return cell == CellCode::Outside ? Outcome::OffBoard
               : cell == CellCode::Wall  ? Outcome::IntoWall
                                         : Outcome::Stepped;
    }
    CellCode at(QPoint cell) const { return board_.at(cell.y(), cell.x()); }
    void set(QPoint cell, CellCode code) { board_.set(cell.y(), cell.x(), code); }

    Board board_;
};

// Inline: the lookup plays every candidate level letter by letter through these two.
inline BoardPlay::Outcome BoardPlay::step(Direction step) {
    const QPoint to = next(man(), step);
    const CellCode cell = at(to);
    if (const Outcome why = enter(cell); why != Outcome::Stepped)
        return why;
    if (holdsBox(cell))
        return Outcome::BoxInTheWay;
    board_.setMan(to);
    return Outcome::Stepped;
}

inline BoardPlay::Outcome BoardPlay::push(Direction step) {
    const PushedBox box = pushedBox(man(), step);
    const CellCode cell = at(box.from);
    if (const Outcome why = enter(cell); why != Outcome::Stepped)
        return why;
    if (!holdsBox(cell))
        return Outcome::NoBox;
    const CellCode to = at(box.to);
    if (to == CellCode::Outside)
        return Outcome::BoxOffBoard;
    if (to == CellCode::Wall)
        return Outcome::BoxIntoWall;
    if (holdsBox(to))
        return Outcome::BoxIntoBox;
    set(box.from, withoutBox(cell));
    set(box.to, withBox(to));
    board_.setMan(box.from);
    return Outcome::Pushed;
}
