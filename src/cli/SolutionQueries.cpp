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

bool forEachQuery(const QString& path, const QString& text, bool& unreadable,
                  const std::function<void(const Query&)>& lookUp) {
    const std::optional<InputHeld> held = readSolutions(
        path, text, QueriesTold, [&](const SolutionInput& input) { lookUp(queryOf(input)); },
        unreadable);
    return !held || holdsQuery(path, *held);
}
