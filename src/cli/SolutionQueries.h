// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <functional>

// A solution to look up: where it was written, its moves, or why it is not a solution.
struct Query {
    int line = 0;
    QString moves;
    QString error;
};

// Tells `lookUp` each solution of a batch input's text, as find and attach read it: a line of
// a file of solutions one per line (read as notation/SolutionText.h reads a line), or a
// snapshot of a collection that solves its own level, level by level. A collection refused is
// said and marks `unreadable`; one with no such snapshot, and a file of no solution line (empty,
// or comments only), is said, "PATH: no solution to look up", and gives false.
bool forEachQuery(const QString& path, const QString& text, bool& unreadable,
                  const std::function<void(const Query&)>& lookUp);
