// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "board/Board.h"

#include <QList>
#include <QPoint>
#include <QString>
#include <QStringList>

// The cells of a level inside its walls (reached from the man's start through any cell but a
// wall) that a solution never reaches: the man never stands on them and no box it pushes is
// ever on them. A level retrieved from the solution lacks exactly these cells.
QList<QPoint> unreachedCells(const Board& board, const QString& moves);

// A stored level that a solution solves turned by `symmetry` (its letters turned by it), put
// back the way the solution was written: as the user retrieved it, with the cells the solution
// never reaches there.
struct LevelAsSolved {
    QStringList rows;
    QList<QPoint> unreached;
};
LevelAsSolved levelAsSolved(const QStringList& stored, int symmetry, const QString& moves);
