// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/CellCode.h"
#include "core/CellGrid.h"
#include "formats/BoardRows.h"

#include <QList>
#include <QPoint>
#include <QString>
#include <QStringList>
#include <cstdint>

// A stored board: a cell code per cell, the man kept apart (his cell holds its ground), and the
// man's start. Rows may differ in length; a cell beyond a row's end is outside the board.
class Board {
  public:
    // Reads rows of board characters (codeOfBoardChar); any other character is floor.
    static Board fromRows(const QStringList& rows);
    // The same of rows as a reader keeps them, without a text of each (a row beyond ASCII is
    // read as its text).
    static Board fromRows(const BoardRows& rows);
    // The widest row's length, as fromRows() reads the rows.
    int width() const;
    // A map's cells as a board, as fromRows() reads the map's text with the blanks that end its
    // rows and the blank rows that end it cut: each row up to its last cell that is neither
    // Floor nor Outside, Outside before it and any code that is no cell as floor.
    static Board fromGrid(const CellGrid& map);
    // A board of `height` rows of `width` cells as `codeAt` gives them, with its man at `man`.
    template <typename CodeAt>
    static Board fromCells(int width, int height, QPoint man, CodeAt codeAt) {
        Board board;
        board.rows_.reserve(height);
        for (int r = 0; r < height; ++r) {
            QByteArray cells(width, char(CellCode::Outside));
            for (int c = 0; c < width; ++c)
                cells[c] = char(codeAt(r, c));
            board.rows_ << cells;
        }
        board.man_ = man;
        board.men_ = 1;
        return board;
    }

    int height() const { return int(rows_.size()); }
    CellCode at(int row, int col) const {
        if (row < 0 || row >= rows_.size() || col < 0 || col >= rows_[row].size())
            return CellCode::Outside;
        return CellCode(rows_[row][col]);
    }
    void set(int row, int col, CellCode cell) { rows_[row][col] = char(cell); }

    int men() const { return men_; }
    // Why no game can be played on the board ("the board has no man"); empty when one can.
    QString fault() const;
    QPoint man() const { return man_; } // x = column, y = row
    void setMan(QPoint man) { man_ = man; }
    int boxesOffGoals() const;

    // The rows in board characters, the man included, each up to its last cell inside the
    // board: the board's text, for where it is shown or written.
    QStringList rows() const;
    // The cells as a picture draws them: what CellGrid::fromRows(rows()) gives.
    CellGrid grid() const;

    // The board character of a cell, the man included.
    QChar character(int row, int col) const {
        return characterOf(at(row, col), man_ == QPoint(col, row));
    }
    // The board character of a cell's code, with the man on it or not; Outside is a blank.
    static QChar characterOf(CellCode cell, bool man) {
        return mapCharOf(man && !blocks(cell) && !holdsBox(cell) ? withMan(cell) : cell);
    }

  private:
    // Adds a row of `length` cells as `cellAt(column)` gives them, the first man kept apart.
    template <typename CellAt> void addRow(int length, CellAt cellAt);
    // A row's cells up to its last one inside the board.
    int insideLength(int row) const;

    QList<QByteArray> rows_;
    QPoint man_{-1, -1};
    int men_ = 0;
};
