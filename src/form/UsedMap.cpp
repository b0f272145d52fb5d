// SPDX-License-Identifier: GPL-3.0-or-later
#include "form/MorvalenForm.h"

void MorvalenForm::SizeControl() {
    s_.TopRow = int16_t(s_.MinRow - 1);
    s_.BottomRow = int16_t(s_.MaxRow + 1);
    s_.LeftCol = int16_t(s_.MinCol - 1);
    s_.RightCol = int16_t(s_.MaxCol + 1);
    s_.MapHeight = int16_t(s_.BottomRow - s_.TopRow + 1);
    s_.MapWidth = int16_t(s_.RightCol - s_.LeftCol + 1);
    if (s_.MapHeight > s_.MaxMapHeight) {
        w_.setCaption(Label::lblWithinHeight, QStringLiteral("NO"));
        Fail(FailureKind::TooLarge, s_.MovePos);
    } else {
        w_.setCaption(Label::lblWithinHeight, QStringLiteral("YES"));
    }
    if (s_.MapWidth > s_.MaxMapWidth) {
        w_.setCaption(Label::lblWithinWidth, QStringLiteral("NO"));
        Fail(FailureKind::TooLarge, s_.MovePos);
    } else {
        w_.setCaption(Label::lblWithinWidth, QStringLiteral("YES"));
    }
}

void MorvalenForm::ShowUsedMap() {
    SizeControl();
    if (s_.SolutionValid == False) {
        // The used map keeps the last frame that fitted, drawn as it stood.
        displays_.flush();
        return;
    }
    displays_.requestUsedMap();
}
