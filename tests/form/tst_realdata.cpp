// SPDX-License-Identifier: GPL-3.0-or-later
#include "RealData.h"
#include "Run.h"
#include "core/WorkPool.h"
#include "notation/SolutionMetrics.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTest>

namespace {
// An unreadable file gives no rows. Blank rows are dropped from the end only: those at the top or
// in between keep their place, since cells are later looked up by row and column.
QStringList readRows(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QStringList rows = QString::fromUtf8(file.readAll()).split(u'\n');
    while (!rows.isEmpty() && rows.last().trimmed().isEmpty())
        rows.removeLast();
    return rows;
}

// Outside the level, and past the end of a short row, everything counts as wall. An open cell
// retrieved beyond the real level then fails the comparison instead of reading out of range.
QChar cellOf(const QStringList& rows, int row, int col) {
    if (row < 0 || row >= rows.size() || col < 0 || col >= rows[row].size())
        return u'#';
    return rows[row][col];
}

// The point holds the column as x and the row as y, both from 0, and is (-1, -1) when no man is
// found.
QPoint manIn(const QStringList& rows) {
    for (int r = 0; r < rows.size(); ++r)
        for (int c = 0; c < rows[r].size(); ++c)
            if (rows[r][c] == u'@' || rows[r][c] == u'+')
                return {c, r};
    return {-1, -1};
}

bool isBox(QChar c) {
    return c == u'$' || c == u'*';
}
bool isGoal(QChar c) {
    return c == u'.' || c == u'*' || c == u'+';
}
} // namespace

// Real levels with real solutions, when the folder is at hand.
class TstRealData : public QObject {
    Q_OBJECT
    RealData data_ = realData();
    // Members are initialised in the order they are declared, so data_ has to stay above dir_.
    QDir dir_ = data_.dir;
    QStringList names_;

  private slots:
    // Qt Test calls this once before the tests and skips them when it fails, so names_ is filled
    // whenever a test runs.
    void initTestCase() {
        // In CI the large real data is the suite's strongest check: its absence is a failure.
        QVERIFY2(data_.missing.isEmpty(), qPrintable(data_.missing));
        names_ = dir_.entryList({QStringLiteral("*.lurd")}, QDir::Files, QDir::Name);
        QVERIFY(names_.size() >= data_.least);
    }

    // Aligned on the man's start, the retrieved level lies inside the real one.
    void retrievedLevelsFitTheRealOnes() {
        int valid = 0;
        for (const QString& name : names_) {
            const QString solution = readRows(dir_.filePath(name)).value(0).trimmed();
            const QStringList level =
                readRows(dir_.filePath(QString(name).replace(QStringLiteral(".lurd"), ".xsb")));
            auto w = runHeadless(solution, HeadlessWindow::Policy::AlwaysNo);
            if (!solution.endsWith(u'L') && !solution.endsWith(u'U') && !solution.endsWith(u'R') &&
                !solution.endsWith(u'D')) {
                QCOMPARE(w->caption(Label::lblEndsWithPush), QStringLiteral("NO"));
                continue;
            }
            QVERIFY2(w->caption(Label::lblValidSolution) == u"YES", qPrintable(name));
            ++valid;
            QStringList used = w->text(TextBox::txtUsedMap).split(QStringLiteral("\r\n"));
            used.removeLast();
            // The man's cell ties the two maps together. With the man at (3, 2) in the real level
            // and (1, 1) in the retrieved one, the offset is (2, 1), and retrieved row 0, column 0
            // is held against real row 1, column 2.
            const QPoint offset = manIn(level) - manIn(used);
            for (int r = 0; r < used.size(); ++r) {
                for (int c = 0; c < used[r].size(); ++c) {
                    const QChar mine = used[r][c];
                    // A retrieved wall may be open floor in the real level, because a solution
                    // shows only the cells it uses. The checks therefore run one way: what was
                    // retrieved as open, box or goal must be so in the real level.
                    if (mine == u'#')
                        continue;
                    const QChar real = cellOf(level, r + offset.y(), c + offset.x());
                    const QByteArray where =
                        (name + QStringLiteral(" %1,%2").arg(r).arg(c)).toUtf8();
                    QVERIFY2(real != u'#', where.constData());
                    if (isBox(mine))
                        QVERIFY2(isBox(real), where.constData());
                    if (isGoal(mine))
                        QVERIFY2(isGoal(real), where.constData());
                }
            }
            QVERIFY2(!w->text(TextBox::txtSolvedMap).contains(u'$'), qPrintable(name));
            QCOMPARE(w->caption(Label::lblMoves), QString::number(solution.size()));
        }
        QVERIFY(valid >= data_.least);
    }

