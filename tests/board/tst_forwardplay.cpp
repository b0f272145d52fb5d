// SPDX-License-Identifier: GPL-3.0-or-later
#include "board/BoardPlay.h"
#include "board/ForwardPlay.h"
#include "board/LevelMatch.h"

#include <QRandomGenerator>
#include <QTest>

namespace {
using Outcome = BoardPlay::Outcome;

// The board's rows in board characters, the man included.
QStringList rowsOf(const Board& board) {
    // A row ends at the first Outside cell, so rows of different lengths come back without
    // padding. The inner loop has no other bound: it relies on at() answering Outside beyond the
    // last column.
    QStringList rows;
    for (int r = 0; r < board.height(); ++r) {
        QString row;
        for (int c = 0; board.at(r, c) != CellCode::Outside; ++c)
            row += board.character(r, c);
        rows << row;
    }
    return rows;
}
} // namespace

// Plays solutions, compares levels and makes single moves on small boards written as rows. The
// tables judge whole results as text, and the last test walks at random to check each move against
// its undo.
class TstForwardPlay : public QObject {
    Q_OBJECT
  private slots:
    // clang-format off
    void play_data() {
        QTest::addColumn<QStringList>("board");
        QTest::addColumn<QString>("moves");
        QTest::addColumn<QString>("result");
        const QStringList corridor{"#######", "#@ $ .#", "#######"};
        QTest::newRow("solves") << corridor << "rRR" << "solves";
        QTest::newRow("box left off its goal") << corridor << "rR" << "1 box off goals at the end";
        // r takes the man beside the box, two pushes bring it to the goal in column 6, and the
        // third would push it into the wall. The fifth letter is never judged.
        QTest::newRow("into a wall") << corridor << "rRRRR" << "letter 4 'R': the box would go into a wall";
        QTest::newRow("man into a wall") << corridor << "u" << "letter 1 'u': the man walks into a wall";
        QTest::newRow("push with no box") << corridor << "R" << "letter 1 'R': no box to push";
        // The second r pushes the box one cell, short of the goal, so the complaint is about the
        // end of the play and not about the letter's case.
        QTest::newRow("a lower-case step into a box pushes it") << corridor << "rr" << "1 box off goals at the end";
        QTest::newRow("solves with pushes in lower case") << corridor << "rrr" << "solves (push letters in lower case)";
        QTest::newRow("not a move") << corridor << "rx" << "letter 2 'x': not one of l u r d L U R D";
        QTest::newRow("box into a box") << QStringList{"######", "#@$$.#", "######"} << "R" << "letter 1 'R': the box would go into another box";
        // The first R puts the box on the last cell of a row with no wall behind it, and the
        // second has nowhere to push it.
        QTest::newRow("off the board") << QStringList{"####", "#@$.", "####"} << "RR" << "letter 2 'R': the box would leave the board";
        // Read character by character this is the corridor again: p is the man, b the box, and -
        // and _ are floor.
        QTest::newRow("alternative characters") << QStringList{"#######", "#p-b_.#", "#######"} << "rRR" << "solves";
        // With no moves the board is judged as it stands: the box on the goal counts as done, the
        // one beside it does not.
        QTest::newRow("man on goal, box on goal") << QStringList{"#####", "#+*$#", "#####"} << "" << "1 box off goals at the end";
        QTest::newRow("no man") << QStringList{"####", "#$.#", "####"} << "R" << "the board has no man";
        QTest::newRow("two men") << QStringList{"####", "#@@#", "####"} << "" << "the board has 2 men";
    }
    // clang-format on
    void play() {
        QFETCH(QStringList, board);
        QFETCH(QString, moves);
        QFETCH(QString, result);
        QCOMPARE(playForward(Board::fromRows(board), moves).text(), result);
    }

