// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/CellCode.h"
#include "core/TextRoutines.h"
#include "form/MorvalenForm.h"
#include "form/SolutionIntake.h"

void MorvalenForm::cmdRetrieve_Click() {
    w_.setButtonVisible(Button::cmdRetrieve, false);
    w_.setButtonVisible(Button::cmdSlowDown, false);
    if (s_.RetrievalCleared == False)
        ClearRetrieval();
    s_.RetrievalCleared = False;
    s_.Idle = False;
    s_.SolutionValid = True;
    result_ = {};
    w_.setCaption(Label::lblSolErrors, QStringLiteral("0"));
    w_.setCaption(Label::lblCorrections, QStringLiteral("0"));
    ReadSolution();
    if (s_.SolutionValid != False) {
        InitiateFieldValues();
        ShowUsedMap();
        s_.SolutionLength = int16_t(s_.Solution.size());
        RetrieveMap();
        displays_.flush(); // the used map of the last step, before the grid is cleaned
        if (s_.SolutionValid == False)
            result_.timeline = BackwardTimeline();
    } else {
        ++s_.ErrorCount;
        w_.setCaption(Label::lblSolErrors, intToText(s_.ErrorCount));
    }
    result_.errors = s_.ErrorCount;
    result_.corrections = s_.CorrectionCount;
    if (w_.closing()) {
        // The window was closed during the run: nothing more is shown.
    } else if (s_.SolutionValid != False) {
        ShowWholeSolution();
        w_.setCaption(Label::lblValidSolution, QStringLiteral("YES"));
        result_.valid = true;
        result_.solution = s_.Solution;
        ShowCleanMap();
        SolveMap();
    } else {
        w_.setCaption(Label::lblValidSolution, QStringLiteral("NO"));
        if (result_.failure.kind == FailureKind::TooLong) {
            // Said once the labels show the verdict it explains.
            displays_.flush();
            w_.inform(QStringLiteral("Error: solution too long..."),
                      QStringLiteral("The solution has %1 characters; at most %2 can be retrieved.")
                          .arg(result_.failure.length)
                          .arg(LongestSolution));
        }
    }
    displays_.flush();
    if (w_.drawsBoard() && !w_.closing())
        DrawIdleBoard();
    w_.setButtonVisible(Button::cmdSlowDown, false);
    w_.setButtonVisible(Button::cmdRetrieve, true);
    s_.Idle = True;
}

void MorvalenForm::DrawIdleBoard() {
    if (result_.timeline) {
        w_.drawTimeline(result_.timeline, failureMessage(result_.failure));
        return;
    }
    if (result_.valid) {
        // Drawn as the clean map shows it: a value that is no cell ("?") as floor.
        CellGrid map = result_.cleanMap;
        for (CellCode& cell : map.cells)
            if (cell < CellCode::Floor || cell > CellCode::ManOnGoal)
                cell = CellCode::Floor;
        w_.drawBoard(map);
    } else if (result_.used.height != 0) {
        displays_.redrawUsedBoard();
    } else {
        w_.drawBoard(CellGrid{});
        // Refused before any step: no replay, but the reason, as after any other failed run.
        if (result_.failure.kind != FailureKind::None)
            w_.drawTimeline(nullptr, failureMessage(result_.failure));
    }
}

void MorvalenForm::ReadSolution() {
    s_.ErrorCount = 0;
    s_.CorrectionCount = 0;
    SolutionIntake in = takeInSolution(w_.text(TextBox::txtSolution));
    s_.Solution = std::move(in.solution);
    s_.MoveChar = s_.Solution.isEmpty() ? QChar(u' ') : s_.Solution.back();
    w_.setCaption(Label::lblEndsWithPush,
                  in.endsWithPush ? QStringLiteral("YES") : QStringLiteral("NO"));
    if (in.failure.kind != FailureKind::None) {
        s_.SolutionValid = False;
        result_.failure = in.failure;
    }
}

void MorvalenForm::Fail(FailureKind kind, int position) {
    s_.SolutionValid = False;
    if (result_.failure.kind != FailureKind::None)
        return;
    result_.failure.kind = kind;
    result_.failure.position = position;
    result_.failure.letter =
        position >= 1 && position <= s_.Solution.size() ? s_.Solution[position - 1] : QChar();
}

void MorvalenForm::ShowWholeSolution() {
    displays_.dropSplitSolution(); // a split not shown yet is overwritten anyway
    w_.setText(TextBox::txtSolution, s_.Solution);
}
