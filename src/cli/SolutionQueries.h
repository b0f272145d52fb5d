// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "cli/SolutionInputs.h"

#include <QString>

// A solution to look up: where it was written, its moves, or why it is not a solution.
struct Query {
    int line = 0;
    QString moves;
    QString error;
};

// What find and attach look up of which solutions are told: the snapshots that solve their own
// level, and every line (Told).
constexpr Told QueriesTold{false, true};

// A solution told as find and attach look it up: a snapshot's moves as its board played them,
// or a line looked up when it can be played forwards (the boards tell pushes in lower case),
// else its reason in the form's words.
Query queryOf(const SolutionInput& input);

// Whether an input held a solution to look up; one that held none (a collection without a
// solution, a file of no solution line: empty, or comments only) is said,
// "PATH: no solution to look up".
bool holdsQuery(const QString& path, const InputHeld& held);
