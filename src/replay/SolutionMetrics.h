// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// The community's secondary metrics of a solution, from its letters alone.
struct SecondaryMetrics {
    int boxLines = 0;        // pushes that change the box or the direction of the pushes
    int pushingSessions = 0; // pushes that start the solution or follow a plain move
    int playerLines = 0;     // 1 + steps whose direction differs from the step before
};

// The solution holds only l u r d L U R D.
SecondaryMetrics secondaryMetrics(const QString& solution);
