#pragma once

#include <QList>
#include <QPoint>
#include <QString>
#include <QStringList>
#include <cstdint>

// A stored board: walls, goals and boxes per cell and the man's start. Rows may differ in
// length; a cell beyond a row's end is outside the board.
class Board {
  public:
    enum Cell : uint8_t { Floor = 0, Wall = 1, Goal = 2, Box = 4, Outside = 8 };

    // Reads rows in board characters, "-" and "_" as floor and "p P b B" as "@ + $ *".
    static Board fromRows(const QStringList& rows);

    int height() const { return int(rows_.size()); }
    uint8_t at(int row, int col) const {
        if (row < 0 || row >= rows_.size() || col < 0 || col >= rows_[row].size())
            return Outside;
        return uint8_t(rows_[row][col]);
    }
    void set(int row, int col, uint8_t cell) { rows_[row][col] = char(cell); }

    int men() const { return men_; }
    // Why no game can be played on the board ("the board has no man"); empty when one can.
    QString fault() const;
    QPoint man() const { return man_; } // x = column, y = row
    void setMan(QPoint man) { man_ = man; }
    int boxesOffGoals() const;

    // The board character of a cell, the man included.
    QChar character(int row, int col) const {
        return characterOf(at(row, col), man_ == QPoint(col, row));
    }
    // The board character of a cell's number, with the man on it or not; Outside is a blank.
    static QChar characterOf(uint8_t cell, bool man) {
        if (cell & Outside)
            return u' ';
        if (cell & Wall)
            return u'#';
        if (cell & Box)
            return (cell & Goal) ? u'*' : u'$';
        if (man)
            return (cell & Goal) ? u'+' : u'@';
        return (cell & Goal) ? u'.' : u' ';
    }

  private:
    QList<QByteArray> rows_;
    QPoint man_{-1, -1};
    int men_ = 0;
};