    // Aligned on the man's start; only the cells the solution uses count.
    // clang-format off
    void match_data() {
        QTest::addColumn<QStringList>("stored");
        QTest::addColumn<QStringList>("retrieved");
        QTest::addColumn<QString>("moves");
        QTest::addColumn<QString>("result");
        const QStringList retrieved{"######", "#@ $.#", "######"};
        QTest::newRow("same") << retrieved << retrieved << "rR" << "";
        // The stored man stands one row and one column further in, so all cells are compared with
        // that offset. The solution uses four cells, from the man to the goal; the extra floor
        // elsewhere is not compared.
        QTest::newRow("shifted, with unused room around") << QStringList{"########", "#   $. #", "# @ $. #", "#      #", "########"} << retrieved << "rR" << "";
        // Rows and columns in the reason count from 1: the fourth character after the left wall is
        // column 5.
        QTest::newRow("goal elsewhere") << QStringList{"#######", "#@ $ .#", "#######"} << retrieved << "rR" << "row 2, column 5 is ' ' on the board, '.' retrieved";
        QTest::newRow("a wall where the man walks") << QStringList{"######", "#@#$.#", "######"} << retrieved << "rR" << "row 2, column 3 is '#' on the board, ' ' retrieved";
        // The stored row ends at the box, so the cell the box is pushed to does not exist there
        // and is named as outside.
        QTest::newRow("beyond the stored board") << QStringList{"####", "#@ $"} << retrieved << "rR" << "row 2, column 5 is outside on the board, '.' retrieved";
        QTest::newRow("man on a goal") << QStringList{"#####", "#+$.#", "#####"} << QStringList{"#####", "#@$.#", "#####"} << "R" << "row 2, column 2 is '+' on the board, '@' retrieved";
    }
    // clang-format on
    void match() {
        QFETCH(QStringList, stored);
        QFETCH(QStringList, retrieved);
        QFETCH(QString, moves);
        QFETCH(QString, result);
        const MatchResult m =
            matchLevel(Board::fromRows(stored), Board::fromRows(retrieved), moves);
        QCOMPARE(m.reason, result);
        // An empty reason and a match must go together, whichever way the case ends.
        QCOMPARE(m.matches, result.isEmpty());
    }

    // One step or push on a board: what it did and the board after it (unchanged when it fails).
    // clang-format off
    void move_data() {
        QTest::addColumn<QStringList>("board");
        QTest::addColumn<QChar>("letter");
        QTest::addColumn<int>("outcome");
        QTest::addColumn<QStringList>("after");
        const QStringList room{"######", "#    #", "# @$.#", "#  $ #", "######"};
        QTest::newRow("step") << room << QChar('u') << int(Outcome::Stepped) << QStringList{"######", "# @  #", "#  $.#", "#  $ #", "######"};
        QTest::newRow("step onto a goal") << QStringList{"####", "#@.#", "####"} << QChar('r') << int(Outcome::Stepped) << QStringList{"####", "# +#", "####"};
        // A lower-case letter calls step(), which refuses a box, whereas playForward takes the
        // same letter as a push.
        QTest::newRow("step into a box") << room << QChar('r') << int(Outcome::BoxInTheWay) << room;
        QTest::newRow("step into a wall") << QStringList{"###", "#@#", "###"} << QChar('l') << int(Outcome::IntoWall) << QStringList{"###", "#@#", "###"};
        QTest::newRow("step off the board") << QStringList{"@ "} << QChar('u') << int(Outcome::OffBoard) << QStringList{"@ "};
        QTest::newRow("push onto a goal") << room << QChar('R') << int(Outcome::Pushed) << QStringList{"######", "#    #", "#  @*#", "#  $ #", "######"};
        // Both layers change at once: the man uncovers as + on the goal the box has left, and the
        // box becomes a plain $.
        QTest::newRow("push off a goal") << QStringList{"#####", "#@* #", "#####"} << QChar('R') << int(Outcome::Pushed) << QStringList{"#####", "# +$#", "#####"};
        QTest::newRow("push with no box") << room << QChar('U') << int(Outcome::NoBox) << room;
        QTest::newRow("push into a wall") << QStringList{"###", "#@#", "###"} << QChar('R') << int(Outcome::IntoWall) << QStringList{"###", "#@#", "###"};
        QTest::newRow("push off the board") << QStringList{"@ "} << QChar('L') << int(Outcome::OffBoard) << QStringList{"@ "};
        QTest::newRow("box into a box") << QStringList{"#####", "#@$$#", "#####"} << QChar('R') << int(Outcome::BoxIntoBox) << QStringList{"#####", "#@$$#", "#####"};
        QTest::newRow("box into a wall") << QStringList{"####", "#@$#", "####"} << QChar('R') << int(Outcome::BoxIntoWall) << QStringList{"####", "#@$#", "####"};
        QTest::newRow("box off the board") << QStringList{"#@$"} << QChar('R') << int(Outcome::BoxOffBoard) << QStringList{"#@$"};
    }
    // clang-format on
    void move() {
        QFETCH(QStringList, board);
        QFETCH(QChar, letter);
        QFETCH(int, outcome);
        QFETCH(QStringList, after);
        BoardPlay play(Board::fromRows(board));
        // directionOf is asked with the upper-case letter and its answer is used unchecked, so the
        // table may hold only l, u, r, d and their capitals.
        const Direction step = *directionOf(letter.toUpper());
        const Outcome made = isPushLetter(letter) ? play.push(step) : play.step(step);
        QCOMPARE(int(made), outcome);
        QCOMPARE(rowsOf(play.board()), after);
        // Only a move that was made is undone. After a refused one the comparison below holds
        // because the board never changed.
        if (made == Outcome::Stepped)
            play.unstep(step);
        else if (made == Outcome::Pushed)
            play.unpush(step);
        QCOMPARE(rowsOf(play.board()), board);
    }

