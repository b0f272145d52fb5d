// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/FindLevel.h"
#include "window/MainWindow.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QPointer>
#include <QPushButton>
#include <QStandardPaths>
#include <QTimer>
#include <QWidget>
#include <cstdio>

// The window's Find Level on a library folder: the time from Ctrl+F to the results, and the
// longest the event loop went without turning meanwhile (a timer asks every millisecond);
// then the time of a second Ctrl+F on the unchanged folder (searched at once, with the library
// that ships with Morvalen) to the results. Usage: bench_find_window LIBRARY SOLUTION_FILE; prints
// the three in seconds.
int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QStandardPaths::setTestModeEnabled(true); // the user's settings stay as they are
    if (argc < 3) {
        std::fprintf(stderr, "usage: bench_find_window LIBRARY SOLUTION_FILE\n");
        return 2;
    }
    const QString library = QString::fromLocal8Bit(argv[1]);
    QFile file(QString::fromLocal8Bit(argv[2]));
    if (!file.open(QIODevice::ReadOnly))
        return 2;
    MainWindow w;
    w.show();
    w.setText(TextBox::txtSolution, QString::fromUtf8(file.readAll()).trimmed());
    static_cast<QPushButton*>(w.control(QStringLiteral("cmdRetrieve")))->click();
    w.finder().chooseLibraryFolder = [&] { return library; };

    QElapsedTimer clock, sinceTurn;
    qint64 longest = 0;
    bool again = false;                // the second Ctrl+F is under way
    QPointer<FindResultsDialog> first; // deleted when the second results come
    QTimer turns;
    turns.setInterval(1);
    QObject::connect(&turns, &QTimer::timeout, [&] {
        longest = std::max(longest, sinceTurn.nsecsElapsed());
        if (qEnvironmentVariableIsSet("MORVALEN_BENCH_STEPS") &&
            sinceTurn.nsecsElapsed() > 20000000)
            std::fprintf(stderr, "step of %.3f s ending at %.3f s\n",
                         sinceTurn.nsecsElapsed() / 1e9, clock.nsecsElapsed() / 1e9);
        sinceTurn.restart();
        FindResultsDialog* results = w.finder().results();
        if (!results || (again && first))
            return;
        if (!again) {
            again = true;
            std::printf("results %.3f longest-step %.3f ", clock.nsecsElapsed() / 1e9,
                        longest / 1e9);
            first = results;
            results->hide();
            // The second Ctrl+F searches the folder remembered at once.
            QTimer::singleShot(0, [&] {
                clock.restart();
                w.finder().action()->trigger();
            });
            return;
        }
        std::printf("second %.3f (seconds)\n", clock.nsecsElapsed() / 1e9);
        app.quit();
    });
    clock.start();
    sinceTurn.start();
    turns.start();
    w.finder().changeLibrary();
    return app.exec();
}
