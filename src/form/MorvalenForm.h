// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/MorvalenState.h"
#include "core/RunFailure.h"
#include "form/DeferredDisplays.h"
#include "form/RunResult.h"
#include "form/WindowOps.h"
#include "notation/Lurd.h"

// The window's logic: the procedures of every subsystem, working on the one state record
// and talking to the window only through its operations. Each procedure lives in the
// folder of its subsystem: form/ (load, clearing), retrieval/, replay/, pacing/.
class MorvalenForm : public WindowEvents {
  public:
    explicit MorvalenForm(WindowOps& window) : w_(window) {}

    MorvalenState& state() { return s_; }
    const MorvalenState& state() const { return s_; }
    // The last run's result; empty again once its displays are emptied.
    const RunResult& result() const { return result_; }
    // Why the last run was invalid; FailureKind::None after a valid run.
    const RunFailure& failure() const { return result_.failure; }

    // Window services.
    void Form_Load() override;
    void txtSolution_Change() override;
    void ClearRetrieval();

    // Map retrieval.
    void cmdRetrieve_Click() override;
    void ReadSolution();
    void InitiateFieldValues();
    void RetrieveMap();
    void SizeControl();
    void ShowUsedMap();
    void ShowCleanMap();

    // Solution replay.
    void SolveMap();
    void ChangeLine(int16_t row, int16_t col);
    void ShowSolvedMap();

    // Pacing.
    void ReadSlowDownFactor();
    void cmdSlowDown_Click() override;
    void StepPause();

    // A batch of runs on one window: each run prepares only the grid cells the run before it
    // wrote, which leaves the grid as the whole preparation would.
    void setPreparesWrittenOnly(bool only) { displays_.setTracksWrites(only); }
    // Whether a run keeps the timeline of its replay in its result; a window's run does.
    void setKeepsTimeline(bool keeps) { record_.setEnabled(keeps); }

    // Brings every drawing that is still pending onto the window.
    void FlushDisplays() { displays_.flush(); }
    // Hands the window's board what an idle window shows: the replay of the last run to step
    // through, the used map of an invalid one as the run left it, or no map.
    void DrawIdleBoard();

  private:
    // Undoes the letter at MovePos, a step from (row, col); a failure clears SolutionValid.
    void UndoStep(int16_t row, int16_t col, Direction step);
    // Clears SolutionValid; the run keeps its first failure that was not corrected.
    void Fail(FailureKind kind, int position);
    void ShowWholeSolution();
    // The backward replay as recorded, the failing step's cell marked.
    std::shared_ptr<const Timeline> BackwardTimeline();

    WindowOps& w_;
    MorvalenState s_;
    RunResult result_;
    TimelineRecorder record_;
    DeferredDisplays displays_{s_, w_, result_.used, record_};
};
