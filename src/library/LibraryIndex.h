// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "library/LibraryFile.h"
#include "library/Records.h"

#include <QtGlobal>
#include <memory>
#include <utility>
#include <vector>

// A box's cell relative to the man's start as one number: its column and row offsets, 16 bits
// each; all cells further than that share one number, so that they are looked at together.
inline qint32 boxKey(int dx, int dy) {
    constexpr int Far = 32766;
    if (dx < -Far || dx > Far || dy < -Far || dy > Far)
        return INT32_MAX;
    return qint32(quint32(quint16(qint16(dy))) << 16 | quint16(qint16(dx)));
}

// The cells of the 8 x 8 square around the man's start (columns and rows -4 to 3 from it) as
// bits, row by row: a quick test of a walk against a board's walls before any play.
inline int nearBit(int dx, int dy) {
    return dx >= -4 && dx < 4 && dy >= -4 && dy < 4 ? (dy + 4) * 8 + dx + 4 : -1;
}

// The levels of a library's files numbered one after another, by where their boxes stand
// relative to the man's start: the levels with a box on keys[k] are levels[firsts[k]] up to
// levels[firsts[k + 1]]. Every field of a fixed width: an index file keeps them as they lie in
// memory (LibraryFormat), and one read back is used where it lies.
struct LibraryIndex {
    Records<qint32> keys;
    Records<quint32> firsts;
    Records<qint32> levels;
    Records<quint64> walls;         // of each level: walls and outside around the man's start
    Records<qint64> starts;         // the first level of each file
    qint32 widest = 0, highest = 0; // of the boards

    static std::shared_ptr<const LibraryIndex> of(const LibraryFiles& files);
    qsizetype size() const { return qsizetype(walls.size()); }
    // The file of a level, and the level's place in it.
    std::pair<const LibraryFile*, size_t> locate(const LibraryFiles& files, qsizetype level) const;
};
