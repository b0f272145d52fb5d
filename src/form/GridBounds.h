// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/MorvalenState.h"

#include <cstdint>

// The backward replay's rules of the grid, for the form and for the batch's retrieval alike.

// Rows and columns 1 to GridLast are prepared; row and column 0 never are.
inline bool inPreparedArea(int row, int col) {
    return row >= 1 && row <= GridLast && col >= 1 && col <= GridLast;
}

// Widens the bounds by one coordinate: a value below the minimum lowers it, else one above the
// maximum raises it.
inline void widen(int16_t value, int16_t& min, int16_t& max) {
    if (value < min)
        min = value;
    else if (value > max)
        max = value;
}
