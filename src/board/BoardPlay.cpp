// SPDX-License-Identifier: GPL-3.0-or-later
#include "board/BoardPlay.h"

namespace {
// The cell one step back from `cell`.
QPoint back(QPoint cell, Direction step) {
    // Negating an int16_t yields an int, which the braces would refuse to narrow without the
    // casts.
    return BoardPlay::next(cell, Direction{int16_t(-step.dRow), int16_t(-step.dCol)});
}
} // namespace

void BoardPlay::unstep(Direction step) {
    Q_ASSERT(!blocks(at(back(man(), step))));
    board_.setMan(back(man(), step));
}

void BoardPlay::unpush(Direction step) {
    // After a push right that left the man at x = 3, from is x = 2; the box goes from x = 4 back
    // to x = 3.
    const QPoint from = back(man(), step);
    const PushedBox box = pushedBox(from, step);
    Q_ASSERT(holdsBox(at(box.to)) && !holdsBox(at(box.from)));
    set(box.to, withoutBox(at(box.to)));
    set(box.from, withBox(at(box.from)));
    board_.setMan(from);
}
