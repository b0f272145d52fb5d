// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/MapText.h"

// Joins rows of the state into one text and strips padding from a list of rows; a `last` below
// `first` gives an empty text.
QString mapText(const MorvalenState& s, int first, int last) {
    QString text;
    if (last >= first)
        text.reserve((last - first + 1) * (s.MapLine(first).size() + 2));
    for (int row = first; row <= last; ++row) {
        text += s.MapLine(row);
        text += s.CR;
        text += s.LF;
    }
    return text;
}

QStringList levelRows(QStringList rows) {
    for (QString& row : rows) {
        while (row.endsWith(u' '))
            row.chop(1);
    }
    // Stops at the first row with content, so empty rows above it keep their place.
    while (!rows.isEmpty() && rows.last().isEmpty())
        rows.removeLast();
    return rows;
}
