// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/MorvalenState.h"
#include "form/RunResult.h"

#include <QString>
#include <cstdint>
#include <vector>

// The window's retrieval for batch work, without a window: the run that "Retrieve Map" makes of
// a text, every question answered alike, at the cost of its logic alone. No caption, text,
// pause or display is made, and no timeline kept. It follows the form's procedures step for
// step (the intake, the backward replay with its corrections and size control, the clean map,
// the forward replay's statistics) on a grid of its own, and gives the same result to the
// last field, but for the used map's counts, which only a window shows (they stay 0);
// tst_batchretrieval and the fuzzer hold it to the form on every input.
//
// Where it cannot vouch for the form's result it says so instead of guessing: a forward replay
// that would look beyond the clean map, where the form's grid still holds what the backward
// replay left. The caller then runs the form.
class BatchRetrieval {
  public:
    BatchRetrieval();

    // The run of `text` with each correction question answered Yes when `acceptCorrections`,
    // else No; nullptr where only the form can tell (see above). Without `withStatistics` the
    // forward replay is left out: its moves, pushes, pushes in line and box changes stay 0, and
    // nothing else depends on it. The result holds until the next call.
    const RunResult* retrieve(const QString& text, bool acceptCorrections,
                              bool withStatistics = true);

  private:
    // A cell of the grid: its code as the form's grid holds it, and whether it is settled. Both
    // are 16-bit, as in the form: bytes could alias every other value of the loop, which the
    // compiler would then read again after each write.
    int16_t& code(int row, int col) { return cells_[index(row, col)].code; }
    int16_t& visited(int row, int col) { return cells_[index(row, col)].visited; }
    static size_t index(int row, int col) { return size_t(row) * Side + size_t(col); }
    // Leaves the cells the last run wrote (within its bounds) as the preparation left them.
    void prepare();
    // The backward replay, each question answered Yes when `acceptCorrections`; false when it
    // ended invalid.
    bool undo(bool acceptCorrections);
    void clean();
    bool replayForwards(); // false where it would look beyond the clean map

    static constexpr size_t Side = GridLast + 2;
    // The man's start row and column, the form's MaxMapHeight and MaxMapWidth.
    static constexpr int16_t Start = 100;
    struct Cell {
        int16_t code, visited;
    };
    std::vector<Cell> cells_;
    QString solution_;
    // The bounds of the cells the last run touched; at first the man's start.
    int16_t minRow_ = Start, maxRow_ = Start, minCol_ = Start, maxCol_ = Start;
    RunResult result_;
};
