#include "collection/PackedBoard.h"

void PackedBoard::append(const Board& board, int width, QByteArray& bytes) {
    const qsizetype start = bytes.size();
    bytes.append((qsizetype(width) * board.height() + 1) / 2, '\0');
    char* cells = bytes.data() + start;
    for (int r = 0; r < board.height(); ++r)
        for (int c = 0; c < width; ++c) {
            const int at = r * width + c;
            cells[at / 2] = char(uchar(cells[at / 2]) | (board.at(r, c) << (at % 2 * 4)));
        }
}

QStringList PackedBoard::rows(const char* cells, int width, int height, QPoint man) {
    QStringList rows;
    rows.reserve(height);
    for (int r = 0; r < height; ++r) {
        int length = width;
        while (length > 0 && cell(cells, width, height, r, length - 1) == Board::Outside)
            --length;
        QString row(length, u' ');
        for (int c = 0; c < length; ++c) {
            const uint8_t at = cell(cells, width, height, r, c);
            const bool isMan = man == QPoint(c, r);
            if (at & Board::Wall)
                row[c] = u'#';
            else if (at & Board::Box)
                row[c] = at & Board::Goal ? u'*' : u'$';
            else if (at & Board::Goal)
                row[c] = isMan ? u'+' : u'.';
            else if (isMan)
                row[c] = u'@';
        }
        rows << row;
    }
    return rows;
}
