// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/CellCode.h"
#include "core/TextRoutines.h"
#include "form/GridBounds.h"
#include "form/MorvalenForm.h"
#include "notation/Lurd.h"

void MorvalenForm::InitiateFieldValues() {
    // A batch prepares only what the run before wrote: the rest still holds the preparation.
    const GridWrites written = displays_.tracksWrites() ? displays_.written() : GridWrites{};
    for (int row = 1; row <= std::min(written.lines, GridLast); ++row)
        s_.MapLine(row).clear();
    for (const GridArea& area : written.areas)
        for (int row = std::max(area.top, 1); row <= std::min(area.bottom, GridLast); ++row) {
            for (int col = std::max(area.left, 1); col <= std::min(area.right, GridLast); ++col) {
                s_.FieldValue(row, col) = cellValue(CellCode::Wall);
                s_.FieldVisited(row, col) = 0;
            }
        }
    displays_.forgetWritten();
    s_.ManRowAfter = s_.MaxMapHeight;
    s_.ManColAfter = s_.MaxMapWidth;
    s_.MinRow = s_.MaxRow = s_.MaxMapHeight;
    s_.MinCol = s_.MaxCol = s_.MaxMapWidth;
    s_.FieldValue(s_.ManRowAfter, s_.ManColAfter) = cellValue(CellCode::Man);
    s_.FieldVisited(s_.ManRowAfter, s_.ManColAfter) = 1;
    displays_.written().add(s_.ManRowAfter, s_.ManColAfter);
    s_.ManCount = 1;
}

// Inlined into the replay's loop: as a call it took a third of the replay's time.
[[gnu::always_inline]] inline void MorvalenForm::UndoStep(int16_t row, int16_t col,
                                                          Direction step) {
    s_.ManRowBefore = int16_t(row - step.dRow);
    s_.ManColBefore = int16_t(col - step.dCol);
    if (!inPreparedArea(s_.ManRowBefore, s_.ManColBefore))
        return Fail(FailureKind::ManBeyondGrid, s_.MovePos);
    if (s_.FieldValue(s_.ManRowBefore, s_.ManColBefore) == cellValue(CellCode::Wall))
        displays_.setField(s_.ManRowBefore, s_.ManColBefore, cellValue(CellCode::Floor));
    const int16_t before = s_.FieldValue(s_.ManRowBefore, s_.ManColBefore);
    if (before != cellValue(CellCode::Floor) && before != cellValue(CellCode::Goal))
        return Fail(FailureKind::ManFromBox, s_.MovePos);
    if (!isPushLetter(s_.MoveChar))
        return; // a plain move
    s_.BoxRowAfter = int16_t(row + step.dRow);
    s_.BoxColAfter = int16_t(col + step.dCol);
    if (!inPreparedArea(s_.BoxRowAfter, s_.BoxColAfter))
        return Fail(FailureKind::BoxBeyondGrid, s_.MovePos);
    if (s_.FieldVisited(s_.BoxRowAfter, s_.BoxColAfter) == 0) {
        // A box met for the first time is taken to end on a goal.
        displays_.setField(s_.BoxRowAfter, s_.BoxColAfter, cellValue(CellCode::BoxOnGoal));
        s_.FieldVisited(s_.BoxRowAfter, s_.BoxColAfter) = 1;
    }
    const int16_t boxCell = s_.FieldValue(s_.BoxRowAfter, s_.BoxColAfter);
    if (holdsBox(CellCode(boxCell))) {
        s_.BoxRowBefore = row;
        s_.BoxColBefore = col;
        displays_.setField(s_.BoxRowAfter, s_.BoxColAfter, int16_t(boxCell - BoxWeight));
        displays_.setField(row, col, int16_t(s_.FieldValue(row, col) + BoxWeight));
        return;
    }
    displays_.flush(); // the question shows the map as it stands
    s_.Answer = w_.askYesNo(QStringLiteral("Error: wrong move..."),
                            QStringLiteral("Replace ") + s_.MoveChar + QStringLiteral(" by ") +
                                asciiLower(s_.MoveChar) +
                                QStringLiteral(" and continue with corrected move?"));
    Fail(FailureKind::NoBoxAhead, s_.MovePos);
    s_.Solution[s_.MovePos - 1] = asciiLower(s_.MoveChar);
}

