// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "notation/SolutionMetrics.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>
#include <utility>
#include <vector>

// A solution to add to a level of a collection file.
struct NewSolution {
    int boardLine = 0; // the first line of the level's board in the file
    QString moves;     // in the level's orientation; push letters in any case
    QString from;      // where it came from, "FILE:LINE", with its turn where it was turned
};

// Where a new solution went among the solutions of its level.
struct Placement {
    int level = -1;         // among the collection's levels; -1 when no level takes it (`error`)
    QString title;          // the level's name
    bool duplicate = false; // the same letters stand there already, and stay alone
    int rank = 0;           // among the level's solutions, best first, from 1
    int solutions = 0;      // the level's solutions, the new ones included
    SolutionMetrics metrics;
    QString error; // "no level at line N" or why it does not solve it: the file changed
};

// A collection file with new solutions added.
struct Attached {
    QByteArray bytes; // the file to write
    // Where a text file got new bytes: [start, end) spans of `bytes`, in order; the rest is
    // the file as it was read.
    std::vector<std::pair<qsizetype, qsizetype>> newBytes;
    QList<Placement> placements; // one for each new solution, in their order
    int added = 0;               // solutions added
    QString error;               // why the file cannot be written
};

// Adds each new solution that solves its level and is not there yet, as a section titled
// with its moves and pushes and a note line "From: ...", to the bytes of a collection file
// (as readTextBytes reads them; decoded as decodeText decodes them).
// A text file keeps every byte as it stands, its byte order mark and its line breaks
// included, and gets the new sections put in: before the first stored solution that ranks
// worse (SolutionMetrics, fewer first), else after the level's last line. Stored solutions
// never move: an order sorted by hand stays. The new sections are written in the file's own
// encoding: UTF-8, or windows-1252 where the file is no valid UTF-8 (a character of a From note
// that windows-1252 cannot hold as encodeWindows1252 writes it). An SLC file is written whole
// as SOK in UTF-8: its collection's title, author and notes first (writtenNote), then each
// level. The file is read level by level, and the bytes given back are read again and must hold
// the collection as read plus the new sections, else nothing is given (`error`). Time and
// memory grow with the file and the solutions, not with their product, but where levels share
// a line (an SLC file on one line): each solution for that line is tried on each of them until
// one takes it.
Attached attachSolutions(QByteArrayView bytes, const QList<NewSolution>& solutions);
