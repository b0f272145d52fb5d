// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QChar>
#include <array>
#include <cstdint>
#include <iterator>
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

// The map characters by code; Outside draws as floor.
inline constexpr char16_t MapChars[] = u" #.$@*+ ";
static_assert(std::size(MapChars) == size_t(CellCode::Outside) + 2);

// The map character of a grid value; Floor and Outside both draw as a blank, any other value
// as "?".
inline QChar mapCharOf(int16_t value) {
    if (value < cellValue(CellCode::Floor) || value > cellValue(CellCode::Outside))
        return QChar(u'?');
    return QChar(MapChars[value]);
}
inline QChar mapCharOf(CellCode code) {
    return mapCharOf(cellValue(code));
}

// The grid value of a map character (" #.$@*+"), or -1 for any other character.
int16_t codeOfMapChar(QChar c);

namespace detail {
constexpr int16_t NoCell = -1;
// The code of each ASCII board character; NoCell for the other characters.
constexpr std::array<int16_t, 128> boardCodes() {
    std::array<int16_t, 128> codes{};
    codes.fill(NoCell);
    for (int16_t value = 0; value <= cellValue(CellCode::ManOnGoal); ++value)
        codes[size_t(MapChars[value])] = value;
    codes['-'] = codes['_'] = cellValue(CellCode::Floor);
    codes['p'] = cellValue(CellCode::Man);
    codes['P'] = cellValue(CellCode::ManOnGoal);
    codes['b'] = cellValue(CellCode::Box);
    codes['B'] = cellValue(CellCode::BoxOnGoal);
    return codes;
}
inline constexpr std::array<int16_t, 128> BoardCodes = boardCodes();
} // namespace detail

// The code of a board character: the map characters, "-" and "_" as floor, "p P b B" as
// "@ + $ *"; nothing for any other character.
inline std::optional<CellCode> codeOfBoardChar(QChar c) {
    if (c.unicode() >= detail::BoardCodes.size() || detail::BoardCodes[c.unicode()] < 0)
        return std::nullopt;
    return CellCode(detail::BoardCodes[c.unicode()]);
}
inline bool isBoardChar(QChar c) {
    return codeOfBoardChar(c).has_value();
}
