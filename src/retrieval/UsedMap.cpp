/*
 * Measures the frame around the cells used so far and draws it as text with its counts.
 * ShowUsedMap calls SizeControl and then merely records the frame in pending_; the drawing is left
 * to DrawUsedMap, which Refresh calls after putting the grid back to that moment. Several steps
 * may thus end in one drawing, that of the latest. A frame beyond the limits clears SolutionValid
 * and is not recorded.
 */
#include "CellCode.h"
#include "MapText.h"
#include "MorvalenForm.h"
#include "TextRoutines.h"

void MorvalenForm::SizeControl() {
    // One cell is added on each side so that the surrounding wall is in the frame. Used rows 98 to
    // 103 give a frame from 97 to 104, a height of 8.
    s_.TopRow = int16_t(s_.MinRow - 1);
    s_.BottomRow = int16_t(s_.MaxRow + 1);
    s_.LeftCol = int16_t(s_.MinCol - 1);
    s_.RightCol = int16_t(s_.MaxCol + 1);
    s_.MapHeight = int16_t(s_.BottomRow - s_.TopRow + 1);
    s_.MapWidth = int16_t(s_.RightCol - s_.LeftCol + 1);
    // SolutionValid is cleared here but never set, so an earlier failure outlasts a frame that
    // fits.
    if (s_.MapHeight > s_.MaxMapHeight) {
        w_.setCaption(Label::lblWithinHeight, QStringLiteral("NO"));
        s_.SolutionValid = False;
    } else {
        w_.setCaption(Label::lblWithinHeight, QStringLiteral("YES"));
    }
    if (s_.MapWidth > s_.MaxMapWidth) {
        w_.setCaption(Label::lblWithinWidth, QStringLiteral("NO"));
        s_.SolutionValid = False;
    } else {
        w_.setCaption(Label::lblWithinWidth, QStringLiteral("YES"));
    }
}

void MorvalenForm::ShowUsedMap() {
    SizeControl();
    // An earlier drawing that is still pending stays as it was, along with its log of changes.
    if (s_.SolutionValid == False)
        return;
    pending_.usedMap = true;
    pending_.top = s_.TopRow;
    pending_.bottom = s_.BottomRow;
    pending_.left = s_.LeftCol;
    pending_.right = s_.RightCol;
    // The grid as it stands now is the new starting point; older changes would take Refresh back
    // too far.
    pending_.changesSince.clear();
}

// The used map of the pending frame, drawn from the grid as it stands.
void MorvalenForm::DrawUsedMap() {
    const int16_t height = int16_t(pending_.bottom - pending_.top + 1);
    const int16_t width = int16_t(pending_.right - pending_.left + 1);
    w_.setCaption(Label::lblUsedHeight, intToText(height));
    w_.setCaption(Label::lblUsedWidth, intToText(width));
    // The counts start again with each drawing, since the loop goes over the whole frame.
    s_.BoxCount = s_.GoalCount = s_.ManCount = s_.UsedFieldCount = 0;
    int16_t drawn = 0;
    for (s_.Row = pending_.top; s_.Row <= pending_.bottom; ++s_.Row) {
        ++drawn;
        QString& line = s_.MapLine(drawn);
        // The line is sized first, so the pointer can write exactly width characters without any
        // growth in between.
        line.resize(width);
        QChar* out = line.data();
        for (s_.Col = pending_.left; s_.Col <= pending_.right; ++s_.Col) {
            const int16_t code = s_.FieldValue(s_.Row, s_.Col);
            switch (code) {
            case Floor:
                ++s_.UsedFieldCount;
                break;
            case Goal:
                ++s_.GoalCount, ++s_.UsedFieldCount;
                break;
            case Box:
                ++s_.BoxCount, ++s_.UsedFieldCount;
                break;
            case Man:
                ++s_.ManCount, ++s_.UsedFieldCount;
                break;
            // A combined code counts for both of its parts but is still one used field.
            case BoxOnGoal:
                ++s_.BoxCount, ++s_.GoalCount, ++s_.UsedFieldCount;
                break;
            case ManOnGoal:
                ++s_.GoalCount, ++s_.ManCount, ++s_.UsedFieldCount;
                break;
            // Wall adds to no count, though it is drawn like the rest.
            default:
                break;
            }
            *out++ = mapCharOf(code);
        }
    }
    // The count labels end on the counts of the whole frame, which is all a user can see.
    w_.setCaption(Label::lblUsedBoxes, intToText(s_.BoxCount));
    w_.setCaption(Label::lblUsedGoals, intToText(s_.GoalCount));
    w_.setCaption(Label::lblUsedMann, intToText(s_.ManCount));
    w_.setCaption(Label::lblUsedFields, intToText(s_.UsedFieldCount));
    // Lines count from 1 at the top of the frame, whatever grid row that is.
    w_.setText(TextBox::txtUsedMap, mapText(s_, 1, drawn));
}
