#include "collection/ForwardPlay.h"

namespace {
struct Step {
    int dRow;
    int dCol;
};

int directionOf(QChar letter) {
    return int(QStringView(u"lurd").indexOf(letter.toLower()));
}
constexpr Step Steps[] = {{0, -1}, {-1, 0}, {0, 1}, {1, 0}};
} // namespace

QString PlayResult::text() const {
    if (solves)
        return QStringLiteral("solves");
    return reason;
}

PlayResult playForward(Board board, const QString& moves) {
    PlayResult result;
    if (board.men() != 1) {
        result.reason = board.men() == 0 ? QStringLiteral("the board has no man")
                                         : QStringLiteral("the board has %1 men").arg(board.men());
        return result;
    }
    QPoint man = board.man();
    for (int i = 0; i < moves.size(); ++i) {
        const QChar letter = moves[i];
        auto fail = [&](const QString& why) {
            result.letter = i + 1;
            const QString shown =
                letter.isPrint() ? QString(letter)
                                 : QStringLiteral("U+%1").arg(letter.unicode(), 4, 16, QChar(u'0'));
            result.reason = QStringLiteral("letter %1 '%2': %3").arg(i + 1).arg(shown, why);
            return result;
        };
        const int d = directionOf(letter);
        if (d < 0 || letter.unicode() > 127)
            return fail(QStringLiteral("not one of l u r d L U R D"));
        const bool push = letter.isUpper();
        const int row = man.y() + Steps[d].dRow;
        const int col = man.x() + Steps[d].dCol;
        const uint8_t cell = board.at(row, col);
        if (cell & Board::Outside)
            return fail(QStringLiteral("the man walks off the board"));
        if (cell & Board::Wall)
            return fail(QStringLiteral("the man walks into a wall"));
        if (cell & Board::Box) {
            if (!push)
                return fail(QStringLiteral("a box stands in the way of a plain move"));
            const int toRow = row + Steps[d].dRow;
            const int toCol = col + Steps[d].dCol;
            const uint8_t to = board.at(toRow, toCol);
            if (to & Board::Outside)
                return fail(QStringLiteral("the box would leave the board"));
            if (to & Board::Wall)
                return fail(QStringLiteral("the box would go into a wall"));
            if (to & Board::Box)
                return fail(QStringLiteral("the box would go into another box"));
            board.set(row, col, cell & ~Board::Box);
            board.set(toRow, toCol, to | Board::Box);
        } else if (push) {
            return fail(QStringLiteral("no box to push"));
        }
        man = QPoint(col, row);
    }
    const int off = board.boxesOffGoals();
    if (off != 0) {
        result.reason = off == 1 ? QStringLiteral("1 box off goals at the end")
                                 : QStringLiteral("%1 boxes off goals at the end").arg(off);
        return result;
    }
    result.solves = true;
    return result;
}
