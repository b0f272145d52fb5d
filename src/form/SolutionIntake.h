// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/RunFailure.h"

#include <QString>

// What the intake makes of the solution box's text, for the form's run and for the batch's
// retrieval alike: blanks trimmed at both ends, then every line break at the end taken off;
// whether the last letter is a push, and why the text cannot be replayed.
struct SolutionIntake {
    QString solution;
    bool endsWithPush = false;
    // NoFinalPush or TooLong, at no letter; None when the solution can be undone.
    RunFailure failure;
};

SolutionIntake takeInSolution(const QString& text);
