// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// Expands run-length encoding as Sokoban programs write it: a count before a letter or
// before a parenthesised group, groups nested ("3R2u" = "RRRuu", "2(dr)R" = "drdrR").
struct RunLengthResult {
    QString expanded;
    int errorColumn = 0;  // 1-based column of the fault in the text; 0 when well formed and
                          // expanded within the longest
    bool tooLong = false; // the text is well formed, but expands beyond the longest: the fault
                          // is the count or group that went beyond it first
};

// Expands `text` into at most `longest` letters. A text that does not read is malformed
// wherever its expansion stopped: malformed is told before too long.
RunLengthResult expandRunLength(const QString& text, int longest);
