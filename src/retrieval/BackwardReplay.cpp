/*
 * Rebuilds a level from its solution by undoing the letters from the last to the first on a grid
 * that starts as solid wall. InitiateFieldValues must run first: it puts the man where the
 * solution ends. RetrieveMap then opens the cells he came from, pulls pushed boxes back and widens
 * the bounds from which ShowUsedMap takes its frame. Its writes of cell codes go through SetField,
 * so that a drawing still pending can be made later. SolutionValid carries the verdict back to the
 * caller.
 */
#include "CellCode.h"
#include "Direction.h"
#include "MorvalenForm.h"
#include "TextRoutines.h"

namespace {
// Rows and columns 1 to 200 are prepared; row and column 0 never are.
bool inPreparedArea(int row, int col) {
    return row >= 1 && row <= 200 && col >= 1 && col <= 200;
}

// Needs min <= max on entry, so a value can pass at most one of the two ends.
void widen(int16_t value, int16_t& min, int16_t& max) {
    if (value < min)
        min = value;
    else if (value > max)
        max = value;
}
} // namespace

// The man's end cell is marked visited, so RetrieveMap cannot take it for a place where an unknown
// box ended. The bounds start as this one cell and grow from there.
void MorvalenForm::InitiateFieldValues() {
    for (int row = 1; row <= 200; ++row) {
        s_.MapLine(row).clear();
        for (int col = 1; col <= 200; ++col) {
            s_.FieldValue(row, col) = Wall;
            s_.FieldVisited(row, col) = 0;
        }
    }
    s_.ManRowAfter = s_.MaxMapHeight;
    s_.ManColAfter = s_.MaxMapWidth;
    s_.MinRow = s_.MaxRow = s_.MaxMapHeight;
    s_.MinCol = s_.MaxCol = s_.MaxMapWidth;
    s_.FieldValue(s_.ManRowAfter, s_.ManColAfter) = Man;
    s_.FieldVisited(s_.ManRowAfter, s_.ManColAfter) = 1;
    s_.ManCount = 1;
}

