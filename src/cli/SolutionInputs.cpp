// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/SolutionInputs.h"
#include "cli/Commands.h"
#include "cli/Progress.h"
#include "formats/CollectionFile.h"
#include "formats/NoSolution.h"
#include "formats/SokReader.h"
#include "formats/SolutionLines.h"
#include "formats/TextFile.h"

QString InputHeld::noSolution() const {
    return collection ? noSolutionReason(snapshots, slc, boards) : QString();
}

namespace {
// A batch input read as a collection level by level (`read` given the visitor); one refused
// (malformed SLC, bytes that cannot be decoded) is said on standard error, "PATH: reason", and
// marks `unreadable`.
template <typename Read>
std::optional<SokCollection> readLevels(const QString& path, const Read& read,
                                        const LevelVisit& visit, bool& unreadable) {
    SokCollection collection = read(visit);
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

namespace {
// The solutions of a collection, its levels read by `read`.
template <typename Read>
std::optional<InputHeld> readCollection(const QString& path, const Read& read, Told which,
                                        const SolutionVisit& visit, bool& unreadable) {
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
    const std::optional<SokCollection> levels = readLevels(path, read, eachLevel, unreadable);
    if (!levels)
        return std::nullopt;
    held.slc = levels->slc;
    return held;
}
} // namespace

std::optional<InputHeld> readSolutions(const QString& path, const QString& text, Told which,
                                       const SolutionVisit& visit, bool& unreadable) {
    if (!looksLikeCollection(text))
        return readLines(path, text, which, visit);
    return readCollection(
        path, [&](const LevelVisit& each) { return readSokLevels(QStringView(text), each); }, which,
        visit, unreadable);
}

std::optional<InputHeld> readSolutions(const QString& path, QByteArrayView bytes, Told which,
                                       const SolutionVisit& visit, bool& unreadable) {
    // Bytes that are no collection are no SLC, which alone decodeText may refuse.
    if (!looksLikeCollection(bytes))
        return readLines(path, decodeText(bytes), which, visit);
    return readCollection(
        path, [&](const LevelVisit& each) { return readSokLevels(bytes, each); }, which, visit,
        unreadable);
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
        const std::optional<QByteArray> bytes = readBatchBytes(path, unreadable);
        if (!bytes)
            continue;
        if (const std::optional<InputHeld> held =
                readSolutions(path, QByteArrayView(*bytes), which, counted, unreadable))
            ended(path, *held);
    }
}
