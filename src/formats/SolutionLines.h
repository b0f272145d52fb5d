// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QStringView>

// A text of solutions one per line, as a batch file holds them. Lines are split as every text's
// lines are (anyLine: at LF, CR LF or a lone CR); everything else stays for the intake to judge
// as it judges the solution box, which trims only spaces (a tab or a no-break space is a bad
// symbol).
// A blank line, or one that starts with ";" or "::" after its spaces, holds no solution.
struct SolutionLine {
    int number = 0; // 1-based
    QStringView text;
};

QList<SolutionLine> solutionLines(QStringView text);

// Whether a text holds no solution: nothing but spaces and line breaks.
bool isBlankText(QStringView text);
