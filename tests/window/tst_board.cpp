// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/MainWindow.h"

#include "core/MapText.h"
#include "window/AnimationSaver.h"
#include "window/BoardView.h"
#include "window/BoardWindow.h"
#include "window/FileActions.h"

#include "NextBox.h"
#include "WebPageData.h"

#include <QComboBox>
#include <QDir>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

namespace {
using enum CellCode;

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
        for (CellCode code : view->grid().cells)
            QVERIFY(code != Box && code != Goal);
        w.board().seek(0);
        QVERIFY(sameCells(view->grid(),
                          CellGrid::fromRows(levelRows(w.form().result().cleanMap.rows()))));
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
        const CellGrid grid = CellGrid::fromRows(levelRows(w.form().result().cleanMap.rows()));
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

    // The board window opens beside the main window on the side with room, wholly on the
    // screen, and never over it while the screen has room.
    // clang-format off
    void placeBeside_data() {
        QTest::addColumn<QRect>("main");
        QTest::addColumn<QRect>("room");
        QTest::addColumn<QRect>("expected");
        const QSize size(480, 520);
        QTest::newRow("room on the right") << QRect(0, 0, 800, 600) << QRect(0, 0, 1600, 1000) << QRect(QPoint(808, 0), size);
        QTest::newRow("at the right edge: left") << QRect(800, 0, 800, 600) << QRect(0, 0, 1600, 1000) << QRect(QPoint(312, 0), size);
        QTest::newRow("low on the screen: slid up") << QRect(0, 700, 800, 300) << QRect(0, 0, 1600, 1000) << QRect(QPoint(808, 480), size);
        QTest::newRow("wide: below") << QRect(0, 0, 1600, 400) << QRect(0, 0, 1600, 1000) << QRect(QPoint(0, 408), size);
        QTest::newRow("centred: narrower on the right") << QRect(400, 100, 800, 600) << QRect(0, 0, 1600, 1000) << QRect(1208, 100, 392, 520);
        QTest::newRow("off centre: narrower on the left") << QRect(420, 100, 1000, 600) << QRect(0, 0, 1600, 1000) << QRect(0, 100, 412, 520);
    }
    // clang-format on
    void placeBeside() {
        QFETCH(QRect, main);
        QFETCH(QRect, room);
        QFETCH(QRect, expected);
        const QRect place = BoardWindow::placeBeside(main, QSize(480, 520), 300, room);
        QCOMPARE(place, expected);
        QVERIFY(room.contains(place));
        QVERIFY(!place.intersects(main));
        // Without room for even its least width, it stays on the screen over the main window.
        const QRect squeezed = BoardWindow::placeBeside(main, QSize(480, 520), 600, room);
        QVERIFY(room.contains(squeezed));
        QCOMPARE(squeezed.size(), QSize(480, 520));
    }

    // Opened, it keeps the keyboard where the user was and does not cover the main window.
    void opensBesideWithoutTheFocus() {
        MainWindow w;
        w.move(0, 0);
        w.show();
        w.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        QWidget* solution = w.control(QStringLiteral("txtSolution"));
        solution->setFocus();
        QCOMPARE(QApplication::focusWidget(), solution);
        w.toggleBoard();
        QVERIFY(w.board().isVisible());
        const QRect room = w.screen()->availableGeometry();
        QVERIFY(room.contains(w.board().frameGeometry()));
        if (room.width() >= w.frameGeometry().width() + 8 + w.board().frameGeometry().width())
            QVERIFY(!w.board().frameGeometry().intersects(w.frameGeometry()));
        QTest::qWait(50);
        QCOMPARE(QApplication::activeWindow(), &w);
        QCOMPARE(QApplication::focusWidget(), solution);
    }

    // On a screen with no room beside the main window nor below it (1024 x 768), it goes over
    // the map boxes, which hold no button nor value, and no larger than they are.
    void placeOverTheMapBoxes() {
        const QRect room(0, 0, 1024, 740);
        const QRect main(112, 84, 800, 620);
        const QRect boxes(500, 400, 400, 260);
        QCOMPARE(BoardWindow::placeBeside(main, QSize(480, 520), 300, room, boxes), boxes);
        QCOMPARE(BoardWindow::placeBeside(main, QSize(300, 200), 300, room, boxes),
                 QRect(500, 400, 300, 200));
    }

