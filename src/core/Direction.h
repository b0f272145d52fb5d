#pragma once

#include <QChar>
#include <cstdint>

// One step of the man: "U", "D", "L" or "R" in upper case; anything else is no direction.
struct Direction {
    int16_t dRow = 0;
    int16_t dCol = 0;
    bool valid = false;
};

inline Direction directionOf(QChar upper) {
    switch (upper.unicode()) {
    case u'U':
        return {-1, 0, true};
    case u'D':
        return {1, 0, true};
    case u'L':
        return {0, -1, true};
    case u'R':
        return {0, 1, true};
    default:
        return {};
    }
}
