// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/RunFailure.h"
#include "core/Timeline.h"

#include <QString>
#include <QStringList>
#include <memory>

// The used map's size and counts, as last drawn.
struct UsedMapCounts {
    int height = 0;
    int width = 0;
    int boxes = 0;
    int goals = 0;
    int men = 0;
    int fields = 0; // every cell that is not a wall
};

// What the last run found, as plain values. Whatever the window shows or the user has typed
// into its boxes since, this is what the run retrieved.
struct RunResult {
    bool valid = false;
    RunFailure failure; // FailureKind::None after a valid run
    int errors = 0;
    int corrections = 0;
    UsedMapCounts used; // zeros when no used map was drawn

    // After a valid run only:
    CellGrid cleanMap; // the clean map's cells, the man on his; rows() gives its text
    QString solution;  // as retrieved: trimmed, accepted corrections applied
    int moves = 0;
    int pushes = 0;
    int pushesInLine = 0;
    int boxChanges = 0;

    // The replay to step through: forwards from the clean level after a valid run, backwards
    // up to the step that failed after an invalid one; none when nothing was replayed.
    std::shared_ptr<const Timeline> timeline;
};
