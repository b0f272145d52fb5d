// SPDX-License-Identifier: GPL-3.0-or-later
#include "library/PackedBoard.h"

void PackedBoard::append(const Board& board, int width, QByteArray& bytes) {
    const qsizetype start = bytes.size();
    bytes.append((qsizetype(width) * board.height() + 1) / 2, '\0');
    char* cells = bytes.data() + start;
    for (int r = 0; r < board.height(); ++r)
        for (int c = 0; c < width; ++c) {
            const int at = r * width + c;
            cells[at / 2] =
                char(uchar(cells[at / 2]) | (cellValue(board.at(r, c)) << (at % 2 * 4)));
        }
}
