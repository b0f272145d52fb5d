// SPDX-License-Identifier: GPL-3.0-or-later
#include "board/Board.h"

#include <algorithm>

// Builds a board from text rows or a cell grid and turns it back into text or a grid. The builders
// here send each row through addRow(), which takes the man out of his cell, leaves the ground
// there and keeps his place and the count of men apart. The writers go through character(), which
// puts him back on that ground.
template <typename CellAt> void Board::addRow(int length, CellAt cellAt) {
    QByteArray cells(length, char(CellCode::Floor));
    char* out = cells.data();
    for (int c = 0; c < length; ++c) {
        CellCode cell = cellAt(c);
        if (holdsMan(cell)) {
            cell = withoutMan(cell);
            // Later men are taken out of their cells and counted too, but only the first sets
            // man_. The row is appended after the loop, so rows_.size() is still its own index.
            if (men_++ == 0)
                man_ = QPoint(c, int(rows_.size()));
        }
        out[c] = char(cell);
    }
    rows_ << std::move(cells);
}

Board Board::fromRows(const QStringList& rows) {
    Board board;
    board.rows_.reserve(rows.size());
    for (const QString& row : rows)
        board.addRow(int(row.size()),
                     [&](int c) { return codeOfBoardChar(row[c]).value_or(CellCode::Floor); });
    return board;
}

Board Board::fromRows(const BoardRows& rows) {
    Board board;
    board.rows_.reserve(rows.size());
    for (auto at = rows.begin(); at != rows.end(); ++at) {
        const QByteArrayView bytes = at.bytes();
        if (std::any_of(bytes.begin(), bytes.end(), [](char c) { return uchar(c) >= 0x80; })) {
            // Columns count the text's characters, as fromRows() of the text counts them.
            const QString row = QString::fromUtf8(bytes);
            board.addRow(int(row.size()),
                         [&](int c) { return codeOfBoardChar(row[c]).value_or(CellCode::Floor); });
        } else {
            // In pure ASCII a byte is a character, so the column indexes the bytes directly and no
            // QString is made.
            board.addRow(int(bytes.size()), [&](int c) {
                return codeOfBoardChar(QChar(uchar(bytes[c]))).value_or(CellCode::Floor);
            });
        }
    }
    return board;
}

// Counts stored cells, including any Outside cells that end a row, which grid() leaves out of its
// width.
int Board::width() const {
    qsizetype width = 0;
    for (const QByteArray& row : rows_)
        width = std::max(width, row.size());
    return int(width);
}

Board Board::fromGrid(const CellGrid& map) {
    auto blank = [](CellCode code) { return code == CellCode::Floor || code == CellCode::Outside; };
    Board board;
    board.rows_.reserve(map.height);
    for (int r = 0; r < map.height; ++r) {
        const CellCode* row = map.cells.data() + size_t(r) * size_t(map.width);
        int length = map.width;
        // With width 5, a row of Wall, Floor, Box, Outside, Floor is cut to length 3; a wholly
        // blank row gets length 0.
        while (length > 0 && blank(row[length - 1]))
            --length;
        board.addRow(length, [&](int c) {
            const CellCode cell = row[c];
            return cell < CellCode::Floor || cell >= CellCode::Outside ? CellCode::Floor : cell;
        });
    }
    // Only empty rows at the end go: one between others stays, since a row's index is its y
    // coordinate.
    while (!board.rows_.isEmpty() && board.rows_.last().isEmpty())
        board.rows_.removeLast();
    return board;
}

int Board::insideLength(int row) const {
    int length = int(rows_[row].size());
    while (length > 0 && at(row, length - 1) == CellCode::Outside)
        --length;
    return length;
}

QStringList Board::rows() const {
    QStringList rows;
    rows.reserve(height());
    for (int r = 0; r < height(); ++r) {
        const int length = insideLength(r);
        QString row(length, u' ');
        for (int c = 0; c < length; ++c)
            row[c] = character(r, c);
        rows << row;
    }
    return rows;
}

CellGrid Board::grid() const {
    int width = 0;
    for (int r = 0; r < height(); ++r)
        width = std::max(width, insideLength(r));
    // A cell outside the board reads as a blank in the text, which is floor.
    CellGrid grid = CellGrid::fromCodes(width, height(), [&](int r, int c) {
        // The trip through characters turns Outside into floor, so markOutside() works out the
        // outside afresh.
        return codeOfBoardChar(character(r, c)).value_or(CellCode::Floor);
    });
    grid.markOutside();
    return grid;
}

int Board::boxesOffGoals() const {
    int n = 0;
    for (const QByteArray& row : rows_)
        for (char cell : row)
            n += CellCode(cell) == CellCode::Box ? 1 : 0;
    return n;
}

QString Board::fault() const {
    // Two men read give "the board has 2 men", although man_ holds a valid cell.
    if (men_ == 1)
        return QString();
    return men_ == 0 ? QStringLiteral("the board has no man")
                     : QStringLiteral("the board has %1 men").arg(men_);
}
