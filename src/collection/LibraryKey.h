#pragma once

#include <QtGlobal>

// A box's cell relative to the man's start as one number: its column and row offsets, 16 bits
// each; all cells further than that share one number, so that they are looked at together.
inline qint32 boxKey(int dx, int dy) {
    constexpr int Far = 32766;
    if (dx < -Far || dx > Far || dy < -Far || dy > Far)
        return INT32_MAX;
    return qint32(quint32(quint16(qint16(dy))) << 16 | quint16(qint16(dx)));
}
