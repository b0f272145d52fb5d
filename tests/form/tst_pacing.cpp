// SPDX-License-Identifier: GPL-3.0-or-later
#include "Run.h"

#include <QElapsedTimer>
#include <QTest>

// The slow-down factor, its reset button and the step pause.
class TstPacing : public QObject {
    Q_OBJECT
  private slots:
    // clang-format off
    void readFactor_data() {
        // A factor is worth 100000 counts, so 100, the largest, gives 10000000. What was typed is
        // rewritten in the box as the whole number that was used.
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<int>("counts");
        QTest::newRow("empty") << "" << "0" << 0;
        QTest::newRow("letter first") << "a5" << "0" << 0;
        QTest::newRow("negative") << "-5" << "0" << 0;
        QTest::newRow("101") << "101" << "100" << 10000000;
        QTest::newRow("999") << "999" << "100" << 10000000;
        // Halves go to the even neighbour: 2.5 becomes 2, 3.5 becomes 4 and 0.5 becomes 0. Plain
        // rounding up would give 3, 4 and 1.
        QTest::newRow("2.5") << "2.5" << "2" << 200000;
        QTest::newRow("3.5") << "3.5" << "4" << 400000;
        QTest::newRow("0.5") << "0.5" << "0" << 0;
        QTest::newRow("05") << "05" << "5" << 500000;
        // Reading stops at the first character that cannot belong to the number, so 7x counts as
        // 7, while a5 above starts with no number at all.
        QTest::newRow("7x") << "7x" << "7" << 700000;
        QTest::newRow("inf") << "inf" << "0" << 0;
        QTest::newRow("nan") << "nan" << "0" << 0;
        QTest::newRow("1e9") << "1e9" << "100" << 10000000;
        // 9000000000 exceeds the largest signed 32-bit integer, 2147483647, so the value cannot be
        // converted to that type before the limit of 100 is applied.
        QTest::newRow("9e9 beyond 32 bits") << "9e9" << "100" << 10000000;
        QTest::newRow("-9e9 cut to -9e") << "-9e9" << "0" << 0;
        // The number ends before the x, which leaves 0; a hexadecimal reading would give 5.
        QTest::newRow("0x5") << "0x5" << "0" << 0;
    }
    // clang-format on
    void readFactor() {
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        QFETCH(int, counts);
        HeadlessWindow w;
        w.load();
        w.typeSlowDown(typed);
        w.form().ReadSlowDownFactor();
        QCOMPARE(w.text(TextBox::txtSlowDown), shown);
        QCOMPARE(w.form().state().SlowDownCount, counts);
        QCOMPARE(w.isVisible(Button::cmdSlowDown), counts != 0);
    }

    void resetClickEndsEveryLaterPause() {
        HeadlessWindow w;
        w.load();
        w.typeSlowDown(QStringLiteral("100"));
        w.typeSolution(QStringLiteral("RRurDD"));
        bool shown = false;
        w.setPendingEventsHook([&] {
            // Clicking at the first call alone leaves eleven steps whose pauses must be gone,
            // while the calls go on being counted.
            if (w.pendingEventsCalls() == 1) {
                shown = w.isVisible(Button::cmdSlowDown) && !w.isVisible(Button::cmdRetrieve);
                w.clickSlowDown();
            }
        });
        QElapsedTimer clock;
        clock.start();
        w.clickRetrieve();
        QVERIFY(shown);
        QVERIFY(clock.elapsed() < 1000); // at factor 100 the other eleven pauses take 11 s
        // Twelve calls are two for each of the six letters: one as the solution is walked back,
        // one as it is replayed. Without a pause each step still takes events once.
        QCOMPARE(w.pendingEventsCalls(), 12);
        QCOMPARE(w.text(TextBox::txtSlowDown), QStringLiteral("0"));
        QVERIFY(!w.isVisible(Button::cmdSlowDown));
        QCOMPARE(w.caption(Label::lblValidSolution), QStringLiteral("YES"));
    }

