#include "window/MainWindow.h"

#include "core/MapText.h"
#include "window/BoardView.h"
#include "window/BoardWindow.h"
#include "window/FileActions.h"

#include "NextBox.h"

#include <QDir>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

namespace {
const QString Microban1 = QStringLiteral("dlUrrrdLullddrUluRuulDrddrruLdlUU");

QPoint manOf(const CellGrid& grid) {
    for (int row = 0; row < grid.height; ++row)
        for (int col = 0; col < grid.width; ++col)
            if (grid.at(row, col) == Man || grid.at(row, col) == ManOnGoal)
                return {col, row};
    return {-1, -1};
}

bool sameCells(const CellGrid& a, const CellGrid& b) {
    return a.width == b.width && a.height == b.height && a.cells == b.cells;
}
} // namespace

// The board window (F3) fed by the run, and pictures of the retrieved level.
class TstBoard : public QObject {
    Q_OBJECT
  private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void followsPacedRun() {
        MainWindow w;
        w.show();
        w.toggleBoard();
        QVERIFY(w.board().isVisible());
        BoardView* view = w.board().view();
        QCOMPARE(view->grid().width, 0); // empty before any run

        w.setText(TextBox::txtSlowDown, QStringLiteral("1"));
        w.setText(TextBox::txtSolution, Microban1);
        // What the board shows whenever the window takes its events during the run.
        QList<QPoint> men;
        QTimer look;
        QObject::connect(&look, &QTimer::timeout, [&] {
            const QPoint man = manOf(view->grid());
            if (w.running() && man.x() >= 0 && (men.isEmpty() || men.last() != man))
                men << man;
        });
        look.start(1);
        static_cast<QPushButton*>(w.control(QStringLiteral("cmdRetrieve")))->click();
        look.stop();
        QVERIFY(w.form().result().valid);
        QVERIFY2(men.size() >= 10, qPrintable(QString::number(men.size())));

        // Idle, it shows the solved position, and the start is one key away.
        QCOMPARE(w.board().positionText(), QStringLiteral("move 33 of 33, push 8 of 8"));
        for (int16_t code : view->grid().cells)
            QVERIFY(code != Box && code != Goal);
        w.board().seek(0);
        QVERIFY(sameCells(view->grid(), CellGrid::fromRows(levelRows(w.form().result().cleanMap))));
        // Hidden, it is handed nothing; shown again, it shows the idle level.
        w.toggleBoard();
        QVERIFY(!w.drawsBoard());
        w.setText(TextBox::txtSolution, QStringLiteral("x"));
        w.toggleBoard();
        QCOMPARE(view->grid().width, 0);
    }

    // An invalid run leaves the used map as it was last drawn.
    void invalidRun() {
        MainWindow w;
        w.show();
        w.toggleBoard();
        w.setText(TextBox::txtSolution, QStringLiteral("llRxRR"));
        static_cast<QPushButton*>(w.control(QStringLiteral("cmdRetrieve")))->click();
        QVERIFY(!w.form().result().valid);
        const CellGrid shown = w.board().view()->grid();
        QVERIFY(shown.width > 0);
        QCOMPARE(shown.width, w.form().result().used.width);
        QCOMPARE(shown.height, w.form().result().used.height);
    }

    // Zoomed in, the view keeps the man in sight and shows no more than the board's edge.
    void zoomFollowsMan() {
        QStringList rows(40, QString(40, u'#'));
        rows[35][36] = u'@';
        BoardView view;
        view.resize(200, 200);
        view.setGrid(CellGrid::fromRows(rows));
        QCOMPARE(view.boardRect(), QRectF(0, 0, 200, 200));
        for (int i = 0; i < 8; ++i)
            view.zoomIn();
        QVERIFY(view.zoom() > 5);
        const QRectF board = view.boardRect();
        const double cell = board.width() / 40;
        const QRectF man(board.left() + 36 * cell, board.top() + 35 * cell, cell, cell);
        QVERIFY(QRectF(view.rect()).contains(man));
        QVERIFY(board.contains(QRectF(view.rect()))); // no background beside the board
        for (int i = 0; i < 20; ++i)
            view.zoomOut();
        QCOMPARE(view.zoom(), 1.0);
    }

    // A picture is written in the format of its name's suffix when Qt writes that format, and
    // refused with the formats it writes when not; a name without a suffix gets ".png".
    // clang-format off
    void savePicture_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("written"); // empty: refused, nothing written
        QTest::addColumn<QByteArray>("format"); // as QImageReader reads it back
        QTest::newRow("png") << "level.png" << "level.png" << QByteArray("png");
        QTest::newRow("svg") << "level.SVG" << "level.SVG" << QByteArray("svg");
        QTest::newRow("no suffix") << "level" << "level.png" << QByteArray("png");
        QTest::newRow("jpg") << "pic.jpg" << "pic.jpg" << QByteArray("jpeg");
        QTest::newRow("jpg, upper case") << "pic.JPG" << "pic.JPG" << QByteArray("jpeg");
        QTest::newRow("bmp") << "pic.bmp" << "pic.bmp" << QByteArray("bmp");
        QTest::newRow("no picture format") << "pic.xyz" << "" << QByteArray();
    }
    // clang-format on
    void savePicture() {
        QFETCH(QString, name);
        QFETCH(QString, written);
        QFETCH(QByteArray, format);
        const QList<QByteArray> writable = QImageWriter::supportedImageFormats();
        if (format != "png" && format != "svg" && !format.isEmpty() && !writable.contains(format))
            QSKIP("Qt has no plugin that writes this format here");
        QTemporaryDir dir;
        MainWindow w;
        w.setText(TextBox::txtSolution, Microban1);
        static_cast<QPushButton*>(w.control(QStringLiteral("cmdRetrieve")))->click();
        w.files().choosePicturePath = [&](const QString&) { return dir.filePath(name); };
        NextBox message(QMessageBox::Ok);
        QCOMPARE(w.files().savePicture(), !written.isEmpty());
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files),
                 written.isEmpty() ? QStringList() : QStringList{written});
        if (written.isEmpty()) {
            QCOMPARE(message.title, QStringLiteral("Save Picture"));
            QVERIFY2(message.prompt.contains(name), qPrintable(message.prompt));
            for (const QByteArray& other : writable)
                QVERIFY2(message.prompt.contains(u'.' + QString::fromLatin1(other)),
                         other.constData());
            QVERIFY(message.prompt.contains(u".svg"));
            return;
        }
        QVERIFY(message.title.isEmpty()); // no message
        const CellGrid grid = CellGrid::fromRows(levelRows(w.form().result().cleanMap));
        const QSize size(grid.width * 32, grid.height * 32);
        if (format == "svg") {
            QFile file(dir.filePath(written));
            QVERIFY(file.open(QIODevice::ReadOnly));
            QVERIFY(file.readAll().contains("<svg"));
            return;
        }
        QImageReader reader(dir.filePath(written));
        QCOMPARE(reader.format(), format);
        const QImage image = reader.read();
        QCOMPARE(image.size(), size);
        // Outside the level, top right: transparent in a PNG, white where there is no alpha.
        const QColor outside = image.pixelColor(size.width() - 1, 0);
        if (format == "png")
            QCOMPARE(outside.alpha(), 0);
        else
            QVERIFY2(qGray(outside.rgb()) >= 240, qPrintable(outside.name()));
    }
};

QTEST_MAIN(TstBoard)
#include "tst_board.moc"
