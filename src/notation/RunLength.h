// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// Expands run-length encoding as Sokoban programs write it: a count before a letter or
// before a parenthesised group, groups nested ("3R2u" = "RRRuu", "2(dr)R" = "drdrR").
struct RunLengthResult {
    QString expanded;
    int errorColumn = 0; // 1-based column of the fault in the text; 0 when well formed
};

RunLengthResult expandRunLength(const QString& text, int longest);
