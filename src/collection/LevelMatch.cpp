#include "collection/LevelMatch.h"

namespace {
constexpr int Steps[4][2] = {{0, -1}, {-1, 0}, {0, 1}, {1, 0}};
}

MatchResult matchLevel(const Board& stored, const QStringList& retrieved, const QString& moves) {
    MatchResult result;
    const Board level = Board::fromRows(retrieved);
    if (stored.men() != 1 || level.men() != 1) {
        result.reason = QStringLiteral("no single man to align the boards on");
        return result;
    }
    const QPoint shift = stored.man() - level.man();
    // Compares one cell given in the retrieved level's rows and columns.
    auto differs = [&](int row, int col) {
        const QChar mine = level.character(row, col);
        const int r = row + shift.y();
        const int c = col + shift.x();
        const bool outside = stored.at(r, c) & Board::Outside;
        const QChar theirs = stored.character(r, c);
        if (!outside && mine == theirs)
            return false;
        result.reason =
            QStringLiteral("row %1, column %2 is %3 on the board, '%4' retrieved")
                .arg(r + 1)
                .arg(c + 1)
                .arg(outside ? QStringLiteral("outside") : QStringLiteral("'%1'").arg(theirs))
                .arg(mine);
        return true;
    };
    QPoint man = level.man();
    if (differs(man.y(), man.x()))
        return result;
    for (QChar letter : moves) {
        const int d = int(QStringView(u"lurd").indexOf(letter.toLower()));
        if (d < 0)
            break;
        man += QPoint(Steps[d][1], Steps[d][0]);
        if (level.at(man.y(), man.x()) & Board::Outside)
            break;
        // Both boards as they stand at the start: the man only on his start cell.
        if (differs(man.y(), man.x()))
            return result;
        const QPoint beyond = man + QPoint(Steps[d][1], Steps[d][0]);
        if (letter.isUpper() && differs(beyond.y(), beyond.x()))
            return result;
    }
    result.matches = true;
    return result;
}
