// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "board/Board.h"

#include <QString>
#include <QStringList>

// Whether a stored board agrees with a level retrieved from a solution on every cell the
// solution uses: the man's start (where the two are aligned), every cell the man steps on
// and every cell a box is pushed to. The walls of the retrieved level are only where the
// solution never went, so stored cells there are not compared.
struct MatchResult {
    bool matches = false;
    QString reason; // the first cell that differs, in the stored board's rows and columns
};

MatchResult matchLevel(const Board& stored, const Board& retrieved, const QString& moves);
