// SPDX-License-Identifier: GPL-3.0-or-later
#include <QBuffer>
#include <QImageReader>
#include <QPainter>
#include <QSvgRenderer>
#include <QTemporaryDir>
#include <QTest>

#include "core/CellGrid.h"
#include "picture/BoardPainter.h"

namespace {
using enum CellCode;

// A level with every kind of cell, and where each stands.
const QStringList EveryKind = {" #####", " #.$*#", "##@+ #", "######"};
struct KindAt {
    CellCode code;
    int row, col;
};
constexpr KindAt Kinds[] = {{Outside, 0, 0}, {Wall, 0, 1},      {Floor, 2, 4},
                            {Goal, 1, 2},    {Box, 1, 3},       {BoxOnGoal, 1, 4},
                            {Man, 2, 2},     {ManOnGoal, 2, 3}, {Outside, 1, 0}};

// A grid's Outside cells as "o", the others as "-".
QStringList outsideOf(const CellGrid& grid) {
    QStringList rows;
    for (int row = 0; row < grid.height; ++row) {
        QString line;
        for (int col = 0; col < grid.width; ++col)
            line += grid.at(row, col) == Outside ? u'o' : u'-';
        rows << line;
    }
    return rows;
}

// The painted pixels of an image: the smallest rectangle of those not transparent.
QRect paintedArea(const QImage& image) {
    QRect area;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixelColor(x, y).alpha() != 0)
                area |= QRect(x, y, 1, 1);
    return area;
}
} // namespace

class TstPicture : public QObject {
    Q_OBJECT
  private slots:
    // clang-format off
    void outsideMarking_data() {
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<QStringList>("outside");
        QTest::newRow("walled level") << QStringList{"#####", "#@$.#", "#####"} << QStringList{"-----", "-----", "-----"};
        QTest::newRow("blanks before and after the walls") << QStringList{"  ###", "###@#", "#.$ #", "#####  "} << QStringList{"oo---oo", "-----oo", "-----oo", "-----oo"};
        QTest::newRow("short rows padded") << QStringList{"####", "#@$.#", "####"} << QStringList{"----o", "-----", "----o"};
        QTest::newRow("- and _ are floor") << QStringList{"-###", "_#@#", "##$#", " #.#", "-###"} << QStringList{"o---", "o---", "----", "o---", "o---"};
        QTest::newRow("floor open to the edge") << QStringList{"#####", "#@$. ", "#####"} << QStringList{"-----", "----o", "-----"};
        QTest::newRow("a gap lets the outside in up to the level") << QStringList{"#####", "#@$.#", "## ##", "#   #", "## ##"} << QStringList{"-----", "-----", "--o--", "-ooo-", "--o--"};
        QTest::newRow("floor beside the level through a box stays") << QStringList{"#####", "#@$.#", "## ##", "#   #", "#####"} << QStringList{"-----", "-----", "-----", "-----", "-----"};
        QTest::newRow("an empty walled-in pocket") << QStringList{"#######", "#@$.# #", "#######"} << QStringList{"-------", "-----o-", "-------"};
        QTest::newRow("a pocket with a goal stays") << QStringList{"########", "#@$.# .#", "########"} << QStringList{"--------", "--------", "--------"};
        QTest::newRow("floor the man reaches stays") << QStringList{"#######", "#@ $ .#", "#######"} << QStringList{"-------", "-------", "-------"};
        QTest::newRow("nothing") << QStringList{} << QStringList{};
    }
    // clang-format on
    void outsideMarking() {
        QFETCH(QStringList, rows);
        QFETCH(QStringList, outside);
        const CellGrid grid = CellGrid::fromRows(rows);
        QCOMPARE(outsideOf(grid), outside);
        QCOMPARE(grid.cells.size(), size_t(grid.width) * size_t(grid.height));
    }

    void readsEveryKind() {
        const CellGrid grid = CellGrid::fromRows(EveryKind);
        QCOMPARE(grid.width, 6);
        QCOMPARE(grid.height, 4);
        for (const KindAt& kind : Kinds)
            QCOMPARE(grid.at(kind.row, kind.col), kind.code);
        QCOMPARE(grid.at(-1, 0), Outside);
        QCOMPARE(grid.at(0, 6), Outside);
    }

