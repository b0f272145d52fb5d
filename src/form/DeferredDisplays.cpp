// SPDX-License-Identifier: GPL-3.0-or-later
#include "form/DeferredDisplays.h"
#include "core/CellCode.h"
#include "core/MapText.h"
#include "core/TextRoutines.h"

#include <algorithm>

namespace {
// What one cell of the used map adds to its four counts.
struct CellTally {
    int16_t boxes, goals, men, used;
};
constexpr CellTally kTallyOf[] = {
    {0, 0, 0, 1}, // Floor
    {0, 0, 0, 0}, // Wall
    {0, 1, 0, 1}, // Goal
    {1, 0, 0, 1}, // Box
    {0, 0, 1, 1}, // Man
    {1, 1, 0, 1}, // BoxOnGoal
    {0, 1, 1, 1}, // ManOnGoal
};
static_assert(std::size(kTallyOf) == cellValue(CellCode::ManOnGoal) + 1);

CellTally tallyOf(int16_t code) {
    return code >= cellValue(CellCode::Floor) && code <= cellValue(CellCode::ManOnGoal)
               ? kTallyOf[code]
               : CellTally{0, 0, 0, 0};
}
} // namespace

bool displaysDue(const MorvalenState& state, const WindowOps& window) {
    return state.SlowDownCount != 0 || window.readyToShow();
}

void DeferredDisplays::requestUsedMap() {
    usedMap_ = true;
    top_ = s_.TopRow;
    bottom_ = s_.BottomRow;
    left_ = s_.LeftCol;
    right_ = s_.RightCol;
    writesSince_.clear();
}

void DeferredDisplays::flush() {
    if (usedMap_) {
        for (auto w = writesSince_.rbegin(); w != writesSince_.rend(); ++w)
            s_.FieldValue(w->row, w->col) = w->before;
        drawUsedMap();
        for (const CellWrite& w : writesSince_)
            s_.FieldValue(w.row, w.col) = w.after;
        writesSince_.clear();
        usedMap_ = false;
    }
    if (statistics_) {
        drawStatistics();
        statistics_ = false;
    }
    if (solvedMap_) {
        if (w_.showsMaps())
            w_.setText(TextBox::txtSolvedMap, mapText(s_, 1, s_.MapHeight));
        if (w_.drawsBoard())
            drawBoard(1, s_.MapHeight, 1, s_.MapWidth);
        solvedMap_ = false;
    }
    if (splitAt_ >= 0) {
        drawSplitSolution();
        splitAt_ = -1;
    }
}

void DeferredDisplays::drawUsedMap() {
    const int16_t height = int16_t(bottom_ - top_ + 1);
    const int16_t width = int16_t(right_ - left_ + 1);
    w_.setCaption(Label::lblUsedHeight, intToText(height));
    w_.setCaption(Label::lblUsedWidth, intToText(width));
    s_.BoxCount = s_.GoalCount = s_.ManCount = s_.UsedFieldCount = 0;
    int16_t drawn = 0;
    for (s_.Row = top_; s_.Row <= bottom_; ++s_.Row) {
        ++drawn;
        QString& line = s_.MapLine(drawn);
        line.resize(width);
        QChar* out = line.data();
        for (s_.Col = left_; s_.Col <= right_; ++s_.Col) {
            const int16_t code = s_.FieldValue(s_.Row, s_.Col);
            const CellTally tally = tallyOf(code);
            s_.BoxCount += tally.boxes;
            s_.GoalCount += tally.goals;
            s_.ManCount += tally.men;
            s_.UsedFieldCount += tally.used;
            *out++ = mapCharOf(code);
        }
    }
    written_.addLines(drawn);
    drawn_ = {height, width, s_.BoxCount, s_.GoalCount, s_.ManCount, s_.UsedFieldCount};
    // The count labels end on the counts of the whole frame, which is all a user can see.
    w_.setCaption(Label::lblUsedBoxes, intToText(s_.BoxCount));
    w_.setCaption(Label::lblUsedGoals, intToText(s_.GoalCount));
    w_.setCaption(Label::lblUsedMann, intToText(s_.ManCount));
    w_.setCaption(Label::lblUsedFields, intToText(s_.UsedFieldCount));
    if (w_.showsMaps())
        w_.setText(TextBox::txtUsedMap, mapText(s_, 1, drawn));
    if (w_.drawsBoard())
        drawBoard(top_, bottom_, left_, right_);
}

void DeferredDisplays::drawBoard(int top, int bottom, int left, int right) {
    w_.drawBoard(CellGrid::fromCodes(right - left + 1, bottom - top + 1, [&](int row, int col) {
        return CellCode(s_.FieldValue(int16_t(top + row), int16_t(left + col)));
    }));
}

void DeferredDisplays::drawStatistics() {
    w_.setCaption(Label::lblMoves, intToText(s_.MovePos));
    w_.setCaption(Label::lblPushes, intToText(s_.PushCount));
    w_.setCaption(Label::lblInLine, intToText(s_.InLineCount));
    w_.setCaption(Label::lblChanges, intToText(s_.BoxChangeCount));
}

void DeferredDisplays::drawSplitSolution() {
    QString split;
    split.reserve(s_.Solution.size() + 4);
    split += QStringView(s_.Solution).left(splitAt_);
    split += s_.CR;
    split += s_.LF;
    split += s_.CR;
    split += s_.LF;
    split += QStringView(s_.Solution).mid(splitAt_);
    w_.setText(TextBox::txtSolution, split);
}
