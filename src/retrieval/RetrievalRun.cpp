/*
 * Runs one retrieval from the button click to the verdict. ReadSolution takes the text from the
 * window and checks its end and length; if it passes, the grid is prepared, RetrieveMap replays
 * the letters backward, and a valid result goes on to the clean map and the forward replay. The
 * steps speak to each other through SolutionValid, which is set true before the first of them and
 * cleared by whichever fails. The buttons stay hidden and Idle stays False for the length of the
 * run.
 */
#include "MorvalenForm.h"
#include "TextRoutines.h"

void MorvalenForm::cmdRetrieve_Click() {
    w_.setButtonVisible(Button::cmdRetrieve, false);
    w_.setButtonVisible(Button::cmdSlowDown, false);
    if (s_.RetrievalCleared == False)
        ClearRetrieval();
    s_.RetrievalCleared = False;
    s_.Idle = False;
    s_.SolutionValid = True;
    w_.setCaption(Label::lblSolErrors, QStringLiteral("0"));
    w_.setCaption(Label::lblCorrections, QStringLiteral("0"));
    ReadSolution();
    if (s_.SolutionValid != False) {
        InitiateFieldValues();
        ShowUsedMap();
        s_.SolutionLength = int16_t(s_.Solution.size());
        RetrieveMap();
        // Brings up the last step's pending drawing before the verdict appears.
        Refresh();
    } else {
        ++s_.ErrorCount;
        w_.setCaption(Label::lblSolErrors, intToText(s_.ErrorCount));
    }
    if (w_.closing()) {
        // The window was closed during the run: nothing more is shown.
    } else if (s_.SolutionValid != False) {
        // RetrieveMap may have turned pushes into plain moves, so the text box gets the corrected
        // solution, unsplit.
        ShowWholeSolution();
        w_.setCaption(Label::lblValidSolution, QStringLiteral("YES"));
        ShowCleanMap();
        SolveMap();
    } else {
        w_.setCaption(Label::lblValidSolution, QStringLiteral("NO"));
    }
    Refresh();
    w_.setButtonVisible(Button::cmdSlowDown, false);
    w_.setButtonVisible(Button::cmdRetrieve, true);
    s_.Idle = True;
}

void MorvalenForm::ReadSolution() {
    s_.ErrorCount = 0;
    s_.CorrectionCount = 0;
    s_.Solution = trimSpaces(w_.text(TextBox::txtSolution));
    // Strips line breaks from the end one by one. An empty text yields a blank, which ends the
    // loop and then counts as no push.
    for (;;) {
        s_.MoveChar = s_.Solution.isEmpty() ? QChar(u' ') : s_.Solution.back();
        if (s_.MoveChar != s_.CR && s_.MoveChar != s_.LF)
            break;
        s_.Solution.chop(1);
    }
    if (QStringLiteral("LURD").contains(s_.MoveChar)) {
        w_.setCaption(Label::lblEndsWithPush, QStringLiteral("YES"));
        // ErrorCount itself is raised by cmdRetrieve_Click after the return, so the caption runs
        // one ahead here.
        if (s_.Solution.size() > LongestSolution) {
            // The message comes up over the count and the verdict that the run ends with.
            w_.setCaption(Label::lblSolErrors, intToText(s_.ErrorCount + 1));
            w_.setCaption(Label::lblValidSolution, QStringLiteral("NO"));
            Refresh();
            w_.inform(QStringLiteral("Error: solution too long..."),
                      QStringLiteral("The solution has %1 characters; at most %2 can be retrieved.")
                          .arg(s_.Solution.size())
                          .arg(LongestSolution));
            s_.SolutionValid = False;
        }
    } else {
        w_.setCaption(Label::lblEndsWithPush, QStringLiteral("NO"));
        s_.SolutionValid = False;
    }
}
