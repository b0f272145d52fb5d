// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// W1: a valid solution of exactly 32767 letters whose used map is 100 x 100. The man
// walks a snake through rows 0 to 95 of a 98-column room, walks back and forth, and
// ends with one push of a box that the walk never touched, down into row 97.
inline QString workloadW1() {
    QString s;
    s.reserve(32767);
    for (int row = 0; row < 96; ++row) {
        s += QString(97, row % 2 == 0 ? u'r' : u'l');
        if (row < 95)
            s += u'd';
    }
    while (s.size() < 32767 - 2)
        s += QStringLiteral("rl");
    s += QStringLiteral("rD");
    return s;
}
