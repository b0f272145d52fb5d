// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "library/LibraryIndex.h"

#include <QList>
#include <QStringView>

// A level that a solution solves, and the symmetry its letters were turned by to solve it.
struct LevelFind {
    qsizetype level = 0;
    int symmetry = 0;
};

// Every level of the files that the moves solve under some symmetry, in the index's order, each
// once (with the first symmetry that solves it, as stored first). A solution whose push letters
// are in upper case fixes the cell of the first box it pushes (the man's walk up to its first
// upper-case letter, one step on), so it is played only on the levels with a box on that cell
// whose walls its walk misses; one written all in lower case, or one the index finds nowhere,
// is tried on every level. Playing decides: every box on a goal at the end.
QList<LevelFind> findLevels(const LibraryFiles& files, const LibraryIndex& index,
                            QStringView moves);
