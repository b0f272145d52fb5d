// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/TextRoutines.h"
#include "form/MorvalenForm.h"

void MorvalenForm::Form_Load() {
    s_.CR = QChar(13);
    s_.LF = QChar(10);
    w_.setButtonVisible(Button::cmdSlowDown, false);
    s_.Idle = True;
    s_.MaxMapWidth = 100;
    s_.MaxMapHeight = 100;
    w_.setCaption(Label::Label31, QStringLiteral("Retrieved Map Height<") +
                                      numberWithBlank(s_.MaxMapHeight + 1) + u':');
    w_.setCaption(Label::Label37, QStringLiteral("Retrieved Map Width <") +
                                      numberWithBlank(s_.MaxMapWidth + 1) + u':');
}

void MorvalenForm::txtSolution_Change() {
    if (s_.RetrievalCleared == False)
        ClearRetrieval();
}

void MorvalenForm::ClearRetrieval() {
    if (s_.Idle == False)
        return;
    for (Label label : {Label::lblEndsWithPush, Label::lblWithinHeight, Label::lblWithinWidth,
                        Label::lblSolErrors, Label::lblCorrections, Label::lblValidSolution})
        w_.setCaption(label, QString());
    w_.setText(TextBox::txtUsedMap, QString());
    for (Label label : {Label::lblUsedHeight, Label::lblUsedWidth, Label::lblUsedBoxes,
                        Label::lblUsedGoals, Label::lblUsedMann, Label::lblUsedFields,
                        Label::lblMoves, Label::lblPushes, Label::lblInLine, Label::lblChanges})
        w_.setCaption(label, QString());
    w_.setText(TextBox::txtCleanMap, QString());
    w_.setText(TextBox::txtSolvedMap, QString());
    if (w_.drawsBoard())
        w_.drawBoard(CellGrid{});
    result_ = {};
    s_.RetrievalCleared = True;
}
