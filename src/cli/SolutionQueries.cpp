// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/SolutionQueries.h"
#include "cli/Commands.h"
#include "cli/Progress.h"
#include "collection/Snapshot.h"
#include "collection/SokReader.h"
#include "collection/SolutionLines.h"
#include "core/RunFailure.h"
#include "core/TextRoutines.h"
#include "notation/RunLength.h"

#include <algorithm>

namespace {
// A line of a file of solutions one per line: spaces trimmed, run-length groups expanded.
Query lineQuery(const SolutionLine& line) {
    Query query{line.number, trimSpaces(line.text.toString()), QString()};
    if (std::any_of(query.moves.begin(), query.moves.end(),
                    [](QChar c) { return c.isDigit() || c == u'(' || c == u')'; })) {
        const RunLengthResult expanded = expandRunLength(query.moves, LongestReadSolution);
        if (expanded.errorColumn != 0) {
            query.error = QStringLiteral("column %1: malformed run-length encoding")
                              .arg(expanded.errorColumn);
            return query;
        }
        query.moves = expanded.expanded;
    }
    if (query.moves.size() > LongestReadSolution) {
        query.error = QStringLiteral("more than %1 letters").arg(LongestReadSolution);
        return query;
    }
    for (qsizetype i = 0; i < query.moves.size(); ++i)
        if (!QStringView(u"lurdLURD").contains(query.moves[i])) {
            query.error =
                atLetter(int(i + 1), query.moves[i], failureReason(FailureKind::BadSymbol));
            break;
        }
    return query;
}
} // namespace

bool forEachQuery(const QString& path, const QString& text, bool& unreadable,
                  const std::function<void(const Query&)>& lookUp) {
    if (!looksLikeCollection(text)) {
        const QList<SolutionLine> lines = solutionLines(text);
        for (const SolutionLine& line : lines)
            lookUp(lineQuery(line));
        // Nothing to work on is no success: an empty file, or one of comments only.
        if (lines.isEmpty())
            Progress::printLine(stderr, path + QStringLiteral(": no solution to look up"));
        return !lines.isEmpty();
    }
    qsizetype told = 0;
    const LevelVisit eachLevel = [&](const SokLevel& level, qsizetype index) {
        judgeEachSnapshot(level, int(index), [&](const JudgedSnapshot& judged, const Board&) {
            if (!judged.isSolution())
                return;
            ++told;
            lookUp(Query{level.snapshots[judged.snapshot].line, judged.judgement.moves, QString()});
        });
    };
    if (!readBatchLevels(path, text, eachLevel, unreadable))
        return true;
    if (told == 0)
        Progress::printLine(stderr, path + QStringLiteral(": no solution to look up"));
    return told > 0;
}