    // Moved by the user, even over the main window, it comes back where it was: after F3, F3,
    // and in the next session.
    void comesBackWhereItWas() {
        QRect moved;
        {
            MainWindow w;
            w.move(0, 0);
            w.show();
            w.toggleBoard();
            const QRect room = w.screen()->availableGeometry();
            w.board().move(room.topLeft() + QPoint(10, 10)); // over the main window
            moved = w.board().geometry();
            QVERIFY(moved.intersects(w.geometry()));
            w.toggleBoard();
            QVERIFY(!w.board().isVisible());
            w.toggleBoard();
            QCOMPARE(w.board().geometry(), moved);
            w.toggleBoard();
        }
        MainWindow again;
        again.move(0, 0);
        again.show();
        again.toggleBoard();
        QCOMPARE(again.board().geometry(), moved);
    }

    // The least width it is placed by, known before the replay comes, holds the replay: a long
    // position wraps rather than widening the window off the screen's edge.
    void leastWidthHoldsTheReplay() {
        MainWindow w;
        w.show();
        w.setText(TextBox::txtSolution, QStringLiteral("ldru").repeated(750) + u'R');
        w.setText(TextBox::txtSlowDown, QStringLiteral("0"));
        w.toggleBoard();
        const int least = w.board().leastWidth();
        static_cast<QPushButton*>(w.control(QStringLiteral("cmdRetrieve")))->click();
        QVERIFY(w.form().result().valid);
        QCOMPARE(w.board().positionText(), QStringLiteral("move 3001 of 3001, push 1 of 1"));
        QVERIFY2(
            w.board().minimumSizeHint().width() <= least,
            qPrintable(
                QStringLiteral("%1 > %2").arg(w.board().minimumSizeHint().width()).arg(least)));
    }

    // After a valid run the board holds the replay: keys and the slider step through it, Space
    // plays it, and an edit of the solution lets it go.
    void player() {
        MainWindow w;
        w.show();
        w.toggleBoard();
        w.setText(TextBox::txtSolution, Microban1);
        static_cast<QPushButton*>(w.control(QStringLiteral("cmdRetrieve")))->click();
        BoardWindow& board = w.board();
        QVERIFY(board.timeline());
        const CellGrid clean = CellGrid::fromRows(levelRows(w.form().result().cleanMap.rows()));
        const auto key = [&](int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
            QTest::keyClick(&board, Qt::Key(key), modifiers);
        };
        key(Qt::Key_Home);
        QCOMPARE(board.position(), 0);
        QVERIFY(sameCells(board.view()->grid(), clean));
        key(Qt::Key_Right);
        QCOMPARE(board.positionText(), QStringLiteral("move 1 of 33, push 0 of 8"));
        // "dlU...": the first push is the third move.
        key(Qt::Key_Right, Qt::ControlModifier);
        QCOMPARE(board.positionText(), QStringLiteral("move 3 of 33, push 1 of 8"));
        key(Qt::Key_Right, Qt::ControlModifier);
        QCOMPARE(board.position(), 8); // "rrrdL"
        key(Qt::Key_Left, Qt::ControlModifier);
        QCOMPARE(board.position(), 3);
        key(Qt::Key_Left);
        QCOMPARE(board.position(), 2);
        key(Qt::Key_End);
        QCOMPARE(board.positionText(), QStringLiteral("move 33 of 33, push 8 of 8"));
        board.findChild<QSlider*>(QStringLiteral("position"))->setValue(20);
        QCOMPARE(board.position(), 20);
        // Played from the end it starts again, and stops at the end.
        key(Qt::Key_End);
        board.findChild<QComboBox*>(QStringLiteral("speed"))->setCurrentIndex(0);
        key(Qt::Key_Space);
        QVERIFY(board.playing());
        QVERIFY(board.position() < 33);
        QTRY_VERIFY_WITH_TIMEOUT(!board.playing(), 5000);
        QCOMPARE(board.position(), 33);
        // Going back to the start from the end restores the clean level exactly.
        key(Qt::Key_Home);
        QVERIFY(sameCells(board.view()->grid(), clean));

        w.setText(TextBox::txtSolution, Microban1 + u'l');
        QVERIFY(!board.timeline());
        QVERIFY(board.positionText().isEmpty());
        QCOMPARE(board.view()->grid().width, 0);
    }

