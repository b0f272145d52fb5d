// SPDX-License-Identifier: GPL-3.0-or-later
#include "form/BatchRetrieval.h"
#include "core/CellCode.h"
#include "core/TextRoutines.h"
#include "form/CleanCells.h"
#include "form/GridBounds.h"
#include "form/SolutionIntake.h"
#include "notation/Lurd.h"

#include <algorithm>

namespace {
// Retrieves a level from a solution text on a grid in memory. retrieve() takes the text in, resets
// the cells of the last run, undoes the letters from the end, cuts out the clean map and, when
// asked, plays the solution forwards on a separate small grid to count pushes. The bounds link the
// steps: undo() widens them, clean() frames the map by them, and the next prepare() clears by
// them, so it must come before undo() sets them anew. Letters that undo() corrects in solution_
// are the ones played forwards.
constexpr int16_t Wall = cellValue(CellCode::Wall);
constexpr int Limit = 100; // the largest frame, in rows and in columns

// True only for an empty cell: a man or a box adds its weight to the code, so an occupied floor or
// goal compares unequal.
bool isGround(int code) {
    return code == cellValue(CellCode::Floor) || code == cellValue(CellCode::Goal);
}
} // namespace

// Starts in the state prepare() restores, so the first run finds a clean grid although only the
// cells around the start are reset for it.
BatchRetrieval::BatchRetrieval() : cells_(Side * Side, Cell{Wall, 0}) {}

// The margin of one cell also covers the Outside codes clean() writes around the bounds: after a
// run in rows 98 to 100, rows 97 to 101 are reset.
void BatchRetrieval::prepare() {
    // Every cell a run writes lies within its bounds or next to them: the man and every box
    // it meets are within the bounds once a step is committed, and a failing step writes only
    // next to the man.
    for (int row = std::max(minRow_ - 1, 1); row <= std::min(maxRow_ + 1, GridLast); ++row)
        for (int col = std::max(minCol_ - 1, 1); col <= std::min(maxCol_ + 1, GridLast); ++col) {
            code(row, col) = Wall;
            visited(row, col) = 0;
        }
}

const RunResult* BatchRetrieval::retrieve(const QString& text, bool acceptCorrections,
                                          bool withStatistics) {
    result_ = {};
    SolutionIntake in = takeInSolution(text);
    // A refused text leaves before the grid is touched; the bounds still describe the last run
    // that wrote, so the next prepare() clears the right cells.
    if (in.failure.kind != FailureKind::None) {
        result_.failure = in.failure;
        result_.errors = 1;
        return &result_;
    }
    solution_ = std::move(in.solution);
    prepare();
    // An invalid run still returns a result, with its failure and counts but without a solution or
    // a clean map.
    if (!undo(acceptCorrections))
        return &result_;
    result_.valid = true;
    result_.solution = solution_;
    clean();
    if (withStatistics && !replayForwards())
        return nullptr;
    return &result_;
}

