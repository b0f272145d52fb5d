// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/TextRoutines.h"

#include <QChar>
#include <array>
#include <cstdint>
#include <optional>

// One step of the man, by its letter of the LURD notation.
struct Direction {
    int16_t dRow = 0;
    int16_t dCol = 0;
};

namespace detail {
// The step of the code of "U", "D", "L" or "R"; a step of 0, 0 for any other code.
constexpr Direction upperStep(char16_t upper) {
    switch (upper) {
    case u'U':
        return {-1, 0};
    case u'D':
        return {1, 0};
    case u'L':
        return {0, -1};
    case u'R':
        return {0, 1};
    default:
        return {};
    }
}
constexpr bool isUpperLetter(char16_t c) {
    return c == u'U' || c == u'D' || c == u'L' || c == u'R';
}
} // namespace detail

// The step of "U", "D", "L" or "R" (upper case only); nothing for any other character.
inline std::optional<Direction> directionOf(QChar upper) {
    if (!detail::isUpperLetter(upper.unicode()))
        return std::nullopt;
    return detail::upperStep(upper.unicode());
}

// A character read as a letter of a solution, either case, in one look-up: what the batch's
// loops read per letter. The same as directionOf(asciiUpper(c)) and isPushLetter(c).
struct LetterStep {
    Direction step;      // 0, 0 when the character is no letter
    bool letter = false; // one of "lurdLURD"
    bool push = false;   // one of "LURD"
};
namespace detail {
constexpr std::array<LetterStep, 128> letterSteps() {
    std::array<LetterStep, 128> steps{};
    for (char16_t c = 0; c < 128; ++c) {
        const char16_t upper = asciiUpper(QChar(c)).unicode();
        if (isUpperLetter(upper))
            steps[c] = {upperStep(upper), true, c == upper};
    }
    return steps;
}
inline constexpr std::array<LetterStep, 128> LetterSteps = letterSteps();
} // namespace detail
inline LetterStep letterStep(QChar c) {
    return c.unicode() < detail::LetterSteps.size() ? detail::LetterSteps[c.unicode()]
                                                    : LetterStep{};
}

// Of the eight LURD letters, the upper-case ones push: their codes are below 91.
constexpr bool isPushLetter(QChar letter) {
    return letter.unicode() < 91;
}