void MorvalenForm::RetrieveMap() {
    s_.Answer = AnswerNo;
    ReadSlowDownFactor();
    s_.BadSymbolCount = 0;
    s_.MovePos = s_.SolutionLength;
    record_.start(false, {s_.MinRow - 1, s_.MinCol - 1, 3, 3});
    while (s_.MovePos >= 1 && !w_.closing()) {
        s_.MoveChar = s_.Solution[s_.MovePos - 1];
        s_.MoveCharUpper = asciiUpper(s_.MoveChar);
        const int16_t row = s_.ManRowAfter;
        const int16_t col = s_.ManColAfter;
        const std::optional<Direction> step = directionOf(s_.MoveCharUpper);
        if (!step)
            ++s_.BadSymbolCount;
        if (s_.BadSymbolCount != 0)
            Fail(FailureKind::BadSymbol, s_.MovePos);
        else
            UndoStep(row, col, *step);
        if (w_.closing())
            break;

        if (s_.SolutionValid != False) {
            s_.FieldVisited(s_.ManRowBefore, s_.ManColBefore) = 1;
            displays_.setField(row, col, int16_t(s_.FieldValue(row, col) - ManWeight));
            displays_.setField(
                s_.ManRowBefore, s_.ManColBefore,
                int16_t(s_.FieldValue(s_.ManRowBefore, s_.ManColBefore) + ManWeight));
            widen(s_.ManColBefore, s_.MinCol, s_.MaxCol);
            widen(s_.ManRowBefore, s_.MinRow, s_.MaxRow);
            widen(s_.BoxColBefore, s_.MinCol, s_.MaxCol);
            widen(s_.BoxRowBefore, s_.MinRow, s_.MaxRow);
            widen(s_.BoxColAfter, s_.MinCol, s_.MaxCol);
            widen(s_.BoxRowAfter, s_.MinRow, s_.MaxRow);
            ShowUsedMap();
            if (s_.SolutionValid != False)
                record_.endStep(isPushLetter(s_.MoveChar),
                                {s_.TopRow, s_.LeftCol, s_.MapHeight, s_.MapWidth});
            s_.ManRowAfter = s_.ManRowBefore;
            s_.ManColAfter = s_.ManColBefore;
            displays_.requestSplitSolution(s_.MovePos - 1);
            StepPause();
            --s_.MovePos;
        } else {
            // The used map shows the last committed step, not this one's partial writes.
            displays_.flush();
            ++s_.ErrorCount;
            w_.setCaption(Label::lblSolErrors, intToText(s_.ErrorCount));
            if (s_.Answer != AnswerYes)
                break;
            ++s_.CorrectionCount;
            w_.setCaption(Label::lblCorrections, intToText(s_.CorrectionCount));
            s_.SolutionValid = True;
            if (result_.failure.kind == FailureKind::NoBoxAhead)
                result_.failure = {}; // corrected
            s_.Answer = AnswerNo;
        }
    }
}

std::shared_ptr<const Timeline> MorvalenForm::BackwardTimeline() {
    // The cell of the failing step: where the man would have come from, where no box stood,
    // else where the man stood.
    int row = s_.ManRowAfter, col = s_.ManColAfter;
    switch (result_.failure.kind) {
    case FailureKind::ManFromBox:
    case FailureKind::TooLarge:
        row = s_.ManRowBefore;
        col = s_.ManColBefore;
        break;
    case FailureKind::NoBoxAhead:
        row = s_.BoxRowAfter;
        col = s_.BoxColAfter;
        break;
    default:
        break;
    }
    return record_.take([this](int r, int c) { return s_.FieldValue(int16_t(r), int16_t(c)); }, row,
                        col);
}
