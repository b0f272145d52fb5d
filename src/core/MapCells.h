#pragma once

#include <cstdint>
#include <vector>

// A map as the logic holds it, as cell codes row by row, for a window that draws it.
struct MapCells {
    enum Kind : uint8_t { None, UsedMap, SolvedMap, CleanMap };
    Kind kind = None; // None: no map, the maps were cleared
    int width = 0;
    int height = 0;
    std::vector<int16_t> codes; // width * height, the top row first
};
