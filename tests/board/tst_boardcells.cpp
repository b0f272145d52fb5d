// SPDX-License-Identifier: GPL-3.0-or-later
#include "board/Board.h"
#include "core/CellGrid.h"
#include "core/MapText.h"
#include "library/PackedBoard.h"

#include <QTest>
#include <random>

// A board passes between the form, the library, the pictures and the window as cells, and is
// made text only where it is shown or written. Every conversion between cells must give what
// the text would have given: these tests hold each against its round trip through text.
namespace {
bool same(const CellGrid& a, const CellGrid& b) {
    return a.width == b.width && a.height == b.height && a.cells == b.cells;
}

QString describe(const CellGrid& grid) {
    QString text = QStringLiteral("%1 x %2").arg(grid.width).arg(grid.height);
    for (int row = 0; row < grid.height; ++row) {
        text += u'\n';
        for (int col = 0; col < grid.width; ++col)
            text += QString::number(cellValue(grid.at(row, col)));
    }
    return text;
}

// A map as the form may hold one: any code, a value that is no cell ("?") among them.
CellGrid randomMap(std::mt19937& random) {
    std::uniform_int_distribution<int> size(0, 7), code(-1, 7);
    const int width = size(random), height = size(random);
    return CellGrid::fromCodes(width, height, [&](int, int) {
        // Mostly blanks, so that rows and columns end in them.
        return random() % 3 == 0 ? CellCode(code(random)) : CellCode::Floor;
    });
}

// Rows as a file may hold them: short rows, trailing blanks, other characters.
QStringList randomRows(std::mt19937& random) {
    // Beyond ASCII too: a character of two bytes, and one of two UTF-16 units.
    static const QStringList chars =
        QStringLiteral("  #  .$*@+-_pPbBx").split(QString(), Qt::SkipEmptyParts) +
        QStringList{QStringLiteral("\u00e9"), QStringLiteral("\U0001D11E")};
    std::uniform_int_distribution<int> size(0, 6), pick(0, int(chars.size()) - 1);
    QStringList rows;
    for (int row = size(random); row > 0; --row) {
        QString line;
        for (int col = size(random); col > 0; --col)
            line += chars[pick(random)];
        rows << line;
    }
    return rows;
}
} // namespace

class TestBoardCells : public QObject {
    Q_OBJECT

  private slots:
    // The clean map's cells drawn, compared, pictured: as from its text.
    void mapsAsTheirText() {
        std::mt19937 random(20261215);
        for (int i = 0; i < 5000; ++i) {
            const CellGrid map = randomMap(random);
            const QStringList text = levelRows(map.rows());
            const CellGrid fromText = CellGrid::fromRows(text);
            QVERIFY2(same(map.level(), fromText),
                     qPrintable(describe(map) + u'\n' + describe(map.level())));
            const Board board = Board::fromGrid(map), read = Board::fromRows(text);
            QCOMPARE(board.rows(), read.rows());
            QCOMPARE(board.men(), read.men());
            QCOMPARE(board.man(), read.man());
            QCOMPARE(board.height(), read.height());
        }
    }

    // A stored board drawn, and its text, as before it was packed into a library; read from the
    // rows a reader keeps as bytes as from their text.
    void boardsAsTheirText() {
        std::mt19937 random(151220);
        for (int i = 0; i < 5000; ++i) {
            const QStringList rows = randomRows(random);
            const Board board = Board::fromRows(rows);
            const Board fromBytes = Board::fromRows(BoardRows(rows));
            QCOMPARE(fromBytes.rows(), board.rows());
            QCOMPARE(fromBytes.width(), board.width());
            QCOMPARE(fromBytes.men(), board.men());
            QCOMPARE(fromBytes.man(), board.man());
            const QStringList text = board.rows();
            QVERIFY2(same(board.grid(), CellGrid::fromRows(text)), qPrintable(text.join(u'|')));
            int width = 0;
            for (const QString& row : text)
                width = std::max(width, int(row.size()));
            QByteArray packed;
            PackedBoard::append(board, width, packed);
            const Board unpacked =
                PackedBoard::board(packed.constData(), width, board.height(), board.man());
            QCOMPARE(unpacked.rows(), text);
            QVERIFY(same(unpacked.grid(), board.grid()));
        }
    }
};

QTEST_GUILESS_MAIN(TestBoardCells)
#include "tst_boardcells.moc"
