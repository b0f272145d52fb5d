// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/CellCode.h"

#include <QStringList>
#include <cstdint>
#include <functional>
#include <vector>

// A board as cell codes for drawing, row by row. Outside is background: no cell of the level.
struct CellGrid {
    int width = 0, height = 0;
    std::vector<CellCode> cells; // width * height codes, the top row first

    // The code of a cell; Outside beyond the grid.
    CellCode at(int row, int col) const;
    void set(int row, int col, CellCode code);

    // Makes Outside every Floor cell that floor connects to the grid's edge, and every walled-in
    // pocket of floor with no goal, box or man in it: floor that is no part of the level.
    void markOutside();

    static CellGrid filled(int width, int height, CellCode code = CellCode::Outside);
    // The codes as the caller holds them (rows and columns from 0), taken as they are.
    static CellGrid fromCodes(int width, int height,
                              const std::function<CellCode(int row, int col)>& codeAt);
    // Rows of board characters (codeOfBoardChar, any other as floor); short rows padded; then
    // markOutside().
    static CellGrid fromRows(const QStringList& rows);
};
