// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/SolutionQueries.h"
#include "cli/Commands.h"
#include "cli/Progress.h"
#include "collection/Snapshot.h"
#include "collection/SokReader.h"
#include "collection/SolutionLines.h"
#include "notation/SolutionText.h"

namespace {
// A line of a file of solutions one per line, read as every command and the window read it,
// and looked up when it can be played forwards: the boards tell pushes in lower case.
Query lineQuery(const SolutionLine& line) {
    SolutionText read = readSolutionText(line.text);
    if (!read.playable())
        return Query{line.number, QString(), read.message()};
    return Query{line.number, std::move(read.moves), QString()};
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
