// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/SolutionQueries.h"
#include "cli/Progress.h"

Query queryOf(const SolutionInput& input) {
    if (input.isSnapshot())
        return Query{input.line, input.judged->judgement.moves, QString()};
    if (!input.read->playable())
        return Query{input.line, QString(), input.read->message()};
    return Query{input.line, input.read->moves, QString()};
}

bool holdsQuery(const QString& path, const InputHeld& held) {
    // Nothing to work on is no success.
    if (held.told == 0)
        Progress::printLine(stderr, path + QStringLiteral(": no solution to look up"));
    return held.told > 0;
}
