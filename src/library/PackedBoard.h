// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "board/Board.h"

#include <QByteArray>
#include <QPoint>
#include <QStringList>
#include <cstdint>

// A board's cell codes, a nibble each, row after row, every row as wide as the
// widest (Outside beyond a row's end): a library holds many boards, kept in one byte array.
namespace PackedBoard {
// Appends the cells of `board`, `width` columns each row, to `bytes` from a whole byte on.
void append(const Board& board, int width, QByteArray& bytes);

inline CellCode cell(const char* cells, int width, int height, int row, int col) {
    if (row < 0 || row >= height || col < 0 || col >= width)
        return CellCode::Outside;
    const int at = row * width + col;
    return CellCode((uchar(cells[at / 2]) >> (at % 2 * 4)) & 0x0F);
}

// The board itself, its man at `man`.
inline Board board(const char* cells, int width, int height, QPoint man) {
    return Board::fromCells(width, height, man,
                            [&](int row, int col) { return cell(cells, width, height, row, col); });
}
} // namespace PackedBoard
