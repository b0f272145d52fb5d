// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/CellCode.h"
#include "core/Timeline.h"
#include "form/HeadlessWindow.h"

#include <QTest>
#include <random>

// A window that draws the board at every step and keeps every map it was handed.
class RecordingWindow : public HeadlessWindow {
  public:
    bool drawsBoard() const override { return true; }
    void drawBoard(const CellGrid& map) override { drawn.push_back(map); }
    void drawTimeline(std::shared_ptr<const Timeline> timeline, const QString& why) override {
        handed = std::move(timeline);
        failure = why;
    }
    std::vector<CellGrid> drawn;
    std::shared_ptr<const Timeline> handed;
    QString failure;
};

namespace {
using enum CellCode;

QString describe(const CellGrid& map) {
    QString text = QStringLiteral("%1 x %2:").arg(map.width).arg(map.height);
    for (size_t i = 0; i < map.cells.size(); ++i)
        text += (i % size_t(std::max(map.width, 1)) == 0 ? u'\n' : u' ') +
                QString::number(cellValue(map.cells[i]));
    return text;
}

bool same(const CellGrid& a, const CellGrid& b) {
    return a.width == b.width && a.height == b.height && a.cells == b.cells;
}

std::unique_ptr<RecordingWindow> run(const QString& solution, HeadlessWindow::Policy policy) {
    auto w = std::make_unique<RecordingWindow>();
    w->load();
    w->setPolicy(policy);
    w->setDrawEveryStep(true);
    w->setPausesWait(false);
    w->typeSolution(solution);
    w->drawn.clear();
    w->clickRetrieve();
    return w;
}
} // namespace

class TestTimeline : public QObject {
    Q_OBJECT

  private slots:
    void positions_data() {
        QTest::addColumn<QString>("solution");
        QTest::addColumn<bool>("answerYes");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<int>("steps");
        QTest::addColumn<int>("pushes");
        QTest::newRow("one push") << "R" << true << true << 1 << 1;
        QTest::newRow("pushes in line and a turn") << "RRurDD" << true << true << 6 << 4;
        QTest::newRow("Microban 1")
            << "dlUrrrdLullddrUluRuulDrddrruLdlUU" << true << true << 33 << 8;
        QTest::newRow("a push corrected into a move") << "RrR" << true << true << 3 << 1;
        QTest::newRow("a push without a box, not corrected") << "RrR" << false << false << 2 << 1;
        QTest::newRow("the man from a box") << "RlR" << true << false << 1 << 1;
        QTest::newRow("a bad symbol") << "xR" << true << false << 1 << 1;
    }

    // Every position of the timeline is the board the window was handed at that step of the
    // run; stepping back from the end, or jumping, reaches the start exactly.
    void positions() {
        QFETCH(QString, solution);
        QFETCH(bool, answerYes);
        QFETCH(bool, valid);
        QFETCH(int, steps);
        QFETCH(int, pushes);
        const auto w = run(solution, answerYes ? HeadlessWindow::Policy::AlwaysYes
                                               : HeadlessWindow::Policy::AlwaysNo);
        const RunResult& result = w->form().result();
        QCOMPARE(result.valid, valid);
        QVERIFY(result.timeline);
        const Timeline& timeline = *result.timeline;
        QCOMPARE(timeline.forward(), valid);
        QCOMPARE(timeline.steps(), steps);
        QCOMPARE(timeline.pushes(), pushes);
        QCOMPARE(timeline.marked() >= 0, !valid);

        // Idle, the window is handed the timeline to step through.
        QCOMPARE(w->handed, result.timeline);
        QCOMPARE(w->failure, failureMessage(result.failure));

        // The maps of the replay the timeline holds: the last pauses of the run.
        const std::vector<CellGrid>& drawn = w->drawn;
        const size_t last = drawn.size();
        QVERIFY(last >= size_t(steps));
        TimelineCursor cursor(result.timeline);
        const CellGrid start = cursor.cells();
        for (int k = 1; k <= steps; ++k) {
            cursor.seek(k);
            const CellGrid& shown = drawn[last - size_t(steps) + size_t(k - 1)];
            QVERIFY2(same(cursor.cells(), shown),
                     qPrintable(QStringLiteral("step %1: the timeline has %2\nthe window had %3")
                                    .arg(k)
                                    .arg(describe(cursor.cells()), describe(shown))));
        }
        // A valid run's replay starts from the clean level.
        if (valid) {
            const QStringList rows = result.cleanMap.rows();
            CellGrid clean{int(rows.value(0).size()), int(rows.size()), {}};
            for (const QString& row : rows)
                for (QChar c : row)
                    clean.cells.push_back(CellCode(codeOfMapChar(c)));
            CellGrid shown = start;
            for (CellCode& code : shown.cells)
                code = code == Outside ? Floor : code;
            QVERIFY2(same(shown, clean), qPrintable(describe(shown) + u'\n' + describe(clean)));
        }
        for (int k = steps - 1; k >= 0; --k)
            cursor.seek(k);
        QVERIFY(same(cursor.cells(), start));
        cursor.seek(steps);
        cursor.seek(0);
        QVERIFY(same(cursor.cells(), start));
    }

    // Jumps in any order land where stepping one by one lands.
    void jumpsAgreeWithSteps() {
        const auto w = run(QStringLiteral("dlUrrrdLullddrUluRuulDrddrruLdlUU"),
                           HeadlessWindow::Policy::AlwaysYes);
        const auto timeline = w->form().result().timeline;
        TimelineCursor stepper(timeline), jumper(timeline);
        std::vector<CellGrid> positions;
        for (int k = 0; k <= timeline->steps(); ++k) {
            stepper.seek(k);
            positions.push_back(stepper.cells());
        }
        std::mt19937 random(20261213);
        std::uniform_int_distribution<int> pick(-3, timeline->steps() + 3);
        for (int jump = 0; jump < 500; ++jump) {
            const int target = pick(random);
            jumper.seek(target);
            const int k = std::clamp(target, 0, timeline->steps());
            QCOMPARE(jumper.step(), k);
            QVERIFY2(same(jumper.cells(), positions[size_t(k)]), qPrintable(QString::number(k)));
        }
    }

    // The next run and an edit of the solution box let the timeline go with the other results.
    void clearedWithTheResults() {
        const auto w = run(QStringLiteral("RRurDD"), HeadlessWindow::Policy::AlwaysYes);
        QVERIFY(w->form().result().timeline);
        w->typeSolution(QStringLiteral("RRurDDx"));
        QVERIFY(!w->form().result().timeline);
        w->typeSolution(QStringLiteral("ddR"));
        w->clickRetrieve();
        QCOMPARE(w->form().result().timeline->steps(), 3);
        w->typeSolution(QStringLiteral("LL"));
        w->clickRetrieve();
        QCOMPARE(w->form().result().timeline->steps(), 2);
    }
};

QTEST_GUILESS_MAIN(TestTimeline)
#include "tst_timeline.moc"
