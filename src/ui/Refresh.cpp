/*
 * Carries out the drawings that the steps of a run have merely asked for. Each kind has its own
 * mark in pending_, which is reset once its drawing is made, so a second Refresh without new
 * requests does nothing. A later request of the same kind replaces the earlier one.
 */
#include "MapText.h"
#include "MorvalenForm.h"
#include "TextRoutines.h"

void MorvalenForm::ShowSplitSolution(int splitAt) {
    pending_.splitAt = splitAt;
}

void MorvalenForm::ShowWholeSolution() {
    pending_.splitAt = -1; // a split not shown yet is overwritten anyway
    w_.setText(TextBox::txtSolution, s_.Solution);
}

void MorvalenForm::Refresh() {
    if (pending_.usedMap) {
        // Draw the grid as it stood at the drawing: undo the later writes, then redo them.
        auto& changes = pending_.changesSince;
        // Newest first, because one cell may be written twice: a push adds the box to the man's
        // cell and then removes the man, and the oldest value must win.
        for (auto c = changes.rbegin(); c != changes.rend(); ++c)
            s_.FieldValue(c->row, c->col) = c->before;
        DrawUsedMap();
        for (const CellChange& c : changes)
            s_.FieldValue(c.row, c.col) = c.after;
        changes.clear();
        pending_.usedMap = false;
    }
    // These captions and the solved map show the state as it is now; no older values are kept for
    // them.
    if (pending_.statistics) {
        w_.setCaption(Label::lblMoves, intToText(s_.MovePos));
        w_.setCaption(Label::lblPushes, intToText(s_.PushCount));
        w_.setCaption(Label::lblInLine, intToText(s_.InLineCount));
        w_.setCaption(Label::lblChanges, intToText(s_.BoxChangeCount));
        pending_.statistics = false;
    }
    if (pending_.solvedMap) {
        w_.setText(TextBox::txtSolvedMap, mapText(s_, 1, s_.MapHeight));
        pending_.solvedMap = false;
    }
    if (pending_.splitAt >= 0) {
        const int at = pending_.splitAt;
        pending_.splitAt = -1;
        QString split;
        // Room for the two line breaks: "rrR" split at 2 shows "rr", an empty line and "R".
        split.reserve(s_.Solution.size() + 4);
        split += QStringView(s_.Solution).left(at);
        split += s_.CR;
        split += s_.LF;
        split += s_.CR;
        split += s_.LF;
        split += QStringView(s_.Solution).mid(at);
        w_.setText(TextBox::txtSolution, split);
    }
}
