#pragma once

#include <QChar>
#include <cstdint>

// A cell is its ground (Floor 0 or Goal 2) plus its occupant (box +3, man +4).
enum CellCode : int16_t {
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

// The map character of a code; Floor and Outside both draw as a blank.
QChar mapCharOf(int16_t code);

// The code of a map character (" #.$@*+"), or -1 for any other character.
int16_t codeOfMapChar(QChar c);
