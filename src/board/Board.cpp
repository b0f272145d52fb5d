// SPDX-License-Identifier: GPL-3.0-or-later
#include "board/Board.h"

Board Board::fromRows(const QStringList& rows) {
    Board board;
    board.rows_.reserve(rows.size());
    for (int r = 0; r < rows.size(); ++r) {
        const QString& row = rows[r];
        QByteArray cells(row.size(), char(CellCode::Floor));
        for (int c = 0; c < row.size(); ++c) {
            CellCode cell = codeOfBoardChar(row[c]).value_or(CellCode::Floor);
            if (holdsMan(cell)) {
                cell = withoutMan(cell);
                if (board.men_++ == 0)
                    board.man_ = QPoint(c, r);
            }
            cells[c] = char(cell);
        }
        board.rows_ << cells;
    }
    return board;
}

int Board::boxesOffGoals() const {
    int n = 0;
    for (const QByteArray& row : rows_)
        for (char cell : row)
            n += CellCode(cell) == CellCode::Box ? 1 : 0;
    return n;
}

QString Board::fault() const {
    if (men_ == 1)
        return QString();
    return men_ == 0 ? QStringLiteral("the board has no man")
                     : QStringLiteral("the board has %1 men").arg(men_);
}
