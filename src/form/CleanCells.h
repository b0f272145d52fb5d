// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/CellCode.h"

#include <cstdint>

// The clean map's rule, for the form and for the batch's retrieval: a cell of the frame
// top..bottom, left..right is kept when one of its eight neighbours inside the frame is open;
// any other is needless and made Outside.
template <typename OpenAt> // bool openAt(int row, int col)
inline bool touchesOpen(int r, int c, int top, int bottom, int left, int right,
                        const OpenAt& openAt) {
    return (c > left && openAt(r, c - 1)) || (c > left && r > top && openAt(r - 1, c - 1)) ||
           (c > left && r < bottom && openAt(r + 1, c - 1)) || (c < right && openAt(r, c + 1)) ||
           (c < right && r > top && openAt(r - 1, c + 1)) ||
           (c < right && r < bottom && openAt(r + 1, c + 1)) || (r > top && openAt(r - 1, c)) ||
           (r < bottom && openAt(r + 1, c));
}

// What a cell of the clean map holds once its map text is read back into the grid: Outside
// (drawn as a blank) reads as Floor, a value that is no cell (drawn as "?") as -1.
inline int16_t cleanMapCode(int16_t code) {
    return codeOfMapChar(mapCharOf(code));
}
