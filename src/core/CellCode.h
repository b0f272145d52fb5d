// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QChar>
#include <cstdint>
#include <optional>

// A cell is its ground (Floor 0 or Goal 2) plus its occupant (box +3, man +4). The form's grid
// holds these as the integers cellValue() gives.
enum class CellCode : int16_t {
    Floor = 0,
    Wall = 1,
    Goal = 2,
    Box = 3,
    Man = 4,
    BoxOnGoal = 5,
    ManOnGoal = 6,
    Outside = 7,
};

constexpr int16_t BoxWeight = 3;
constexpr int16_t ManWeight = 4;

constexpr int16_t cellValue(CellCode code) {
    return static_cast<int16_t>(code);
}
constexpr bool holdsBox(CellCode code) {
    return code == CellCode::Box || code == CellCode::BoxOnGoal;
}
constexpr bool holdsMan(CellCode code) {
    return code == CellCode::Man || code == CellCode::ManOnGoal;
}
// A wall or no cell of the board: neither the man nor a box can stand there.
constexpr bool blocks(CellCode code) {
    return code == CellCode::Wall || code == CellCode::Outside;
}
constexpr CellCode withBox(CellCode ground) {
    return CellCode(cellValue(ground) + BoxWeight);
}
constexpr CellCode withoutBox(CellCode code) {
    return CellCode(cellValue(code) - BoxWeight);
}
constexpr CellCode withMan(CellCode ground) {
    return CellCode(cellValue(ground) + ManWeight);
}
constexpr CellCode withoutMan(CellCode code) {
    return CellCode(cellValue(code) - ManWeight);
}

// The map character of a grid value; Floor and Outside both draw as a blank, any other value
// as "?".
QChar mapCharOf(int16_t value);
inline QChar mapCharOf(CellCode code) {
    return mapCharOf(cellValue(code));
}

// The grid value of a map character (" #.$@*+"), or -1 for any other character.
int16_t codeOfMapChar(QChar c);

// The code of a board character: the map characters, "-" and "_" as floor, "p P b B" as
// "@ + $ *"; nothing for any other character.
std::optional<CellCode> codeOfBoardChar(QChar c);
inline bool isBoardChar(QChar c) {
    return codeOfBoardChar(c).has_value();
}
