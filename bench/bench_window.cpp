// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/MainWindow.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <algorithm>
#include <cstdio>
#include <vector>

// The window on a solution at factor 0, side by side with its floor: one pending-events
// call per step on the idle window plus one copy of every final text into its widget.
// Usage: bench_window FILE [REPEATS]; prints the medians in seconds, and the run with the
// board window open against the run without it.
namespace {
double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

double timedRun(const QString& solution, MainWindow*& finished, bool board) {
    auto* w = new MainWindow;
    w->show();
    if (board)
        w->toggleBoard();
    QApplication::processEvents();
    w->setText(TextBox::txtSolution, solution);
    QElapsedTimer clock;
    clock.start();
    static_cast<QPushButton*>(w->control(QStringLiteral("cmdRetrieve")))->click();
    const double seconds = clock.nsecsElapsed() / 1e9;
    finished = w;
    return seconds;
}

double timedFloor(const MainWindow& finished, int steps) {
    MainWindow w;
    w.show();
    QApplication::processEvents();
    QElapsedTimer clock;
    clock.start();
    for (int i = 0; i < steps; ++i)
        QApplication::processEvents();
    for (int i = 0; i < LabelCount; ++i) {
        const QString name = nameOf(labelAt(i));
        static_cast<QLabel*>(w.control(name))
            ->setText(static_cast<QLabel*>(finished.control(name))->text());
    }
    for (int i = 0; i < TextBoxCount; ++i) {
        QWidget* box = w.control(nameOf(textBoxAt(i)));
        const QString text = finished.text(textBoxAt(i));
        if (auto* line = qobject_cast<QLineEdit*>(box))
            line->setText(text);
        else
            static_cast<QPlainTextEdit*>(box)->setPlainText(text);
    }
    return clock.nsecsElapsed() / 1e9;
}
} // namespace

int main(int argc, char* argv[]) {
    // Measured without a screen unless one is asked for.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc < 2) {
        std::fputs("usage: bench_window FILE [REPEATS]\n", stderr);
        return 2;
    }
    QFile file(QString::fromLocal8Bit(argv[1]));
    if (!file.open(QIODevice::ReadOnly))
        return 2;
    const QString solution = QString::fromUtf8(file.readAll()).trimmed();
    const int repeats = argc > 2 ? std::max(1, atoi(argv[2])) : 5;
    std::vector<double> runs, floors, boards;
    for (int i = 0; i < repeats; ++i) {
        MainWindow* finished = nullptr;
        runs.push_back(timedRun(solution, finished, false));
        const int steps = finished->form().state().SolutionLength * 2;
        floors.push_back(timedFloor(*finished, steps));
        delete finished;
        boards.push_back(timedRun(solution, finished, true));
        delete finished;
    }
    std::printf("window %.3f floor %.3f ratio %.2f board %.3f board-ratio %.2f\n", median(runs),
                median(floors), median(runs) / median(floors), median(boards),
                median(boards) / median(runs));
    return 0;
}