    void pauseCountsAtItsPace() {
        HeadlessWindow w;
        w.load();
        w.typeSlowDown(QStringLiteral("2"));
        w.typeSolution(QStringLiteral("R"));
        QElapsedTimer clock;
        clock.start();
        w.clickRetrieve();
        // Two pauses of 200000 counts each, 100 ns a count.
        QVERIFY(clock.elapsed() >= 40);
        // The counter stops one past its limit, as a counted loop does: 2 * 100000 counts end at
        // 200001.
        QCOMPARE(w.form().state().DelayCounter, 200001);
    }

    void intakeFailureLeavesTheFactorAlone() {
        HeadlessWindow w;
        w.load();
        w.typeSlowDown(QStringLiteral("7x"));
        // A solution ending in a move is refused before the factor is read, so 7x is not rewritten
        // as 7 and no step runs.
        w.typeSolution(QStringLiteral("r"));
        w.clickRetrieve();
        QCOMPARE(w.text(TextBox::txtSlowDown), QStringLiteral("7x"));
        QVERIFY(!w.isVisible(Button::cmdSlowDown));
        QCOMPARE(w.pendingEventsCalls(), 0);
    }

    void factorTypedDuringRunCountsFromTheNextRun() {
        HeadlessWindow w;
        w.load();
        w.typeSolution(QStringLiteral("rR"));
        w.setPendingEventsHook([&] { w.typeSlowDown(QStringLiteral("3")); });
        w.clickRetrieve();
        // The run read the factor as 0 at its start, so the 3 typed at its steps changes nothing
        // until the next press makes the count 3 * 100000.
        QCOMPARE(w.form().state().SlowDownCount, 0);
        w.setPendingEventsHook({});
        w.clickRetrieve();
        QCOMPARE(w.form().state().SlowDownCount, 300000);
    }

    // A counting pause lets the window take its events every so often: a close ends the pause
    // and the run there, a reset click the rest of the count.
    // clang-format off
    void eventsWhileAPauseCounts_data() {
        QTest::addColumn<bool>("close");
        QTest::newRow("close") << true;
        QTest::newRow("reset click") << false;
    }
    // clang-format on
    void eventsWhileAPauseCounts() {
        QFETCH(bool, close);
        HeadlessWindow w;
        w.load();
        w.typeSlowDown(QStringLiteral("100"));
        w.typeSolution(QStringLiteral("RRurDD"));
        int32_t countedThen = 0;
        w.setPendingEventsHook([&] {
            if (w.pendingEventsCalls() != 2) // the first call inside the first pause's count
                return;
            countedThen = w.form().state().DelayCounter;
            if (close)
                w.close();
            else
                w.clickSlowDown();
        });
        w.clickRetrieve();
        // Strictly between the two ends, the count shows that the call came while the pause was
        // running, not before or after it.
        QVERIFY(countedThen > 1 && countedThen < 10000000);
        const MorvalenState& s = w.form().state();
        QCOMPARE(s.Idle, True);
        if (close) {
            QCOMPARE(w.pendingEventsCalls(), 2);
            QCOMPARE(s.DelayCounter, countedThen); // not a count more
            QCOMPARE(s.MovePos, 5);                // the first step was the last
            QCOMPARE(w.caption(Label::lblValidSolution), QString());
        } else {
            QCOMPARE(w.pendingEventsCalls(), 13); // one at each of the twelve steps, one inside
            QCOMPARE(w.text(TextBox::txtSlowDown), QStringLiteral("0"));
            QCOMPARE(w.caption(Label::lblValidSolution), QStringLiteral("YES"));
        }
    }

    void closingStopsTheRunAtTheNextPause() {
        HeadlessWindow w;
        w.load();
        w.typeSolution(QString(50, u'r') + u'R');
        // The window closes at the first of the steps through 51 letters; a second call would mean
        // that the run went on after the close.
        w.setPendingEventsHook([&] { w.close(); });
        w.clickRetrieve();
        QCOMPARE(w.pendingEventsCalls(), 1);
        QCOMPARE(w.form().state().Idle, True);
    }
};

QTEST_GUILESS_MAIN(TstPacing)
#include "tst_pacing.moc"
