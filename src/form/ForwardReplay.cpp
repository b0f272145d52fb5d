// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/CellCode.h"
#include "core/TextRoutines.h"
#include "form/MorvalenForm.h"
#include "notation/Lurd.h"

#include <cassert>

namespace {
bool isGround(int16_t code) {
    return code == cellValue(CellCode::Floor) || code == cellValue(CellCode::Goal);
}
} // namespace

void MorvalenForm::SolveMap() {
    s_.PushCount = s_.PushRun = s_.InLineCount = s_.BoxChangeCount = 0;
    s_.LastBoxRow = s_.LastBoxCol = 0;
    ShowSolvedMap();
    // The grid is written directly: no used map may be waiting to be drawn from it.
    assert(!displays_.usedMapPending());
    record_.start(true, {1, 1, s_.MapHeight, s_.MapWidth});
    const int length = int(s_.Solution.size());
    // An int counts the steps: a 16-bit MovePos could not count past 32767.
    for (int pos = 1; pos <= length && !w_.closing(); ++pos) {
        s_.MovePos = int16_t(pos);
        s_.MoveChar = s_.Solution[pos - 1];
        s_.MoveCharUpper = asciiUpper(s_.MoveChar);
        const Direction step = directionOf(s_.MoveCharUpper).value_or(Direction{});
        const int16_t dRow = step.dRow;
        const int16_t dCol = step.dCol;
        s_.ManRowAfter = int16_t(s_.ManRowBefore + dRow);
        s_.ManColAfter = int16_t(s_.ManColBefore + dCol);
        // A retrieved map keeps the man inside it; a step beyond the grid changes nothing.
        using CellGrid = Grid<int16_t, GridLast>;
        const bool inGrid = CellGrid::contains(s_.ManRowAfter, s_.ManColAfter);
        const bool aheadInGrid = CellGrid::contains(s_.ManRowAfter + dRow, s_.ManColAfter + dCol);
        const int16_t target =
            inGrid ? s_.FieldValue(s_.ManRowAfter, s_.ManColAfter) : cellValue(CellCode::Wall);
        bool pushed = false;
        if (isGround(target)) {
            if (s_.PushRun != 0) {
                ++s_.InLineCount;
                s_.PushRun = 0;
            }
        } else if (holdsBox(CellCode(target)) && isPushLetter(s_.MoveChar) && aheadInGrid &&
                   isGround(s_.FieldValue(s_.ManRowAfter + dRow, s_.ManColAfter + dCol))) {
            s_.BoxRowBefore = s_.ManRowAfter;
            s_.BoxColBefore = s_.ManColAfter;
            s_.BoxRowAfter = int16_t(s_.ManRowAfter + dRow);
            s_.BoxColAfter = int16_t(s_.ManColAfter + dCol);
            pushed = true;
            displays_.setField(s_.BoxRowAfter, s_.BoxColAfter,
                               int16_t(s_.FieldValue(s_.BoxRowAfter, s_.BoxColAfter) + BoxWeight));
            ChangeLine(s_.BoxRowAfter, s_.BoxColAfter);
            displays_.setField(
                s_.BoxRowBefore, s_.BoxColBefore,
                int16_t(s_.FieldValue(s_.BoxRowBefore, s_.BoxColBefore) - BoxWeight));
            ++s_.PushCount;
            if (s_.BoxRowBefore == s_.LastBoxRow && s_.BoxColBefore == s_.LastBoxCol) {
                ++s_.PushRun;
            } else {
                if (s_.PushRun != 0)
                    ++s_.InLineCount;
                s_.PushRun = 1;
                ++s_.BoxChangeCount;
            }
            s_.LastBoxRow = s_.BoxRowAfter;
            s_.LastBoxCol = s_.BoxColAfter;
        }
        if (pos == length && s_.PushRun != 0)
            ++s_.InLineCount;
        if (inGrid) {
            displays_.setField(s_.ManRowAfter, s_.ManColAfter,
                               int16_t(s_.FieldValue(s_.ManRowAfter, s_.ManColAfter) + ManWeight));
            ChangeLine(s_.ManRowAfter, s_.ManColAfter);
            displays_.setField(
                s_.ManRowBefore, s_.ManColBefore,
                int16_t(s_.FieldValue(s_.ManRowBefore, s_.ManColBefore) - ManWeight));
            ChangeLine(s_.ManRowBefore, s_.ManColBefore);
        }
        record_.endStep(pushed, {1, 1, s_.MapHeight, s_.MapWidth});
        ShowSolvedMap();
        if (inGrid) {
            s_.ManRowBefore = s_.ManRowAfter;
            s_.ManColBefore = s_.ManColAfter;
        }
        displays_.requestStatistics();
        displays_.requestSplitSolution(pos);
        StepPause();
    }
    result_.timeline =
        record_.take([this](int r, int c) { return s_.FieldValue(int16_t(r), int16_t(c)); });
    result_.moves = s_.MovePos;
    result_.pushes = s_.PushCount;
    result_.pushesInLine = s_.InLineCount;
    result_.boxChanges = s_.BoxChangeCount;
    ShowWholeSolution();
}

void MorvalenForm::ChangeLine(int16_t row, int16_t col) {
    const int16_t code = s_.FieldValue(row, col);
    if (code == cellValue(CellCode::Wall) || code < cellValue(CellCode::Floor) ||
        code > cellValue(CellCode::ManOnGoal))
        return;
    QString& line = s_.MapLine(row);
    if (col >= 1 && col <= line.size())
        line[col - 1] = mapCharOf(code);
}

void MorvalenForm::ShowSolvedMap() {
    displays_.requestSolvedMap();
}
