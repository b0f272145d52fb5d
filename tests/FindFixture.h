// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "library/FileStamp.h"
#include "library/LevelLibrary.h"
#include "library/LibraryFormat.h"

#include <QString>
#include <QStringList>
#include <QThread>
#include <cstring>
#include <memory>
#include <vector>

// Waits out the tick of the file system's clock, so that the files written before it are proven
// unchanged by their stamps when they are read after it, and kept from then on.
inline void settleFiles() {
    QThread::msleep(FileStamp::FineTick / 1'000'000 + 5);
}

// An uneven level: the man at the top left, the box pushed down then left onto the goal.
inline const QStringList hook{"#####", "#@  #", "# $ #", "#.  #", "#####"};
inline const QString hookSolution = QStringLiteral("rDrdL");

// The library of the table: the hook as stored, turned, mirrored, with a box on a goal where
// its solution never goes, and with a wall on a cell its solution walks; and a corridor.
inline const char* const fixture = R"(Hook
#####
#@  #
# $ #
#.  #
#####

Hook turned
#####
#. @#
# $ #
#   #
#####

Hook mirrored
#####
#  @#
# $ #
#  .#
#####

Hook with a box on a goal
#####
#@ *#
# $ #
#.  #
#####

Hook walled
#####
#@  #
# $##
#.  #
#####

Corridor
#######
#@ $ .#
#######

No man
#####
# $.#
#####
)";

// Lookups of the fixture's solution and others under every symmetry, and what a library answers
// them: each find as "MOVES FILE:LINE TITLE SYMMETRY".
inline const QStringList fixtureLookups{hookSolution, QStringLiteral("rRR"), QStringLiteral("lLL"),
                                        QStringLiteral("dRdrU"), QStringLiteral("rdrdl")};
inline QStringList findsOf(const LevelLibrary& library) {
    QStringList answers;
    for (const QString& moves : fixtureLookups)
        for (const LevelFind& find : library.find(moves)) {
            const LibraryLevel level = library.level(find.level);
            answers << QStringLiteral("%1 %2:%3 %4 %5")
                           .arg(moves, level.file)
                           .arg(level.line)
                           .arg(level.title)
                           .arg(find.symmetry);
        }
    return answers;
}

// Bytes held 8-byte aligned, as an index file read into memory is, for LibraryFormat to read.
inline LibraryFormat::Bytes alignedBytes(const QByteArray& bytes) {
    auto held = std::make_shared<std::vector<quint64>>(size_t(bytes.size()) / 8 + 1);
    std::memcpy(held->data(), bytes.constData(), size_t(bytes.size()));
    return {reinterpret_cast<const char*>(held->data()), bytes.size(), held};
}
