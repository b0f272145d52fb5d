// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

// The 8 symmetries of the square, 0 to 7: mirrored left to right first when `symmetry` is 4
// or more, then turned clockwise by 90° `symmetry % 4` times. A level turned by a symmetry is
// solved by the solution's letters turned by the same symmetry.
constexpr int SymmetryCount = 8;

// "as stored", "turned 90°", ..., "mirrored", "mirrored and turned 90°", ...
QString symmetryName(int symmetry);

// The letters of a solution turned: "R" turned 90° is "D", mirrored "L"; the case and any
// other character stay.
QString turnLetters(QStringView moves, int symmetry);

// The symmetry that undoes `symmetry`: a turn the other way; a mirrored one undoes itself.
constexpr int inverseSymmetry(int symmetry) {
    return symmetry >= 4 ? symmetry : (4 - symmetry) % 4;
}

// Board rows turned; short rows are padded with blanks first, trailing blanks trimmed after.
QStringList turnRows(const QStringList& rows, int symmetry);