    // Random steps and pushes in a room of boxes, goals and a pillar, each undone by unstep or
    // unpush and made again: an undo gives the board back as it stood, boxes are never lost, and
    // the man never stands on a wall or a box.
    void undoRestores() {
        // Five boxes, one already on a goal, and a pillar in the second row, so that the walk
        // meets walls, boxes against boxes, and goals under both man and box.
        const QStringList room{"#########", "#  .    #", "# $$ #$ #",
                               "#  @. * #", "#.  $ . #", "#########"};
        BoardPlay play(Board::fromRows(room));
        const auto boxes = [](const Board& board) {
            int n = 0;
            for (int r = 0; r < board.height(); ++r)
                for (int c = 0; board.at(r, c) != CellCode::Outside; ++c)
                    n += holdsBox(board.at(r, c)) ? 1 : 0;
            return n;
        };
        const int boxCount = boxes(play.board());
        // The fixed seed gives the same walk in every run, so a failure can be repeated.
        QRandomGenerator random(20240611);
        int made = 0;
        for (int i = 0; i < 2000; ++i) {
            const QChar letter = QStringLiteral("lurdLURD")[random.bounded(8)];
            const Direction step = *directionOf(letter.toUpper());
            const QStringList before = rowsOf(play.board());
            const bool push = isPushLetter(letter);
            const Outcome outcome = push ? play.push(step) : play.step(step);
            // A refused move must leave the board as it was; it still uses up one of the 2000
            // turns.
            if (outcome != Outcome::Stepped && outcome != Outcome::Pushed) {
                QCOMPARE(rowsOf(play.board()), before);
                continue;
            }
            ++made;
            QCOMPARE(outcome, push ? Outcome::Pushed : Outcome::Stepped);
            const QStringList after = rowsOf(play.board());
            QVERIFY(after != before);
            QCOMPARE(boxes(play.board()), boxCount);
            // man() is a point, so its y is the row and its x the column.
            const CellCode under = play.board().at(play.man().y(), play.man().x());
            QVERIFY(!blocks(under) && !holdsBox(under));
            // The undo takes the direction of the move itself, not the opposite one.
            push ? play.unpush(step) : play.unstep(step);
            QCOMPARE(rowsOf(play.board()), before);
            // The move is made again after its undo, so that the walk goes on from the new
            // position. Without this each turn would start from the first board.
            QCOMPARE(push ? play.push(step) : play.step(step), outcome);
            QCOMPARE(rowsOf(play.board()), after);
        }
        // Guards against a test that passes because nearly every move was refused.
        QVERIFY(made > 500); // the walk goes somewhere
    }
};

// Boards and moves need no application object, so none is made.
QTEST_APPLESS_MAIN(TstForwardPlay)
#include "tst_forwardplay.moc"
