// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/CellCode.h"

int16_t codeOfMapChar(QChar c) {
    // Ends before Outside, so a blank is read as Floor, never as Outside.
    for (int16_t value = 0; value <= cellValue(CellCode::ManOnGoal); ++value) {
        if (MapChars[value] == c.unicode())
            return value;
    }
    return -1;
}
