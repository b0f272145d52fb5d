// SPDX-License-Identifier: GPL-3.0-or-later
#include "Run.h"

#include <QTest>

namespace {
// Notes the solved map's first text and every text of the solution box.
class RecordingWindow : public HeadlessWindow {
  public:
    QString firstSolvedMap;
    QStringList solutionTexts;
    void setText(TextBox box, const QString& text) override {
        if (box == TextBox::txtSolvedMap && firstSolvedMap.isEmpty())
            firstSolvedMap = text;
        if (box == TextBox::txtSolution)
            solutionTexts << text;
        HeadlessWindow::setText(box, text);
    }
};
} // namespace

// The forward replay and its statistics.
class TstReplay : public QObject {
    Q_OBJECT
  private slots:
    // clang-format off
    void statistics_data() {
        QTest::addColumn<QString>("solution");
        QTest::addColumn<QStringList>("stats"); // moves, pushes, in line, box changes
        QTest::newRow("RR") << "RR" << QStringList{"2", "2", "1", "1"};
        QTest::newRow("RRurDD") << "RRurDD" << QStringList{"6", "4", "2", "1"};
        QTest::newRow("RRRllddRR") << "RRRllddRR" << QStringList{"9", "5", "2", "2"};
        QTest::newRow("back to the same box") << "RlrR" << QStringList{"4", "2", "2", "1"};
    }
    // clang-format on
    void statistics() {
        QFETCH(QString, solution);
        QFETCH(QStringList, stats);
        auto w = runHeadless(solution);
        for (int run = 0; run < 2; ++run) { // a second press gives the same figures
            QCOMPARE(w->caption(Label::lblMoves), stats[0]);
            QCOMPARE(w->caption(Label::lblPushes), stats[1]);
            QCOMPARE(w->caption(Label::lblInLine), stats[2]);
            QCOMPARE(w->caption(Label::lblChanges), stats[3]);
            const RunResult& r = w->form().result();
            QCOMPARE((QList<int>{r.moves, r.pushes, r.pushesInLine, r.boxChanges}),
                     (QList<int>{stats[0].toInt(), stats[1].toInt(), stats[2].toInt(),
                                 stats[3].toInt()}));
            w->clickRetrieve();
        }
    }

    void solvedMapFollowsEveryStep() {
        RecordingWindow w;
        w.load();
        w.setDrawEveryStep(true);
        w.typeSolution(QStringLiteral("RRurDD"));
        w.clickRetrieve();
        // The first step shown is the first push, played on the clean map.
        QString afterFirstStep = w.text(TextBox::txtCleanMap);
        afterFirstStep.replace(QStringLiteral("#@$  #"), QStringLiteral("# @$ #"));
        QCOMPARE(w.firstSolvedMap, afterFirstStep);
        QCOMPARE(w.text(TextBox::txtSolvedMap),
                 crlfRows(QStringLiteral("  ####\n###  #\n#    #\n####@#\n   #*#\n   ###")));
        // The last step shows the split with nothing after it, then the solution alone.
        QCOMPARE(w.solutionTexts.mid(w.solutionTexts.size() - 2),
                 (QStringList{"RRurDD\r\n\r\n", "RRurDD"}));
    }

    void correctedLetterIsReplayedAsAMove() {
        auto w = runHeadless(QStringLiteral("RrR"));
        QCOMPARE(w->text(TextBox::txtSolution), QStringLiteral("rrR"));
        QCOMPARE(w->caption(Label::lblMoves), QStringLiteral("3"));
        QCOMPARE(w->caption(Label::lblPushes), QStringLiteral("1"));
    }

    void longestSolutionEndsTheLoop() {
        QString solution;
        while (solution.size() < 32766)
            solution += solution.size() % 2 ? u'r' : u'l';
        auto w = runHeadless(solution + u'R');
        QCOMPARE(w->caption(Label::lblMoves), QStringLiteral("32767"));
        QCOMPARE(w->text(TextBox::txtSolution).size(), 32767);
    }
};

QTEST_GUILESS_MAIN(TstReplay)
#include "tst_replay.moc"
