// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QStringView>

// A text of solutions one per line, as a batch file holds them. A line ends at a LF, and the
// CR of a CR LF is dropped; everything else stays for the intake to judge as it judges the
// solution box, which trims only spaces (a tab, a no-break space or a lone CR is a bad symbol).
// A blank line, or one that starts with ";" or "::" after its spaces, holds no solution.
struct SolutionLine {
    int number = 0; // 1-based
    QStringView text;
};

QList<SolutionLine> solutionLines(QStringView text);

// Whether a text holds no solution: nothing but spaces and line breaks.
bool isBlankText(QStringView text);
