// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/Retrieve.h"
#include "core/MapText.h"
#include "form/BatchRetrieval.h"
#include "form/HeadlessRun.h"
#include "notation/SolutionMetrics.h"

#include <memory>

namespace {
// One window for each thread that retrieves, made on its first retrieval and gone with the
// thread: a form and its window share nothing with another's, and the headless window's
// pending-events call touches no event loop, so threads retrieve side by side. Made in place
// on the heap: the form keeps a reference to its window, and the state record is large.
HeadlessWindow& batchWindow() {
    thread_local const std::unique_ptr<HeadlessWindow> window = [] {
        auto made = std::make_unique<HeadlessWindow>();
        made->load();
        made->form().setPreparesWrittenOnly(true);
        made->setShowsMaps(false); // only the run's result is read
        return made;
    }();
    return *window;
}

// The batch's own retrieval, one for each thread like the window.
BatchRetrieval& batchRetrieval() {
    thread_local BatchRetrieval retrieval;
    return retrieval;
}

// The run of a solution: by the batch's retrieval where it can tell, else on the window, which
// alone keeps a timeline.
const RunResult& runOf(const QString& solution, bool correct, bool withStatistics,
                       bool withTimeline) {
    if (!withTimeline)
        if (const RunResult* run = batchRetrieval().retrieve(solution, correct, withStatistics))
            return *run;
    HeadlessWindow& w = batchWindow();
    w.form().setKeepsTimeline(withTimeline);
    return retrieve(w, solution,
                    correct ? HeadlessWindow::Policy::AlwaysYes : HeadlessWindow::Policy::AlwaysNo);
}
} // namespace

Retrieval retrieveLevel(const QString& solution, bool correct, bool withStatistics,
                        bool withTimeline) {
    Retrieval result;
    const RunResult& run = runOf(solution, correct, withStatistics, withTimeline);
    if (!run.valid) {
        result.failureKind = run.failure.kind;
        result.failure = failureMessage(run.failure);
        result.failedLetter = run.failure.position;
        result.timeline = run.timeline;
        return result;
    }
    result.valid = true;
    result.cleanMap = run.cleanMap;
    result.solution = run.solution;
    result.timeline = run.timeline;
    if (!withStatistics)
        return result;
    const SolutionMetrics m = metricsOf(result.solution);
    result.statistics = QStringLiteral("moves %1, pushes %2, pushes in line %3, box changes %4, "
                                       "box lines %5, pushing sessions %6, player lines %7")
                            .arg(run.moves)
                            .arg(run.pushes)
                            .arg(run.pushesInLine)
                            .arg(run.boxChanges)
                            .arg(m.boxLines)
                            .arg(m.pushingSessions)
                            .arg(m.playerLines);
    return result;
}
