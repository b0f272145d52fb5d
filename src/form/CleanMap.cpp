// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/CellCode.h"
#include "core/MapText.h"
#include "form/CleanCells.h"
#include "form/MorvalenForm.h"

#include <cassert>

namespace {
bool isOpen(int16_t code) {
    return !blocks(CellCode(code));
}
} // namespace

void MorvalenForm::ShowCleanMap() {
    // The grid is written directly: no used map may be waiting to be drawn from it.
    assert(!displays_.usedMapPending());
    const int16_t top = s_.TopRow;
    const int16_t bottom = s_.BottomRow;
    const int16_t left = s_.LeftCol;
    const int16_t right = s_.RightCol;
    auto openAt = [this](int row, int col) { return isOpen(s_.FieldValue(row, col)); };
    displays_.written().add(top, left, bottom, right);

    s_.MapHeight = 0;
    for (s_.Row = top; s_.Row <= bottom; ++s_.Row) {
        ++s_.MapHeight;
        QString& line = s_.MapLine(s_.MapHeight);
        line.clear();
        line.reserve(right - left + 1);
        for (s_.Col = left; s_.Col <= right; ++s_.Col) {
            const int r = s_.Row;
            const int c = s_.Col;
            if (!touchesOpen(r, c, top, bottom, left, right, openAt))
                s_.FieldValue(r, c) = cellValue(CellCode::Outside);
            s_.CellChar = mapCharOf(s_.FieldValue(r, c));
            line += s_.CellChar;
        }
    }
    if (w_.showsMaps())
        w_.setText(TextBox::txtCleanMap, mapText(s_, 1, s_.MapHeight));

    // Copy the drawn map to the top-left corner of the grid, read from the text.
    displays_.written().startArea();
    displays_.written().add(1, 1, s_.MapHeight, s_.MapWidth);
    displays_.written().addLines(s_.MapHeight);
    for (s_.Row = 1; s_.Row <= s_.MapHeight; ++s_.Row) {
        const QString& line = s_.MapLine(s_.Row);
        for (s_.Col = 1; s_.Col <= s_.MapWidth; ++s_.Col) {
            s_.CellChar = line[s_.Col - 1];
            const int16_t code = codeOfMapChar(s_.CellChar);
            s_.FieldValue(s_.Row, s_.Col) = code;
            if (holdsMan(CellCode(code))) {
                s_.ManRowBefore = s_.Row;
                s_.ManColBefore = s_.Col;
            }
        }
    }

    // The level as the grid now holds it is the run's result.
    result_.cleanMap = CellGrid::fromCodes(s_.MapWidth, s_.MapHeight, [&](int row, int col) {
        return CellCode(s_.FieldValue(int16_t(row + 1), int16_t(col + 1)));
    });
    s_.SolutionValid = True;
}
