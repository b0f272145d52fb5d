// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "formats/BoardRows.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

// A level collection as players keep it: levels with their boards, notes and snapshots.
// A snapshot is a moves section after a board: a solution when it solves the board, else a
// saved game.
struct SokSnapshot {
    int line = 0;  // 1-based line of the section's title, or of its first moves line
    QString title; // free text, e.g. "Solution (moves 198, pushes 58)", "Tomo"; may be empty
    bool savedGameTitle = false; // titled as a saved game ("Save...", "Snapshot...")
    QString moves;               // run-length groups expanded, blanks and line breaks removed
    int moveCount = 0;           // letters
    int pushCount = 0;           // upper-case letters as written
    QString error; // why it cannot be played: its moves or its level's board could not be read
                   // (then `moves` is empty)
};

struct SokLevel {
    int line = 0;    // 1-based line of the board's first row (or of its first section)
    QString title;   // empty when the level has none
    BoardRows board; // rows as written, run-length counts expanded, trailing blanks removed
    QStringList notes;
    QList<SokSnapshot> snapshots;
    QString error;     // why the board could not be read (then `board` is empty); empty when read
    int firstLine = 0; // where its text starts: its title line when one comes before the board

    // Whether the level has a board, read or refused.
    bool hasBoard() const { return !board.isEmpty() || !error.isEmpty(); }
};

// A level's title, or "level N" (counted from 1, `index` from 0) when it has none.
inline QString levelNameOf(const SokLevel& level, qsizetype index) {
    return level.title.isEmpty() ? QStringLiteral("level %1").arg(index + 1) : level.title;
}

// Told each level of a collection once it is whole, with its place among the levels (from 0).
using LevelVisit = std::function<void(const SokLevel& level, qsizetype index)>;

struct SokCollection {
    QList<SokLevel> levels;
    QString error; // why the bytes are not a collection; empty when read
    // The collection's own words, from the file notes before its first level (SOK, "Title:" or
    // "Collection:", "Author:") or from SLC's <Title>, <Description> and Copyright.
    QString title;
    QString author;
    QStringList notes;
    bool slc = false; // read as SLC, which holds boards without solutions

    // Whether any level has a board, read or refused: a file without is no level at all.
    bool hasBoards() const {
        for (const SokLevel& level : levels)
            if (level.hasBoard())
                return true;
        return false;
    }

    // The level's title, or "level N" (counted from 1) when it has none.
    QString levelName(qsizetype index) const { return levelNameOf(levels[index], index); }

    int snapshotCount() const {
        int n = 0;
        for (const SokLevel& level : levels)
            n += int(level.snapshots.size());
        return n;
    }
};
