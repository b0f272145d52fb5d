// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "board/Board.h"
#include "board/Snapshot.h"
#include "formats/Collection.h"
#include "notation/SolutionText.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

class Progress;

// One solution of a batch input as it is read: a snapshot of a collection, judged on its
// level's board, or a line of a file of solutions one per line, read as notation/SolutionText
// reads it.
struct SolutionInput {
    const QString& path; // the input, as it was named ("-" for standard input)
    int line = 0;        // the line of the snapshot's section, or the solution's line
    // A snapshot: its level, the level's place among the collection's (from 0), its judgement
    // and the board it was judged on; null for a line.
    const SokLevel* level = nullptr;
    qsizetype levelIndex = 0;
    const JudgedSnapshot* judged = nullptr;
    const Board* board = nullptr;
    // A line: its reading; null for a snapshot.
    const SolutionText* read = nullptr;

    bool isSnapshot() const { return level != nullptr; }
    const SokSnapshot& snapshot() const { return level->snapshots[judged->snapshot]; }
};
using SolutionVisit = std::function<void(const SolutionInput&)>;

// Which solutions are told: of a collection every snapshot, or those its board judges
// solutions; of a file of solutions one per line every line, or none (then only whether one
// reads as letters to play is found).
struct Told {
    bool everySnapshot = true;
    bool lines = true;
};

// What a readable input held, once it is read.
struct InputHeld {
    bool collection = false;   // a collection, else solutions one per line
    bool slc = false;          // read as SLC
    bool boards = false;       // some level has a board, read or refused
    qsizetype snapshots = 0;   // of a collection, all of them
    qsizetype told = 0;        // solutions told
    bool playableLine = false; // some line reads as letters to play on a board

    // Why a collection holds no snapshot, as every command says it; empty when it holds one,
    // or when the input is solutions one per line.
    QString noSolution() const;
};

// Reads one batch input's text: a collection level by level (each let go once its snapshots
// are told), else its lines of solutions, and tells `visit` each solution in file order. A
// collection refused (malformed SLC) is said on standard error, "PATH: reason", marks
// `unreadable` and gives nothing.
std::optional<InputHeld> readSolutions(const QString& path, const QString& text, Told which,
                                       const SolutionVisit& visit, bool& unreadable);
// The same from an input's bytes as read (readBatchBytes), decoded as decodeText decodes
// them: a collection read from its bytes, only the lines kept as text decoded.
std::optional<InputHeld> readSolutions(const QString& path, QByteArrayView bytes, Told which,
                                       const SolutionVisit& visit, bool& unreadable);

// The one loop of check, level and find over their inputs: each file (or "-" for standard
// input) read in turn, one that cannot be read said and marking `unreadable`; each solution
// counted on `progress` ("file N of M, S solutions" and `more`) and told to `visit`; then
// `ended` told what the file held.
using InputEnd = std::function<void(const QString& path, const InputHeld& held)>;
void forEachSolution(const QStringList& files, Told which, Progress& progress, const QString& more,
                     const SolutionVisit& visit, const InputEnd& ended, bool& unreadable);
