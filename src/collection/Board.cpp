#include "collection/Board.h"

Board Board::fromRows(const QStringList& rows) {
    Board board;
    board.rows_.reserve(rows.size());
    for (int r = 0; r < rows.size(); ++r) {
        const QString& row = rows[r];
        QByteArray cells(row.size(), char(Floor));
        for (int c = 0; c < row.size(); ++c) {
            uint8_t cell = Floor;
            switch (row[c].unicode()) {
            case u'#':
                cell = Wall;
                break;
            case u'.':
                cell = Goal;
                break;
            case u'$':
            case u'b':
                cell = Box;
                break;
            case u'*':
            case u'B':
                cell = Box | Goal;
                break;
            case u'+':
            case u'P':
                cell = Goal;
                [[fallthrough]];
            case u'@':
            case u'p':
                if (board.men_++ == 0)
                    board.man_ = QPoint(c, r);
                break;
            default:
                break;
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
            n += (cell & (Box | Goal)) == Box ? 1 : 0;
    return n;
}

QString Board::fault() const {
    if (men_ == 1)
        return QString();
    return men_ == 0 ? QStringLiteral("the board has no man")
                     : QStringLiteral("the board has %1 men").arg(men_);
}
