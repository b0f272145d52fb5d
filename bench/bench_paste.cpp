// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/MainWindow.h"

#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QTest>
#include <QTimer>
#include <benchmark/benchmark.h>

// Pastes of every size into the solution box: the time from Ctrl+V until the window
// handles its next event, and a keystroke after it until it is laid out and painted.
// A paste beyond the box's limit brings up a message; its first event ends the wait.
namespace {
QPlainTextEdit* solutionBox(MainWindow& w) {
    return static_cast<QPlainTextEdit*>(w.control(QStringLiteral("txtSolution")));
}

struct Window {
    MainWindow w;
    Window() {
        w.show();
        QApplication::processEvents();
        solutionBox(w)->setFocus();
    }
    // Ctrl+V; gives the seconds until the next event is handled.
    double paste() {
        QElapsedTimer clock;
        qint64 handled = -1;
        QTimer::singleShot(0, [&] {
            handled = clock.nsecsElapsed();
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()))
                box->done(QMessageBox::Ok);
        });
        clock.start();
        QTest::keyClick(solutionBox(w), Qt::Key_V, Qt::ControlModifier);
        solutionBox(w)->viewport()->repaint(); // an accepted paste is laid out and painted
        while (handled < 0)
            QApplication::processEvents();
        return handled / 1e9;
    }
    // One letter typed at the end, then every event it causes (layout, paint).
    double keystroke() {
        QElapsedTimer clock;
        clock.start();
        QTest::keyClick(solutionBox(w), Qt::Key_R);
        solutionBox(w)->viewport()->repaint();
        QApplication::processEvents();
        return clock.nsecsElapsed() / 1e9;
    }
};

void BM_Paste(benchmark::State& state) {
    QGuiApplication::clipboard()->setText(QString(state.range(0), u'r'));
    for (auto _ : state) {
        state.PauseTiming();
        auto* window = new Window;
        state.ResumeTiming();
        state.SetIterationTime(window->paste());
        state.PauseTiming();
        delete window;
        state.ResumeTiming();
    }
    state.counters["chars"] = double(state.range(0));
}

void BM_KeystrokeAfterPaste(benchmark::State& state) {
    QGuiApplication::clipboard()->setText(QString(state.range(0), u'r'));
    Window window;
    window.paste();
    for (auto _ : state)
        state.SetIterationTime(window.keystroke());
    state.counters["held"] = double(window.w.text(TextBox::txtSolution).size());
}

// The same text put into the box by the run (a written-back solution), not pasted.
void BM_KeystrokeAfterSetText(benchmark::State& state) {
    Window window;
    window.w.setText(TextBox::txtSolution, QString(state.range(0), u'r'));
    QApplication::processEvents();
    for (auto _ : state)
        state.SetIterationTime(window.keystroke());
}

constexpr int64_t MB = 1 << 20;
// From the longest solution to ten times anything a user should paste.
void pasteSizes(benchmark::internal::Benchmark* b) {
    b->Arg(32767)->Arg(100'000)->Arg(MB)->Arg(10 * MB);
    b->UseManualTime()->Unit(benchmark::kMillisecond);
}
BENCHMARK(BM_Paste)->Apply(pasteSizes)->Iterations(3);
BENCHMARK(BM_KeystrokeAfterPaste)->Apply(pasteSizes)->Iterations(10);
BENCHMARK(BM_KeystrokeAfterSetText)
    ->Arg(32767)
    ->Arg(100'000)
    ->Arg(MB)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);
} // namespace