    // The result that programs read is what the window shows, on real and mutated solutions.
    void resultIsWhatTheWindowShows() {
        // The fixed seed makes the same letters change on each run over the same files, so a
        // failure can be repeated.
        QRandomGenerator random(2027);
        const QString letters = QStringLiteral("lurdLURDx");
        int valid = 0;
        for (int i = 0; i < names_.size(); i += 4) {
            QString solution = readRows(dir_.filePath(names_[i])).value(0).trimmed();
            for (int mutated = 0; mutated < 2; ++mutated) {
                // The second pass alters the string that the first pass ran as it was. The bound 9
                // is the length of letters and has to change with it; x is no move at all.
                if (mutated && !solution.isEmpty())
                    solution[random.bounded(int(solution.size()))] = letters[random.bounded(9)];
                auto w = runHeadless(solution, mutated ? HeadlessWindow::Policy::AlwaysYes
                                                       : HeadlessWindow::Policy::AlwaysNo);
                const QString mismatch = resultMismatch(*w);
                QVERIFY2(mismatch.isEmpty(), qPrintable(names_[i] + u' ' + mismatch));
                const RunResult& result = w->form().result();
                valid += result.valid ? 1 : 0;
                // The metrics from the letters alone agree with the replay's statistics; a
                // run of pushes in line lies within one box line.
                if (result.valid) {
                    // The metrics take the solution from the result, not the typed one, since a
                    // run can correct a letter, as RrR to rrR, and so change the pushes.
                    const SolutionMetrics m = metricsOf(result.solution);
                    QCOMPARE(m.moves, result.moves);
                    QCOMPARE(m.pushes, result.pushes);
                    QCOMPARE(m.boxChanges, result.boxChanges);
                    // In RlrR two moves part the pushes of one box, which makes two runs in line,
                    // so box lines can be fewer. Each change of box starts a new box line, hence
                    // the lower bound.
                    QVERIFY(m.boxLines <= result.pushesInLine);
                    QVERIFY(m.boxLines >= m.boxChanges);
                }
            }
        }
        QVERIFY2(valid > (data_.large ? 200 : 90), qPrintable(QString::number(valid)));
    }

    // Windows on four threads, each with its own form and each retrieving one solution after
    // another as the batch commands do, retrieve what one window retrieves alone: nothing of a
    // form is shared with another's.
    void windowsOnThreadsRetrieveAsOne() {
        const auto outcome = [](HeadlessWindow& w, const QString& solution) {
            const RunResult& r = retrieve(w, solution, HeadlessWindow::Policy::AlwaysNo);
            return QStringList{
                r.valid ? QStringLiteral("valid") : failureMessage(r.failure),
                r.cleanMap.rows().join(u'|'), r.solution,
                QStringLiteral("%1 %2 %3").arg(r.moves).arg(r.pushes).arg(r.boxChanges)};
        };
        QStringList solutions;
        QRandomGenerator random(2026);
        for (const QString& name : std::as_const(names_)) {
            QString solution = readRows(dir_.filePath(name)).value(0).trimmed();
            solutions << solution;
            if (!solution.isEmpty()) // and one that fails somewhere
                solution[random.bounded(int(solution.size()))] = u'x';
            solutions << solution;
        }
        HeadlessWindow alone;
        alone.load();
        alone.form().setPreparesWrittenOnly(true);
        WorkPool pool(4);
        int compared = 0;
        for (const QString& solution : std::as_const(solutions)) {
            const QStringList expected = outcome(alone, solution);
            // The solution and the expected strings are captured by value because the job may run
            // after this pass of the loop has ended. What is taken by reference lives until after
            // finish.
            pool.run([&, solution, expected]() -> WorkPool::Effect {
                // Each thread builds its window at its first job and keeps it, so anything left
                // over from one solution would show up in the next.
                thread_local const std::unique_ptr<HeadlessWindow> own = [] {
                    auto w = std::make_unique<HeadlessWindow>();
                    w->load();
                    w->form().setPreparesWrittenOnly(true);
                    return w;
                }();
                const QStringList got = outcome(*own, solution);
                return [&, got, expected] {
                    // A failing QCOMPARE returns from this lambda alone, so compared is raised
                    // first and counts the failures too.
                    ++compared;
                    QCOMPARE(got, expected);
                };
            });
        }
        // Until the pool has finished, compared may still be short of the two entries made for
        // each name.
        pool.finish();
        QCOMPARE(compared, solutions.size());
    }

    // Displays drawn only when shown equal displays drawn at every step, on real and
    // mutated solutions, whatever the answers.
    void drawingWhenShownEqualsDrawingEveryStep() {
        QRandomGenerator random(2026);
        const QString letters = QStringLiteral("lurdLURDx");
        int compared = 0;
        for (int i = 0; i < names_.size(); i += 3) {
            QString solution = readRows(dir_.filePath(names_[i])).value(0).trimmed();
            for (int m = 0; m < 3 && !solution.isEmpty(); ++m)
                solution[random.bounded(int(solution.size()))] = letters[random.bounded(9)];
            for (auto policy :
                 {HeadlessWindow::Policy::AlwaysYes, HeadlessWindow::Policy::AlwaysNo}) {
                auto lazy = runHeadless(solution, policy);
                HeadlessWindow eager;
                eager.load();
                eager.setPolicy(policy);
                eager.setDrawEveryStep(true);
                eager.typeSolution(solution);
                eager.clickRetrieve();
                for (int l = 0; l < ValueLabelCount; ++l)
                    QCOMPARE(lazy->caption(labelAt(l)), eager.caption(labelAt(l)));
                for (int t = 0; t < TextBoxCount; ++t)
                    QCOMPARE(lazy->text(textBoxAt(t)), eager.text(textBoxAt(t)));
                QCOMPARE(lazy->messageBoxes().size(), eager.messageBoxes().size());
                ++compared;
            }
        }
        // Every third name gives two comparisons, so 501 of them take 251 picked names, and with
        // them at least 751 files.
        QVERIFY2(compared > (data_.large ? 500 : 250), qPrintable(QString::number(compared)));
    }
};

QTEST_GUILESS_MAIN(TstRealData)
#include "tst_realdata.moc"
