// SPDX-License-Identifier: GPL-3.0-or-later
#include "formats/NoSolution.h"

QString noSolutionReason(const SokCollection& collection) {
    return noSolutionReason(collection.snapshotCount(), collection.slc, collection.hasBoards());
}

QString noSolutionReason(qsizetype snapshots, bool slc, bool boards) {
    if (snapshots > 0)
        return {};
    // SLC has no place for solutions: the file is what it should be, and is said so.
    if (slc && boards)
        return QStringLiteral(
            "no level with a solution: an SLC file holds boards only, without solutions");
    return QStringLiteral("no level with a solution");
}