    // After an invalid run the board holds the replay up to the step that failed, its cell
    // marked there and its reason shown.
    void invalidPlayer() {
        MainWindow w;
        w.show();
        w.toggleBoard();
        w.setText(TextBox::txtSolution, QStringLiteral("RlR"));
        static_cast<QPushButton*>(w.control(QStringLiteral("cmdRetrieve")))->click();
        BoardWindow& board = w.board();
        QVERIFY(!w.form().result().valid);
        QVERIFY(board.timeline());
        QCOMPARE(board.failureText(), failureMessage(w.form().result().failure));
        QVERIFY(board.findChild<QLabel*>(QStringLiteral("failure"))->isVisible());
        QCOMPARE(board.positionText(), QStringLiteral("move 1 of 1, push 1 of 1 undone"));
        QVERIFY(board.view()->marked() != QPoint(-1, -1));
        QTest::keyClick(&board, Qt::Key_Home);
        QCOMPARE(board.view()->marked(), QPoint(-1, -1));
    }

    // A run refused before any step has no replay to show, but its reason, as every failed
    // run; the next run's maps take it away.
    void refusedRun() {
        MainWindow w;
        w.show();
        w.toggleBoard();
        w.setText(TextBox::txtSolution, QStringLiteral("rRl"));
        static_cast<QPushButton*>(w.control(QStringLiteral("cmdRetrieve")))->click();
        BoardWindow& board = w.board();
        QCOMPARE(w.form().result().failure.kind, FailureKind::NoFinalPush);
        QVERIFY(!board.timeline());
        QCOMPARE(board.failureText(), failureMessage(w.form().result().failure));
        QVERIFY(board.findChild<QLabel*>(QStringLiteral("failure"))->isVisible());
        w.setText(TextBox::txtSolution, Microban1);
        static_cast<QPushButton*>(w.control(QStringLiteral("cmdRetrieve")))->click();
        QVERIFY(board.failureText().isEmpty());
        QVERIFY(!board.findChild<QLabel*>(QStringLiteral("failure"))->isVisible());
    }

    // Save Animation writes the replay as a GIF of the start and every move; without a valid
    // run it says there is nothing to animate.
    void saveAnimation() {
        QTemporaryDir dir;
        MainWindow w;
        w.animation().choosePath = [&](const QString&) {
            return dir.filePath(QStringLiteral("replay"));
        };
        {
            NextBox box(QMessageBox::Ok);
            QVERIFY(!w.animation().save());
            QCOMPARE(box.prompt, QStringLiteral("There is no solution to animate: retrieve a valid "
                                                "solution first."));
        }
        w.setText(TextBox::txtSolution, Microban1);
        static_cast<QPushButton*>(w.control(QStringLiteral("cmdRetrieve")))->click();
        QVERIFY(w.animation().save());
        QImageReader reader(dir.filePath(QStringLiteral("replay.gif")));
        QCOMPARE(reader.format(), QByteArray("gif"));
        QCOMPARE(reader.imageCount(), 34);
        // Or as a web page, named .html.
        w.animation().choosePath = [&](const QString&) {
            return dir.filePath(QStringLiteral("replay.HTML"));
        };
        QVERIFY(w.animation().save());
        const QJsonObject data = webPageData(dir.filePath(QStringLiteral("replay.HTML")));
        QCOMPARE(data.value(QStringLiteral("solution")).toString(), Microban1);
        QCOMPARE(data.value(QStringLiteral("level")).toString(),
                 levelRows(w.form().result().cleanMap.rows()).join(u'\n'));
    }
};

QTEST_MAIN(TstBoard)
#include "tst_board.moc"