void MorvalenForm::RetrieveMap() {
    s_.Answer = AnswerNo;
    ReadSlowDownFactor();
    s_.BadSymbolCount = 0;
    // MovePos counts from 1: its letter is Solution[MovePos - 1], and a run that undoes every
    // letter leaves it at 0.
    s_.MovePos = s_.SolutionLength;
    while (s_.MovePos >= 1 && !w_.closing()) {
        s_.MoveChar = s_.Solution[s_.MovePos - 1];
        s_.MoveCharUpper = asciiUpper(s_.MoveChar);
        const int16_t row = s_.ManRowAfter;
        const int16_t col = s_.ManColAfter;
        const Direction step = directionOf(s_.MoveCharUpper);
        const int16_t dRow = step.dRow;
        const int16_t dCol = step.dCol;
        if (!step.valid)
            ++s_.BadSymbolCount;

        // Undo the step; a failure clears SolutionValid and goes on to the verdict below.
        [&] {
            if (s_.BadSymbolCount != 0) {
                s_.SolutionValid = False;
                return;
            }
            // For a step of +1 column with the man in column 50, he came from column 49; if it was
            // a push, the box now stands in column 51 and goes back to 50.
            s_.ManRowBefore = int16_t(row - dRow);
            s_.ManColBefore = int16_t(col - dCol);
            if (!inPreparedArea(s_.ManRowBefore, s_.ManColBefore)) {
                s_.SolutionValid = False; // the man would come from beyond the grid
                return;
            }
            // The man has stood here, so the cell must be open, although nothing had shown it
            // before.
            if (s_.FieldValue(s_.ManRowBefore, s_.ManColBefore) == Wall)
                SetField(s_.ManRowBefore, s_.ManColBefore, Floor);
            const int16_t before = s_.FieldValue(s_.ManRowBefore, s_.ManColBefore);
            if (before != Floor && before != Goal) {
                s_.SolutionValid = False; // the man cannot have come from a box
                return;
            }
            // Capital letters end at code 90. The box fields keep the values of the last push,
            // which the bounds already include, so widening by them again changes nothing.
            if (s_.MoveChar.unicode() >= 91)
                return; // a plain move
            s_.BoxRowAfter = int16_t(row + dRow);
            s_.BoxColAfter = int16_t(col + dCol);
            if (!inPreparedArea(s_.BoxRowAfter, s_.BoxColAfter)) {
                s_.SolutionValid = False; // no box can stand beyond the grid
                return;
            }
            // A visited cell has known content and is not given a box; if it holds none, the push
            // is wrong and the question below comes up.
            if (s_.FieldVisited(s_.BoxRowAfter, s_.BoxColAfter) == 0) {
                // A box met for the first time is taken to end on a goal.
                SetField(s_.BoxRowAfter, s_.BoxColAfter, BoxOnGoal);
                s_.FieldVisited(s_.BoxRowAfter, s_.BoxColAfter) = 1;
            }
            const int16_t boxCell = s_.FieldValue(s_.BoxRowAfter, s_.BoxColAfter);
            if (boxCell == Box || boxCell == BoxOnGoal) {
                s_.BoxRowBefore = row;
                s_.BoxColBefore = col;
                // Taking BoxWeight off leaves the goal or floor beneath. The man's cell then
                // carries both weights until his own is taken off after the verdict.
                SetField(s_.BoxRowAfter, s_.BoxColAfter, int16_t(boxCell - BoxWeight));
                SetField(row, col, int16_t(s_.FieldValue(row, col) + BoxWeight));
                return;
            }
            Refresh();
            s_.Answer = w_.askYesNo(QStringLiteral("Error: wrong move..."),
                                    QStringLiteral("Replace ") + s_.MoveChar +
                                        QStringLiteral(" by ") + asciiLower(s_.MoveChar) +
                                        QStringLiteral(" and continue with corrected move?"));
            // On a yes the loop reads this same position again, now as a plain move; neither man
            // nor box has been moved yet.
            s_.Solution[s_.MovePos - 1] = asciiLower(s_.MoveChar);
            s_.SolutionValid = False;
        }();
        // The window can close while the question is open; then nothing more is counted or drawn.
        if (w_.closing())
            break;

        if (s_.SolutionValid != False) {
            s_.FieldVisited(s_.ManRowBefore, s_.ManColBefore) = 1;
            SetField(row, col, int16_t(s_.FieldValue(row, col) - ManWeight));
            SetField(s_.ManRowBefore, s_.ManColBefore,
                     int16_t(s_.FieldValue(s_.ManRowBefore, s_.ManColBefore) + ManWeight));
            widen(s_.ManColBefore, s_.MinCol, s_.MaxCol);
            widen(s_.ManRowBefore, s_.MinRow, s_.MaxRow);
            widen(s_.BoxColBefore, s_.MinCol, s_.MaxCol);
            widen(s_.BoxRowBefore, s_.MinRow, s_.MaxRow);
            widen(s_.BoxColAfter, s_.MinCol, s_.MaxCol);
            widen(s_.BoxRowAfter, s_.MinRow, s_.MaxRow);
            // The frame comes from the bounds and the drawing from the grid, so this must follow
            // both the widening and the writes.
            ShowUsedMap();
            s_.ManRowAfter = s_.ManRowBefore;
            s_.ManColAfter = s_.ManColBefore;
            // The split falls just before the letter undone in this turn.
            ShowSplitSolution(s_.MovePos - 1);
            StepPause();
            --s_.MovePos;
        } else {
            ++s_.ErrorCount;
            w_.setCaption(Label::lblSolErrors, intToText(s_.ErrorCount));
            if (s_.Answer != AnswerYes)
                break;
            ++s_.CorrectionCount;
            w_.setCaption(Label::lblCorrections, intToText(s_.CorrectionCount));
            s_.SolutionValid = True;
            s_.Answer = AnswerNo;
        }
    }
}

// While a used map is pending, each write is logged with its old and new code so that Refresh can
// go back to the older grid. A write that bypassed this would appear in that drawing too early.
void MorvalenForm::SetField(int16_t row, int16_t col, int16_t code) {
    int16_t& cell = s_.FieldValue(row, col);
    if (pending_.usedMap)
        pending_.changesSince.push_back({row, col, cell, code});
    cell = code;
}
