#pragma once

#include "collection/Board.h"

#include <QList>
#include <QPoint>
#include <QString>

// The cells of a level inside its walls (reached from the man's start through any cell but a
// wall) that a solution never reaches: the man never stands on them and no box it pushes is
// ever on them. A level retrieved from the solution lacks exactly these cells.
QList<QPoint> unreachedCells(const Board& board, const QString& moves);
