// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/MainWindow.h"

#include "formats/CollectionFile.h"
#include "formats/SokReader.h"
#include "window/ExactTextEdit.h"
#include "window/SolutionPicker.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <benchmark/benchmark.h>
#include <cstdio>

// Opening a 10 MB collection of real levels in the window: from the open until the picked
// solution is in the solution box, the picker (answered at once) included.
namespace {
// The environment variable, when set and not empty, overrides the folder compiled in.
QString realData() {
    const QByteArray dir = qgetenv("MORVALEN_REALDATA");
    return dir.isEmpty() ? QStringLiteral(MORVALEN_REALDATA) : QString::fromLocal8Bit(dir);
}

// Every real level with its solution, repeated under numbered titles up to 10 MB.
QByteArray tenMegabytes() {
    const QDir dir(realData());
    QByteArray round;
    for (const QString& board : dir.entryList({QStringLiteral("*.xsb")}, QDir::Files)) {
        const QString name = board.chopped(4);
        QFile xsb(dir.filePath(board)), lurd(dir.filePath(name + QStringLiteral(".lurd")));
        // A level lacking either its board or its solution is left out.
        if (!xsb.open(QIODevice::ReadOnly) || !lurd.open(QIODevice::ReadOnly))
            continue;
        // The "%1" stays in the title as a placeholder, to be numbered for each copy of the round.
        round += name.toUtf8() + " %1\n" + xsb.readAll().trimmed() + "\n\nSolution\n" +
                 lurd.readAll().trimmed() + "\n\n";
    }
    QByteArray all;
    // Without the check for an empty round the loop would never end, as nothing would be added.
    // The replacement works on a copy, since it changes the array in place and the next number
    // needs the placeholder again: "name 1", then "name 2".
    for (int copy = 1; !round.isEmpty() && all.size() < 10'000'000; ++copy)
        all += QByteArray(round).replace("%1", QByteArray::number(copy));
    return all;
}

// Picks the last solution as soon as the picker shows.
void answerPicker() {
    // Must be armed before openFile, which does not return until the picker is answered; the timer
    // fires from the event loop that runs meanwhile.
    QTimer::singleShot(0, [] {
        auto* picker = qobject_cast<SolutionPicker*>(QApplication::activeModalWidget());
        // The picker is not up yet, or another modal widget is active: try again on the next turn
        // of the event loop.
        if (!picker)
            return answerPicker();
        auto* list = picker->findChild<QListWidget*>();
        list->setCurrentRow(list->count() - 1);
        picker->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
    });
}

void BM_OpenPickLoad(benchmark::State& state) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("ten.sok"));
    const QByteArray bytes = tenMegabytes();
    // Ends the benchmark with an error instead of timing an empty file.
    if (bytes.isEmpty()) {
        state.SkipWithError("no real data");
        return;
    }
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(bytes);
    file.close();
    for (auto _ : state) {
        state.PauseTiming();
        // A new window for each iteration, shown and its events handled before the clock starts,
        // so neither its construction nor its first display counts.
        auto* window = new MainWindow;
        window->show();
        QApplication::processEvents();
        state.ResumeTiming();
        QElapsedTimer clock;
        clock.start();
        answerPicker();
        const bool loaded = window->openFile(path);
        // This is the time reported, because the benchmark is registered with UseManualTime.
        state.SetIterationTime(clock.nsecsElapsed() / 1e9);
        state.PauseTiming();
        // A failed open would otherwise pass for a very fast one.
        if (!loaded || window->text(TextBox::txtSolution).isEmpty())
            state.SkipWithError("nothing loaded");
        delete window;
        state.ResumeTiming();
    }
    state.counters["MB"] = bytes.size() / 1e6;
    // Counts the marker line that tenMegabytes writes once per level.
    state.counters["solutions"] = double(bytes.count("\nSolution\n"));
}
// The reading alone, for the share of the whole.
void BM_ReadOnly(benchmark::State& state) {
    const QByteArray bytes = tenMegabytes();
    for (auto _ : state)
        benchmark::DoNotOptimize(readSok(QByteArrayView(bytes)).levels.size());
}
// Both benchmarks run on the same bytes for 5 iterations, so their times can be compared directly.
BENCHMARK(BM_ReadOnly)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_OpenPickLoad)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
} // namespace
