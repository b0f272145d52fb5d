// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "form/RunResult.h"

#include <QString>

// The first field in which two results of a run differ, named with both values; empty when they
// agree on every field but the timeline, which only the window's run keeps, and without
// `usedMap` the used map's counts, which only a window shows.
inline QString runDifference(const RunResult& a, const RunResult& b, bool usedMap = true) {
    auto differs = [](const char* field, const auto& x, const auto& y) {
        return QStringLiteral("%1: %2 against %3").arg(QLatin1String(field)).arg(x).arg(y);
    };
#define MORVALEN_SAME(field, x, y)                                                                 \
    if ((x) != (y))                                                                                \
        return differs(field, x, y);
    MORVALEN_SAME("valid", int(a.valid), int(b.valid))
    MORVALEN_SAME("failure", failureMessage(a.failure), failureMessage(b.failure))
    MORVALEN_SAME("failure kind", int(a.failure.kind), int(b.failure.kind))
    MORVALEN_SAME("failure position", a.failure.position, b.failure.position)
    MORVALEN_SAME("failure letter", a.failure.letter.unicode(), b.failure.letter.unicode())
    MORVALEN_SAME("failure after", a.failure.after.unicode(), b.failure.after.unicode())
    MORVALEN_SAME("failure length", a.failure.length, b.failure.length)
    MORVALEN_SAME("errors", a.errors, b.errors)
    MORVALEN_SAME("corrections", a.corrections, b.corrections)
    if (usedMap) {
        MORVALEN_SAME("used height", a.used.height, b.used.height)
        MORVALEN_SAME("used width", a.used.width, b.used.width)
        MORVALEN_SAME("used boxes", a.used.boxes, b.used.boxes)
        MORVALEN_SAME("used goals", a.used.goals, b.used.goals)
        MORVALEN_SAME("used men", a.used.men, b.used.men)
        MORVALEN_SAME("used fields", a.used.fields, b.used.fields)
    }
    MORVALEN_SAME("clean map width", a.cleanMap.width, b.cleanMap.width)
    MORVALEN_SAME("clean map height", a.cleanMap.height, b.cleanMap.height)
    for (size_t i = 0; i < a.cleanMap.cells.size(); ++i)
        MORVALEN_SAME("clean map cell", int(a.cleanMap.cells[i]), int(b.cleanMap.cells[i]))
    MORVALEN_SAME("solution", a.solution, b.solution)
    MORVALEN_SAME("moves", a.moves, b.moves)
    MORVALEN_SAME("pushes", a.pushes, b.pushes)
    MORVALEN_SAME("pushes in line", a.pushesInLine, b.pushesInLine)
    MORVALEN_SAME("box changes", a.boxChanges, b.boxChanges)
#undef MORVALEN_SAME
    return {};
}