bool BatchRetrieval::undo(bool acceptCorrections) {
    // From 100 there is room both ways: the size control allows a span of 97 between the bounds,
    // so a run that passes it stays at row and column 3 or above.
    int16_t manRow = Start, manCol = Start;
    minRow_ = maxRow_ = Start;
    minCol_ = maxCol_ = Start;
    code(manRow, manCol) = cellValue(CellCode::Man);
    visited(manRow, manCol) = 1;

    // QString::data() detaches, so lowering a letter changes no other string that shares the text.
    // The pointer stays good because solution_ is not resized in here.
    QChar* letters = solution_.data();
    bool valid = true;
    bool answeredYes = false;
    int badSymbols = 0;
    int16_t boxRowAfter = 0, boxColAfter = 0;
    int16_t rowBefore = 0, colBefore = 0;
    bool pushed = false; // the step undid a push
    int& errors = result_.errors;
    int& corrections = result_.corrections;
    RunFailure& failure = result_.failure;
    // Keeps the first failure and ignores later ones, though each makes the run invalid. The
    // letter is copied at once, so a caller that lowers it must do so after this call.
    auto fail = [&](FailureKind kind, int position) {
        valid = false;
        if (failure.kind != FailureKind::None)
            return;
        failure.kind = kind;
        failure.position = position;
        failure.letter = letters[position - 1];
    };
    // Undoes the letter at `pos`, as the form's UndoStep does.
    auto undoStep = [&](int pos, QChar letter, LetterStep read) {
        const Direction step = read.step;
        // Cleared for each letter, so that a plain move does not widen the bounds by the box cells
        // of an earlier push.
        pushed = false;
        rowBefore = int16_t(manRow - step.dRow);
        colBefore = int16_t(manCol - step.dCol);
        if (!inPreparedArea(rowBefore, colBefore))
            return fail(FailureKind::ManBeyondGrid, pos);
        if (code(rowBefore, colBefore) == Wall)
            code(rowBefore, colBefore) = cellValue(CellCode::Floor);
        if (!isGround(code(rowBefore, colBefore)))
            return fail(FailureKind::ManFromBox, pos);
        if (!read.push)
            return; // a plain move
        boxRowAfter = int16_t(manRow + step.dRow);
        boxColAfter = int16_t(manCol + step.dCol);
        if (!inPreparedArea(boxRowAfter, boxColAfter))
            return fail(FailureKind::BoxBeyondGrid, pos);
        if (visited(boxRowAfter, boxColAfter) == 0) {
            // A box met for the first time is taken to end on a goal.
            code(boxRowAfter, boxColAfter) = cellValue(CellCode::BoxOnGoal);
            visited(boxRowAfter, boxColAfter) = 1;
        }
        const int boxCell = code(boxRowAfter, boxColAfter);
        if (holdsBox(CellCode(boxCell))) {
            // Taking BoxWeight off a box on a goal leaves the goal. The man's cell holds man and
            // box together until the commit below takes the man away.
            code(boxRowAfter, boxColAfter) = int16_t(boxCell - BoxWeight);
            code(manRow, manCol) = int16_t(code(manRow, manCol) + BoxWeight);
            pushed = true;
            return;
        }
        // The correction question, answered as the batch says.
        answeredYes = acceptCorrections;
        fail(FailureKind::NoBoxAhead, pos);
        letters[pos - 1] = asciiLower(letter);
    };

    int pos = int(solution_.size());
    while (pos >= 1) {
        const QChar letter = letters[pos - 1];
        const LetterStep read = letterStep(letter);
        if (!read.letter)
            ++badSymbols;
        if (badSymbols != 0)
            fail(FailureKind::BadSymbol, pos);
        else
            undoStep(pos, letter, read);
        if (valid) {
            visited(rowBefore, colBefore) = 1;
            code(manRow, manCol) = int16_t(code(manRow, manCol) - ManWeight);
            code(rowBefore, colBefore) = int16_t(code(rowBefore, colBefore) + ManWeight);
            // The form widens the bounds by the man's cell and by both cells of the last push
            // at every step; the cells of a push made before lie within them already, and so
            // does where this push's box stood: the man's cell.
            widen(colBefore, minCol_, maxCol_);
            widen(rowBefore, minRow_, maxRow_);
            if (pushed) {
                widen(boxColAfter, minCol_, maxCol_);
                widen(boxRowAfter, minRow_, maxRow_);
            }
            // The size control.
            if (maxRow_ - minRow_ + 3 > Limit)
                fail(FailureKind::TooLarge, pos);
            if (maxCol_ - minCol_ + 3 > Limit)
                fail(FailureKind::TooLarge, pos);
            manRow = rowBefore;
            manCol = colBefore;
            --pos;
        } else {
            ++errors;
            if (!answeredYes)
                break;
            ++corrections;
            // pos is unchanged, so the lowered letter is undone next. It passes as a plain move,
            // since the cell behind the man was already found to be ground; a letter is thus
            // corrected at most once.
            valid = true;
            if (failure.kind == FailureKind::NoBoxAhead)
                failure = {}; // corrected
            answeredYes = false;
        }
    }
    return valid;
}

void BatchRetrieval::clean() {
    // One cell is added on each side for the walls around what was walked: columns 100 to 102 give
    // a frame from 99 to 103, five wide.
    const int top = minRow_ - 1, bottom = maxRow_ + 1, left = minCol_ - 1, right = maxCol_ + 1;
    auto openAt = [this](int row, int col) { return !blocks(CellCode(code(row, col))); };
    CellGrid& map = result_.cleanMap;
    map = CellGrid::filled(right - left + 1, bottom - top + 1);
    CellCode* out = map.cells.data();
    for (int r = top; r <= bottom; ++r)
        for (int c = left; c <= right; ++c) {
            // Cells are changed in place while later ones are still to be tested against them, so
            // the walk must keep the form's order, row by row from the top left.
            if (!touchesOpen(r, c, top, bottom, left, right, openAt))
                code(r, c) = cellValue(CellCode::Outside);
            *out++ = CellCode(cleanMapCode(code(r, c)));
        }
}

