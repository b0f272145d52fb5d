// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/SolutionInputs.h"
#include "cli/Commands.h"
#include "cli/Progress.h"
#include "formats/NoSolution.h"
#include "formats/SokReader.h"
#include "formats/SolutionLines.h"

QString InputHeld::noSolution() const {
    return collection ? noSolutionReason(snapshots, slc, boards) : QString();
}

namespace {
// A batch input's text read as a collection level by level; one refused (malformed SLC) is
// said on standard error, "PATH: reason", and marks `unreadable`.
std::optional<SokCollection> readLevels(const QString& path, QStringView text,
                                        const LevelVisit& visit, bool& unreadable) {
    SokCollection collection = readSokLevels(text, visit);
    if (collection.error.isEmpty())
        return collection;
    printError(QStringLiteral("%1: %2").arg(path, collection.error));
    unreadable = true;
    return std::nullopt;
}

// The lines of a file of solutions one per line, each read once.
InputHeld readLines(const QString& path, const QString& text, Told which,
                    const SolutionVisit& visit) {
    InputHeld held;
    for (const SolutionLine& line : solutionLines(text)) {
        const SolutionText read = readSolutionText(line.text);
        held.playableLine = held.playableLine || read.playable();
        if (!which.lines) {
            if (held.playableLine)
                break; // all that is asked of lines not told
            continue;
        }
        ++held.told;
        visit(SolutionInput{path, line.number, nullptr, 0, nullptr, nullptr, &read});
    }
    return held;
}
} // namespace

std::optional<InputHeld> readSolutions(const QString& path, const QString& text, Told which,
                                       const SolutionVisit& visit, bool& unreadable) {
    if (!looksLikeCollection(text))
        return readLines(path, text, which, visit);
    InputHeld held;
    held.collection = true;
    const LevelVisit eachLevel = [&](const SokLevel& level, qsizetype index) {
        held.boards = held.boards || level.hasBoard();
        held.snapshots += level.snapshots.size();
        judgeEachSnapshot(level, int(index), [&](const JudgedSnapshot& judged, const Board& board) {
            if (!which.everySnapshot && !judged.isSolution())
                return;
            ++held.told;
            visit(SolutionInput{path, level.snapshots[judged.snapshot].line, &level, index, &judged,
                                &board, nullptr});
        });
    };
    const std::optional<SokCollection> read = readLevels(path, text, eachLevel, unreadable);
    if (!read)
        return std::nullopt;
    held.slc = read->slc;
    return held;
}

void forEachSolution(const QStringList& files, Told which, Progress& progress, const QString& more,
                     const SolutionVisit& visit, const InputEnd& ended, bool& unreadable) {
    qsizetype file = 0, solutions = 0;
    const SolutionVisit counted = [&](const SolutionInput& input) {
        ++solutions;
        progress.tellSolutions(file, files.size(), solutions, more);
        visit(input);
    };
    for (const QString& path : files) {
        ++file;
        const std::optional<QString> text = readBatchInput(path, unreadable);
        if (!text)
            continue;
        if (const std::optional<InputHeld> held =
                readSolutions(path, *text, which, counted, unreadable))
            ended(path, *held);
    }
}
