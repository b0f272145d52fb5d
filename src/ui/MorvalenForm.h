#pragma once

#include "MorvalenState.h"
#include "WindowOps.h"

#include <vector>

// The window's logic: the procedures of every subsystem, working on the one state
// record and talking to the window only through its operations. The methods live in
// the folders of their subsystems.
class MorvalenForm : public WindowEvents {
  public:
    explicit MorvalenForm(WindowOps& window) : w_(window) {}

    MorvalenState& state() { return s_; }
    const MorvalenState& state() const { return s_; }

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

    // Brings every drawing that is still pending onto the window.
    void Refresh();

  private:
    void ShowSplitSolution(int splitAt);
    void ShowWholeSolution();
    void SetField(int16_t row, int16_t col, int16_t code);
    void DrawUsedMap();

    WindowOps& w_;
    MorvalenState s_;

    // The displays are drawn when the window shows them, not at every step: a drawing is
    // recorded here and carried out by Refresh, exactly as it stood when it was asked for.
    struct CellChange {
        int16_t row, col, before, after;
    };
    struct Pending {
        bool usedMap = false;
        int16_t top = 0, bottom = 0, left = 0, right = 0; // the frame of that drawing
        std::vector<CellChange> changesSince;             // grid writes after it
        bool solvedMap = false;
        bool statistics = false; // the four captions of the forward replay
        int splitAt = -1;        // txtSolution shown split at this position
    } pending_;
};