// Plays solution_ on its own copy of the clean map, leaving cells_ alone. The counts reach result_
// only at the end, so a false return leaves them at 0.
bool BatchRetrieval::replayForwards() {
    const CellGrid& map = result_.cleanMap;
    const int height = map.height, width = map.width;
    // The clean map in the grid's top-left corner, rows and columns from 1, as the form plays it.
    std::vector<int16_t> grid(map.cells.size());
    int16_t manRow = 0, manCol = 0;
    for (int r = 0; r < height; ++r)
        for (int c = 0; c < width; ++c) {
            const CellCode cell = map.cells[size_t(r) * size_t(width) + size_t(c)];
            grid[size_t(r) * size_t(width) + size_t(c)] = cellValue(cell);
            if (holdsMan(cell)) {
                manRow = int16_t(r + 1);
                manCol = int16_t(c + 1);
            }
        }
    if (manRow == 0)
        return false; // no man: the form would start from where its grid left him
    auto inMap = [&](int row, int col) {
        return row >= 1 && row <= height && col >= 1 && col <= width;
    };
    // Does no range check: callers must know from inMap that the cell lies in the map.
    auto at = [&](int row, int col) -> int16_t& {
        return grid[size_t(row - 1) * size_t(width) + size_t(col - 1)];
    };
    using FormGrid = Grid<int16_t, GridLast>;

    int pushes = 0, run = 0, inLine = 0, changes = 0;
    // Rows and columns count from 1, so 0 matches no box and the first push counts as a box
    // change.
    int16_t lastBoxRow = 0, lastBoxCol = 0;
    const QChar* letters = solution_.constData();
    const int length = int(solution_.size());
    for (int pos = 1; pos <= length; ++pos) {
        const QChar letter = letters[pos - 1];
        const Direction step = letterStep(letter).step;
        const int16_t rowAfter = int16_t(manRow + step.dRow);
        const int16_t colAfter = int16_t(manCol + step.dCol);
        const bool inGrid = FormGrid::contains(rowAfter, colAfter);
        const bool aheadInGrid = FormGrid::contains(rowAfter + step.dRow, colAfter + step.dCol);
        if (inGrid && !inMap(rowAfter, colAfter))
            return false; // the form's grid beyond the clean map
        // Past the form's own grid there is nothing to read, and the step is treated as meeting a
        // wall. Inside that grid but off the map has already returned false.
        const int target = inGrid ? at(rowAfter, colAfter) : cellValue(CellCode::Wall);
        if (isGround(target)) {
            if (run != 0) {
                ++inLine;
                run = 0;
            }
        } else if (holdsBox(CellCode(target)) && isPushLetter(letter) && aheadInGrid) {
            const int16_t boxRow = int16_t(rowAfter + step.dRow);
            const int16_t boxCol = int16_t(colAfter + step.dCol);
            if (!inMap(boxRow, boxCol))
                return false;
            if (isGround(at(boxRow, boxCol))) {
                at(boxRow, boxCol) = int16_t(at(boxRow, boxCol) + BoxWeight);
                at(rowAfter, colAfter) = int16_t(at(rowAfter, colAfter) - BoxWeight);
                ++pushes;
                // The box is the one pushed last if it stands where that push left it. Two pushes,
                // a plain move and a final push of the same box make 3 pushes, 2 lines and 1 box
                // change.
                if (rowAfter == lastBoxRow && colAfter == lastBoxCol) {
                    ++run;
                } else {
                    if (run != 0)
                        ++inLine;
                    run = 1;
                    ++changes;
                }
                lastBoxRow = boxRow;
                lastBoxCol = boxCol;
            }
        }
        // A line is otherwise closed by a step onto ground or by another box, so one still open at
        // the last letter is counted here.
        if (pos == length && run != 0)
            ++inLine;
        if (inGrid) {
            at(rowAfter, colAfter) = int16_t(at(rowAfter, colAfter) + ManWeight);
            at(manRow, manCol) = int16_t(at(manRow, manCol) - ManWeight);
            manRow = rowAfter;
            manCol = colAfter;
        }
    }
    result_.moves = int16_t(length);
    result_.pushes = pushes;
    result_.pushesInLine = inLine;
    result_.boxChanges = changes;
    return true;
}
