// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/CellGrid.h"
#include "core/RunFailure.h"
#include "core/Timeline.h"

#include <QString>
#include <QStringList>
#include <memory>

// The level of one solution, retrieved as the window retrieves it, with corrections accepted
// or refused; when the solution is not valid, why and where.
struct Retrieval {
    bool valid = false;
    FailureKind failureKind = FailureKind::None;
    QString failure;      // e.g. "letter 57 'R': no box can stand beyond the grid"
    int failedLetter = 0; // the letter (1-based) the failure names; 0 when none
    CellGrid cleanMap;    // the clean map's cells, the man on his
    QString solution;     // the processed solution, corrections applied
    QString statistics;   // "moves 6, pushes 4, pushes in line 2, ...", when asked for
    // When asked for: the forward replay of a valid solution, or the backward replay up to the
    // step that failed of an invalid one (none when nothing was replayed).
    std::shared_ptr<const Timeline> timeline;
};

// Retrieves on the calling thread's own headless window, run after run as the window runs again:
// each run prepares only the grid cells the run before it wrote. Safe from any thread.
Retrieval retrieveLevel(const QString& solution, bool correct, bool withStatistics = false,
                        bool withTimeline = false);