    // The centre of every kind of cell has its colour, at every cell size and device pixel
    // ratio: round shapes while they fit, squares on whole pixels below.
    // clang-format off
    void colours_data() {
        QTest::addColumn<int>("cell");
        QTest::addColumn<qreal>("ratio");
        QTest::newRow("1 px") << 1 << 1.0;
        QTest::newRow("5 px") << 5 << 1.0;
        QTest::newRow("2 px") << 2 << 1.0;
        QTest::newRow("8 px, squares") << 8 << 1.0;
        QTest::newRow("9 px, squares") << 9 << 1.0;
        QTest::newRow("10 px, shaped") << 10 << 1.0;
        QTest::newRow("5 px at 2x, shaped") << 5 << 2.0;
        QTest::newRow("31 px") << 31 << 1.0;
        QTest::newRow("32 px") << 32 << 1.0;
        QTest::newRow("32 px at 2x") << 32 << 2.0;
        QTest::newRow("20 px at 1.5x") << 20 << 1.5;
        QTest::newRow("128 px") << 128 << 1.0;
    }
    // clang-format on
    void colours() {
        QFETCH(int, cell);
        QFETCH(qreal, ratio);
        const CellGrid grid = CellGrid::fromRows(EveryKind);
        const QImage image = boardImage(grid, cell, ratio);
        QCOMPARE(pictureSize(grid, cell), QSize(6 * cell, 4 * cell));
        QCOMPARE(image.size(), pictureSize(grid, cell) * ratio);
        QCOMPARE(image.devicePixelRatio(), ratio);
        const int side = int(cell * ratio); // device pixels
        for (const KindAt& kind : Kinds) {
            const QColor colour =
                image.pixelColor(kind.col * side + side / 2, kind.row * side + side / 2);
            const QColor expected = cellColour(kind.code);
            if (expected.alpha() == 0)
                QCOMPARE(colour.alpha(), 0);
            else
                QCOMPARE(colour.name(QColor::HexArgb), expected.name(QColor::HexArgb));
        }
    }

    void theKindsDiffer() {
        QSet<QRgb> colours;
        for (CellCode code : {Floor, Wall, Goal, Box, BoxOnGoal, Man})
            colours.insert(cellColour(code).rgba());
        QCOMPARE(colours.size(), 6);
        QCOMPARE(cellColour(Outside).alpha(), 0);
    }

    // The man on a goal stands on the goal's mark, which shows beside him, `beside` pixels
    // right of the centre.
    // clang-format off
    void manOnGoalShowsTheGoal_data() {
        QTest::addColumn<int>("cell");
        QTest::addColumn<int>("beside");
        QTest::newRow("32 px") << 32 << 12;
        QTest::newRow("9 px, squares") << 9 << 3;
        QTest::newRow("8 px, squares") << 8 << 2;
    }
    // clang-format on
    void manOnGoalShowsTheGoal() {
        QFETCH(int, cell);
        QFETCH(int, beside);
        const QImage onGoal = boardImage(CellGrid::fromRows({"+"}), cell);
        const QImage onFloor = boardImage(CellGrid::fromRows({"@"}), cell);
        const int centre = cell / 2;
        QCOMPARE(onGoal.pixelColor(centre, centre), cellColour(ManOnGoal));
        QCOMPARE(onGoal.pixelColor(centre + beside, centre), cellColour(Goal));
        QCOMPARE(onFloor.pixelColor(centre, centre), cellColour(Man));
        QCOMPARE(onFloor.pixelColor(centre + beside, centre), cellColour(Floor));
    }

    // paintBoard fits square cells into any target, centred, on whole device pixels.
    // clang-format off
    void fitsTheTarget_data() {
        QTest::addColumn<QSize>("image");
        QTest::addColumn<qreal>("ratio");
        QTest::addColumn<QRectF>("target");
        QTest::addColumn<QRect>("painted"); // in device pixels
        QTest::newRow("wide target") << QSize(100, 40) << 1.0 << QRectF(0, 0, 100, 40) << QRect(1, 4, 99, 33);
        QTest::newRow("high target") << QSize(40, 100) << 1.0 << QRectF(0, 0, 40, 100) << QRect(1, 44, 39, 13);
        QTest::newRow("moved target") << QSize(100, 100) << 1.0 << QRectF(10, 20, 30, 30) << QRect(10, 30, 30, 10);
        QTest::newRow("device pixels at 2x") << QSize(100, 40) << 2.0 << QRectF(0, 0, 50, 20) << QRect(1, 4, 99, 33);
        QTest::newRow("fractional target at 1.5x") << QSize(150, 60) << 1.5 << QRectF(0.3, 0, 99.7, 40) << QRect(2, 6, 147, 49);
        QTest::newRow("cells under a pixel") << QSize(100, 100) << 1.0 << QRectF(0, 0, 2, 2) << QRect(0, 1, 2, 1);
    }
    // clang-format on
    void fitsTheTarget() {
        QFETCH(QSize, image);
        QFETCH(qreal, ratio);
        QFETCH(QRectF, target);
        QFETCH(QRect, painted);
        QImage picture(image, QImage::Format_ARGB32_Premultiplied);
        picture.setDevicePixelRatio(ratio);
        picture.fill(Qt::transparent);
        QPainter painter(&picture);
        paintBoard(painter, CellGrid::fromRows({"###"}), target);
        painter.end();
        QCOMPARE(paintedArea(picture), painted);
        // Whole cells: every painted pixel is wall, none half covered.
        for (int y = painted.top(); y <= painted.bottom(); ++y)
            for (int x = painted.left(); x <= painted.right(); ++x)
                if (picture.pixelColor(x, y) != cellColour(Wall))
                    QFAIL(qPrintable(QStringLiteral("pixel %1, %2 is %3")
                                         .arg(x)
                                         .arg(y)
                                         .arg(picture.pixelColor(x, y).name(QColor::HexArgb))));
    }

