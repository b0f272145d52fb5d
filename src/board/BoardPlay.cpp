// SPDX-License-Identifier: GPL-3.0-or-later
#include "board/BoardPlay.h"

namespace {
// The cell one step back from `cell`.
QPoint back(QPoint cell, Direction step) {
    return BoardPlay::next(cell, Direction{int16_t(-step.dRow), int16_t(-step.dCol)});
}
} // namespace

BoardPlay::Outcome BoardPlay::step(Direction step) {
    const QPoint to = next(man(), step);
    const CellCode cell = at(to);
    if (cell == CellCode::Outside)
        return Outcome::OffBoard;
    if (cell == CellCode::Wall)
        return Outcome::IntoWall;
    if (holdsBox(cell))
        return Outcome::BoxInTheWay;
    board_.setMan(to);
    return Outcome::Stepped;
}

BoardPlay::Outcome BoardPlay::push(Direction step) {
    const PushedBox box = pushedBox(man(), step);
    const CellCode cell = at(box.from);
    if (cell == CellCode::Outside)
        return Outcome::OffBoard;
    if (cell == CellCode::Wall)
        return Outcome::IntoWall;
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

void BoardPlay::unstep(Direction step) {
    Q_ASSERT(!blocks(at(back(man(), step))));
    board_.setMan(back(man(), step));
}

void BoardPlay::unpush(Direction step) {
    const QPoint from = back(man(), step);
    const PushedBox box = pushedBox(from, step);
    Q_ASSERT(holdsBox(at(box.to)) && !holdsBox(at(box.from)));
    set(box.to, withoutBox(at(box.to)));
    set(box.from, withBox(at(box.from)));
    board_.setMan(from);
}
