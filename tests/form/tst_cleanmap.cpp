// SPDX-License-Identifier: GPL-3.0-or-later
#include "Run.h"
#include "core/CellCode.h"

#include <QTest>

namespace {
// Puts a used map (rows joined by LF) on the grid at row 50, column 60 as its frame.
void placeUsedMap(MorvalenState& s, const QString& rows) {
    // Fills a block of the grid away from its corner, so the test can see the map move. The first
    // row's length stands for every row's, so the rows must all be equally long.
    const QStringList lines = rows.split(u'\n');
    s.TopRow = 50;
    s.LeftCol = 60;
    // Both ends of the frame count as inside it: five rows starting at row 50 end at 50 + 5 - 1 =
    // 54.
    s.BottomRow = int16_t(50 + lines.size() - 1);
    s.RightCol = int16_t(60 + lines.first().size() - 1);
    s.MapWidth = int16_t(lines.first().size());
    for (int r = 0; r < lines.size(); ++r)
        for (int c = 0; c < lines[r].size(); ++c)
            s.FieldValue(50 + r, 60 + c) = codeOfMapChar(lines[r][c]);
}
} // namespace

// Walls that touch no open cell disappear, and the map moves to the grid's corner.
class TstCleanMap : public QObject {
    Q_OBJECT
  private slots:
    // clang-format off
    void cleanMap_data() {
        QTest::addColumn<QString>("used");
        QTest::addColumn<QString>("clean");
        QTest::addColumn<QPoint>("man"); // column, row
        // Only the four walls at the lower left go, since all their neighbours are walls; the wall
        // left of the goal and the three below it touch the goal, two of them diagonally.
        QTest::newRow("five rows") << "#####\n#@  #\n###$#\n###.#\n#####" << "#####\n#@  #\n###$#\n  #.#\n  ###" << QPoint(2, 2);
        QTest::newRow("room corners stay") << "#####\n#@ .#\n#   #\n#$  #\n#####" << "#####\n#@ .#\n#   #\n#$  #\n#####" << QPoint(2, 2);
        QTest::newRow("diagonal-only wall stays") << "####\n#@##\n## #\n####" << "### \n#@##\n## #\n ###" << QPoint(2, 2);
        QTest::newRow("man on a goal") << "###\n#+#\n#*#\n###" << "###\n#+#\n#*#\n###" << QPoint(2, 2);
    }
    // clang-format on
    void cleanMap() {
        QFETCH(QString, used);
        QFETCH(QString, clean);
        QFETCH(QPoint, man);
        HeadlessWindow w;
        w.load();
        MorvalenState& s = w.form().state();
        placeUsedMap(s, used);
        w.form().ShowCleanMap();
        QCOMPARE(w.text(TextBox::txtCleanMap), crlfRows(clean));
        const QStringList rows = clean.split(u'\n');
        QCOMPARE(w.form().result().cleanMap.rows(), rows);
        QCOMPARE(s.MapHeight, rows.size());
        QCOMPARE(s.MapWidth, rows.first().size());
        // The man's position must follow the map to the corner, counted from 1: column 2, row 2 is
        // the second cell of the second row.
        QCOMPARE(QPoint(s.ManColBefore, s.ManRowBefore), man);
        QCOMPARE(s.SolutionValid, True);
        for (int r = 1; r <= rows.size(); ++r)
            for (int c = 1; c <= rows.first().size(); ++c)
                QCOMPARE(s.FieldValue(r, c), codeOfMapChar(rows[r - 1][c - 1]));
    }
};

QTEST_GUILESS_MAIN(TstCleanMap)
#include "tst_cleanmap.moc"
