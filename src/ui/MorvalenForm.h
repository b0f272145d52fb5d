#pragma once

#include "MorvalenState.h"
#include "WindowOps.h"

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

  private:
    void ShowSplitSolution(int splitAt);

    WindowOps& w_;
    MorvalenState s_;
};
