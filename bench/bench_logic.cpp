// SPDX-License-Identifier: GPL-3.0-or-later
#include "Workloads.h"
#include "core/Timeline.h"
#include "form/HeadlessRun.h"

#include <benchmark/benchmark.h>

// The stages of a run on workload W1, through the headless window at factor 0.
namespace {
// A window that has already done one whole run on W1, so the stages below can be called on its
// form one by one. Call readSolution once, then backward as often as needed.
struct Prepared {
    HeadlessWindow window;
    Prepared() {
        window.load();
        retrieve(window, workloadW1(), HeadlessWindow::Policy::AlwaysYes, 0);
    }
    MorvalenForm& form() { return window.form(); }
    void readSolution() {
        MorvalenState& s = form().state();
        s.SolutionValid = True;
        form().ReadSolution();
        // W1's 32767 letters are exactly the largest int16_t value; one letter more would not fit.
        s.SolutionLength = int16_t(s.Solution.size());
    }
    // The stages up to the retrieved map, in order. It starts from InitiateFieldValues each time,
    // so the loops repeat it without reading the solution again.
    void backward() {
        form().InitiateFieldValues();
        form().ShowUsedMap();
        form().RetrieveMap();
        form().FlushDisplays();
    }
};

void BM_BackwardReplay(benchmark::State& state) {
    Prepared p;
    p.readSolution();
    for (auto _ : state)
        p.backward();
    benchmark::DoNotOptimize(p.window.text(TextBox::txtUsedMap));
}
BENCHMARK(BM_BackwardReplay)->Unit(benchmark::kMillisecond);

void BM_CleanMap(benchmark::State& state) {
    Prepared p;
    p.readSolution();
    for (auto _ : state) {
        // The clean map is made from a fresh backward replay, which is left out of the time.
        state.PauseTiming();
        p.backward();
        state.ResumeTiming();
        p.form().ShowCleanMap();
    }
}
BENCHMARK(BM_CleanMap)->Unit(benchmark::kMicrosecond);

void BM_ForwardReplay(benchmark::State& state) {
    Prepared p;
    p.readSolution();
    for (auto _ : state) {
        state.PauseTiming();
        p.backward();
        // SolveMap comes after the clean map, so both earlier stages are redone, untimed, before
        // each forward replay.
        p.form().ShowCleanMap();
        state.ResumeTiming();
        p.form().SolveMap();
        p.form().FlushDisplays();
    }
}
BENCHMARK(BM_ForwardReplay)->Unit(benchmark::kMillisecond);

void BM_WholeRun(benchmark::State& state) {
    Prepared p;
    // Each click repeats the run on the window that the constructor has already used once.
    for (auto _ : state)
        p.window.clickRetrieve();
}
BENCHMARK(BM_WholeRun)->Unit(benchmark::kMillisecond);
// The board window's player: from the start of W1's forward replay to its end and back, each
// jump with the board it shows.
void BM_TimelineJump(benchmark::State& state) {
    HeadlessWindow window;
    window.load();
    TimelineCursor cursor(retrieve(window, workloadW1()).timeline);
    const int end = cursor.timeline()->steps();
    for (auto _ : state) {
        // Jumps alternate between the end and step 0, so each iteration is one jump and the
        // average covers both directions.
        cursor.seek(cursor.step() == 0 ? end : 0);
        benchmark::DoNotOptimize(cursor.cells());
    }
}
BENCHMARK(BM_TimelineJump)->Unit(benchmark::kMillisecond);
} // namespace

BENCHMARK_MAIN();
