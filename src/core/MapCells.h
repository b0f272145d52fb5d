// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <vector>

// A map as the logic holds it, as cell codes row by row, for a window that draws it; empty
// when the maps were cleared.
struct MapCells {
    int width = 0;
    int height = 0;
    std::vector<int16_t> codes; // width * height, the top row first
};
