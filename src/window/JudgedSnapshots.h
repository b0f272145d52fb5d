#pragma once

#include "collection/Collection.h"
#include "collection/Snapshot.h"

#include <QList>

// A snapshot of a collection with its judgement on its level's board.
struct JudgedSnapshot {
    int level = 0;    // in the collection
    int snapshot = 0; // in the level's snapshots
    SnapshotJudgement judgement;

    bool isSolution() const { return judgement.kind == SnapshotJudgement::Solution; }
};

// Every snapshot of a collection judged on its level's board: the solutions first, then the
// saved games and the sections that fail, each in file order.
QList<JudgedSnapshot> judgeSnapshots(const SokCollection& collection);
