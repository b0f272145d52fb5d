// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "board/Board.h"
#include "board/ForwardPlay.h"
#include "formats/Collection.h"

#include <QList>
#include <functional>

// What a snapshot of a collection is, judged on its level's board: a solution when it solves
// the board, a saved game when it does not and its title says it is one, else a section that
// fails. Where the board cannot decide (no man, two men) the title does: a saved game's title
// makes it a saved game, any other makes it a solution, taken as written.
struct SnapshotJudgement {
    enum Kind { Solution, SavedGame, Fails };
    Kind kind = Fails;
    bool boardDecides = false;
    PlayResult play;             // the play on the board (why the board cannot decide)
    QString reason;              // why it fails, or why the board cannot decide; else empty
    QString moves;               // push letters upper case wherever the board pushed
    qsizetype trailingMoves = 0; // plain moves after the last push

    // The moves a retrieval takes: up to the last push.
    QString retrievable() const { return moves.first(moves.size() - trailingMoves); }
};

SnapshotJudgement judgeSnapshot(const Board& board, const SokSnapshot& snapshot);

// A snapshot of a collection with its judgement on its level's board.
struct JudgedSnapshot {
    int level = 0;    // in the collection
    int snapshot = 0; // in the level's snapshots
    SnapshotJudgement judgement;

    bool isSolution() const { return judgement.kind == SnapshotJudgement::Solution; }
};

// Told each snapshot judged, with the board it was judged on.
using JudgedVisit = std::function<void(const JudgedSnapshot&, const Board&)>;
// Judges every snapshot of a level, the collection's `index`th, on its board, read once.
void judgeEachSnapshot(const SokLevel& level, int index, const JudgedVisit& visit);
// Judges every snapshot of a collection on its level's board, in file order.
void judgeEachSnapshot(const SokCollection& collection, const JudgedVisit& visit);
// Every snapshot of a collection judged: the solutions first, then the saved games and the
// sections that fail, each in file order.
QList<JudgedSnapshot> judgeSnapshots(const SokCollection& collection);