    // clang-format off
    void refusals_data() {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("cell");
        QTest::addColumn<bool>("drawn");
        QTest::newRow("no cell") << 3 << 0 << false;
        QTest::newRow("smallest cell") << 3 << 1 << true;
        QTest::newRow("largest cell") << 3 << 128 << true;
        QTest::newRow("cell too large") << 3 << 129 << false;
        QTest::newRow("negative cell") << 3 << -32 << false;
        QTest::newRow("picture too wide") << 200 << 128 << false;
        QTest::newRow("empty board") << 0 << 32 << false;
    }
    // clang-format on
    void refusals() {
        QFETCH(int, width);
        QFETCH(int, cell);
        QFETCH(bool, drawn);
        const CellGrid grid = CellGrid::filled(width, 1, Wall);
        QCOMPARE(!boardImage(grid, cell).isNull(), drawn);
        QCOMPARE(!boardSvg(grid, cell, QStringLiteral("t")).isEmpty(), drawn);
        QCOMPARE(pictureSize(grid, cell).isValid() && !pictureSize(grid, cell).isEmpty(), drawn);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("board.png"));
        QCOMPARE(writeBoardPicture(path, grid, cell, QStringLiteral("t")).isEmpty(), drawn);
        QCOMPARE(QFile::exists(path), drawn);
    }

    // The SVG reads back at the size of its cells, its title escaped.
    void svgReadsBack() {
        const CellGrid grid = CellGrid::fromRows(EveryKind);
        const QByteArray svg = boardSvg(grid, 20, QStringLiteral("<Level & \"1\">\x01"));
        QSvgRenderer renderer(svg);
        QVERIFY(renderer.isValid());
        QCOMPARE(renderer.defaultSize(), QSize(120, 80));
        QVERIFY(svg.contains("<title>&lt;Level &amp; &quot;1&quot;&gt; </title>"));
        QImage image(120, 80, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        renderer.render(&painter);
        painter.end();
        for (const KindAt& kind : Kinds)
            QCOMPARE(image.pixelColor(kind.col * 20 + 10, kind.row * 20 + 10).rgba(),
                     cellColour(kind.code).rgba());
    }

    // clang-format off
    void write_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("format"); // empty when refused
        QTest::newRow("png") << "level.png" << QByteArray("png");
        QTest::newRow("PNG in capitals") << "level.PNG" << QByteArray("png");
        QTest::newRow("svg") << "level.svg" << QByteArray("svg");
        QTest::newRow("Svg mixed case") << "level.Svg" << QByteArray("svg");
        QTest::newRow("another type") << "level.bmp" << QByteArray();
        QTest::newRow("no suffix") << "level" << QByteArray();
        QTest::newRow("no folder") << "missing/level.png" << QByteArray();
    }
    // clang-format on
    void write() {
        QFETCH(QString, name);
        QFETCH(QByteArray, format);
        QTemporaryDir dir;
        const QString path = dir.filePath(name);
        const QString why = writeBoardPicture(path, CellGrid::fromRows(EveryKind), 16,
                                              QStringLiteral("Every kind"));
        QCOMPARE(why.isEmpty(), !format.isEmpty());
        QCOMPARE(QDir(dir.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).size(),
                 format.isEmpty() ? 0 : 1);
        if (format.isEmpty())
            return;
        if (format == "png") {
            QImageReader reader(path, "png");
            QCOMPARE(reader.text(QStringLiteral("Title")), QStringLiteral("Every kind"));
            const QImage image = reader.read();
            QCOMPARE(image.size(), QSize(96, 64));
            for (const KindAt& kind : Kinds)
                QCOMPARE(image.pixelColor(kind.col * 16 + 8, kind.row * 16 + 8).rgba(),
                         cellColour(kind.code).rgba());
        } else {
            QSvgRenderer renderer(path);
            QVERIFY(renderer.isValid());
            QCOMPARE(renderer.defaultSize(), QSize(96, 64));
        }
    }
};

QTEST_GUILESS_MAIN(TstPicture)
#include "tst_picture.moc"
