// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QChar>
#include <cstdint>
#include <optional>

// One step of the man, by its letter of the LURD notation.
struct Direction {
    int16_t dRow = 0;
    int16_t dCol = 0;
};

// The step of "U", "D", "L" or "R" (upper case only); nothing for any other character.
inline std::optional<Direction> directionOf(QChar upper) {
    switch (upper.unicode()) {
    case u'U':
        return Direction{-1, 0};
    case u'D':
        return Direction{1, 0};
    case u'L':
        return Direction{0, -1};
    case u'R':
        return Direction{0, 1};
    default:
        return std::nullopt;
    }
}

// Of the eight LURD letters, the upper-case ones push: their codes are below 91.
constexpr bool isPushLetter(QChar letter) {
    return letter.unicode() < 91;
}
