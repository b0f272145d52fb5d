// SPDX-License-Identifier: GPL-3.0-or-later
#include "board/ForwardPlay.h"
#include "board/LevelMatch.h"

#include <QTest>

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
        QTest::newRow("into a wall") << corridor << "rRRRR" << "letter 4 'R': the box would go into a wall";
        QTest::newRow("man into a wall") << corridor << "u" << "letter 1 'u': the man walks into a wall";
        QTest::newRow("push with no box") << corridor << "R" << "letter 1 'R': no box to push";
        QTest::newRow("a lower-case step into a box pushes it") << corridor << "rr" << "1 box off goals at the end";
        QTest::newRow("solves with pushes in lower case") << corridor << "rrr" << "solves (push letters in lower case)";
        QTest::newRow("not a move") << corridor << "rx" << "letter 2 'x': not one of l u r d L U R D";
        QTest::newRow("box into a box") << QStringList{"######", "#@$$.#", "######"} << "R" << "letter 1 'R': the box would go into another box";
        QTest::newRow("off the board") << QStringList{"####", "#@$.", "####"} << "RR" << "letter 2 'R': the box would leave the board";
        QTest::newRow("alternative characters") << QStringList{"#######", "#p-b_.#", "#######"} << "rRR" << "solves";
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
        QTest::newRow("shifted, with unused room around") << QStringList{"########", "#   $. #", "# @ $. #", "#      #", "########"} << retrieved << "rR" << "";
        QTest::newRow("goal elsewhere") << QStringList{"#######", "#@ $ .#", "#######"} << retrieved << "rR" << "row 2, column 5 is ' ' on the board, '.' retrieved";
        QTest::newRow("a wall where the man walks") << QStringList{"######", "#@#$.#", "######"} << retrieved << "rR" << "row 2, column 3 is '#' on the board, ' ' retrieved";
        QTest::newRow("beyond the stored board") << QStringList{"####", "#@ $"} << retrieved << "rR" << "row 2, column 5 is outside on the board, '.' retrieved";
        QTest::newRow("man on a goal") << QStringList{"#####", "#+$.#", "#####"} << QStringList{"#####", "#@$.#", "#####"} << "R" << "row 2, column 2 is '+' on the board, '@' retrieved";
    }
    // clang-format on
    void match() {
        QFETCH(QStringList, stored);
        QFETCH(QStringList, retrieved);
        QFETCH(QString, moves);
        QFETCH(QString, result);
        const MatchResult m = matchLevel(Board::fromRows(stored), retrieved, moves);
        QCOMPARE(m.reason, result);
        QCOMPARE(m.matches, result.isEmpty());
    }
};

QTEST_APPLESS_MAIN(TstForwardPlay)
#include "tst_forwardplay.moc"
