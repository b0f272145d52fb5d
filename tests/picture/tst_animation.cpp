// SPDX-License-Identifier: GPL-3.0-or-later
#include "Run.h"
#include "core/CellCode.h"
#include "picture/BoardAnimation.h"
#include "picture/BoardPainter.h"

#include <QBuffer>
#include <QImageReader>
#include <QTemporaryDir>
#include <QTest>

namespace {
using enum CellCode;

// The cell of the first code that matches, as column and row; (-1, -1) when none.
QPoint find(const TimelineCursor& cursor, std::initializer_list<CellCode> codes) {
    const Timeline& t = *cursor.timeline();
    for (int cell = 0; cell < t.width() * t.height(); ++cell)
        for (CellCode code : codes)
            if (cursor.at(cell) == cellValue(code))
                return {cell % t.width(), cell / t.width()};
    return {-1, -1};
}

QColor centre(const QImage& image, QPoint cell, int side) {
    return image.pixelColor(cell.x() * side + side / 2, cell.y() * side + side / 2);
}
} // namespace

class TestAnimation : public QObject {
    Q_OBJECT

  private slots:
    // Read back by Qt's own GIF reader: one picture for the start and one per move, each of the
    // whole board, the man where he starts and ends, the boxes on their goals at the end.
    void readsBack_data() {
        QTest::addColumn<QString>("solution");
        QTest::addColumn<int>("cell");
        QTest::newRow("pushes in line, small cells") << "RRurDD" << 4;
        QTest::newRow("Microban 1") << "dlUrrrdLullddrUluRuulDrddrruLdlUU" << 16;
    }
    void readsBack() {
        QFETCH(QString, solution);
        QFETCH(int, cell);
        const auto window = runHeadless(solution);
        const RunResult& result = window->form().result();
        QVERIFY(result.valid);
        const Timeline& timeline = *result.timeline;
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("replay.gif"));
        QCOMPARE(writeBoardAnimation(path, timeline, {cell, 100, 1000}), QString());

        QImageReader reader(path);
        QCOMPARE(reader.format(), QByteArray("gif"));
        QCOMPARE(reader.imageCount(), result.moves + 1);
        std::vector<QImage> frames;
        for (QImage frame; reader.read(&frame);)
            frames.push_back(frame.convertToFormat(QImage::Format_ARGB32));
        QCOMPARE(int(frames.size()), result.moves + 1);
        const QSize size(timeline.width() * cell, timeline.height() * cell);
        for (const QImage& frame : frames)
            QCOMPARE(frame.size(), size);

        TimelineCursor cursor(result.timeline);
        const QPoint manAtStart = find(cursor, {Man, ManOnGoal});
        QCOMPARE(
            centre(frames.front(), manAtStart, cell),
            cellColour(CellCode(cursor.at(manAtStart.y() * timeline.width() + manAtStart.x()))));
        cursor.seek(timeline.steps());
        const QPoint manAtEnd = find(cursor, {Man, ManOnGoal});
        QVERIFY(manAtEnd != manAtStart);
        QCOMPARE(centre(frames.back(), manAtEnd, cell),
                 cellColour(CellCode(cursor.at(manAtEnd.y() * timeline.width() + manAtEnd.x()))));
        const QPoint boxAtEnd = find(cursor, {BoxOnGoal});
        QVERIFY(boxAtEnd.x() >= 0);
        QCOMPARE(centre(frames.back(), boxAtEnd, cell), cellColour(BoxOnGoal));
        QCOMPARE(find(cursor, {Box}), QPoint(-1, -1));
        // The man's start cell is empty ground once he has left it.
        QVERIFY(centre(frames.back(), manAtStart, cell) != cellColour(Man));
    }

    void refusals_data() {
        QTest::addColumn<QString>("solution");
        QTest::addColumn<int>("cell");
        QTest::addColumn<int>("delay");
        QTest::addColumn<QString>("refusal");
        QTest::newRow("cell 0") << "RRurDD" << 0 << 100 << "the cell size 0 is not 1 to 128 pixels";
        QTest::newRow("cell 129") << "RRurDD" << 129 << 100
                                  << "the cell size 129 is not 1 to 128 pixels";
        QTest::newRow("delay 5 ms")
            << "RRurDD" << 16 << 5 << "the delay 5 ms is not 10 to 10000 ms";
        QTest::newRow("no moves") << "" << 16 << 100 << "there are no moves to animate";
        // A column walked up and down 160 times: 31,043 pictures of 768 x 12,800 pixels.
        QTest::newRow("too large")
            << QStringLiteral("R") + (QString(97, u'd') + QString(97, u'u')).repeated(160) +
                   QStringLiteral("R")
            << 128 << 100
            << "31043 pictures of 768 x 12800 pixels are more than an animation may hold "
               "(100000000000 pixels); take a smaller cell";
    }
    // A refused animation is said before any work, and nothing is written.
    void refusals() {
        QFETCH(QString, solution);
        QFETCH(int, cell);
        QFETCH(int, delay);
        QFETCH(QString, refusal);
        const auto window = runHeadless(solution);
        const auto timeline = window->form().result().timeline;
        const Timeline none;
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("refused.gif"));
        QCOMPARE(writeBoardAnimation(path, timeline ? *timeline : none, {cell, delay, 1000}),
                 refusal);
        QVERIFY(!QFile::exists(path));
    }
};

QTEST_MAIN(TestAnimation)
#include "tst_animation.moc"
