// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/CellCode.h"

#include <QStringList>
#include <cstdint>
#include <vector>

// A board as cell codes, row by row: the one type a board passes in between the form, the
// library, the pictures and the window. Outside is background: no cell of the level. Text is
// made of it only where a board is shown or written (rows()).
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
    template <typename CodeAt> // CellCode codeAt(int row, int col)
    static CellGrid fromCodes(int width, int height, CodeAt codeAt) {
        CellGrid grid = filled(width, height);
        for (int row = 0; row < grid.height; ++row)
            for (int col = 0; col < grid.width; ++col)
                grid.cells[size_t(row) * size_t(grid.width) + size_t(col)] = codeAt(row, col);
        return grid;
    }
    // Rows of board characters (codeOfBoardChar, any other as floor); short rows padded; then
    // markOutside().
    static CellGrid fromRows(const QStringList& rows);

    // The rows in map characters (mapCharOf), every row as wide as the grid.
    QStringList rows() const;
    // The level the grid holds as a picture shows it: what fromRows(levelRows(rows())) gives,
    // made from the cells: blank rows and columns at the bottom and right cut, any code that is
    // no cell read as floor, then markOutside().
    CellGrid level() const;
};
